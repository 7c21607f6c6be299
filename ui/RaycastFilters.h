#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/EventInterfaces.h"

/// The element it sits on never receives touches.
class GraphicIgnoreRaycast : public Engine::Component, public Engine::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Engine::Vector2, Engine::Camera*) override { return false; }
};

/// The element receives touches only while its object is active.
class IgnoreUiRaycastWhenInactive : public Engine::Component, public Engine::ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Engine::Vector2, Engine::Camera*) override {
        return GetGameObject().ActiveInHierarchy();
    }
};

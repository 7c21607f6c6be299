#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

/// Keeps its object under the pointer, on the pitch plane at `zOffset`.
class mouseFollow : public Engine::Component {
public:
    float zOffset = -0.5f;

    /// Places the object under a screen point now.
    void Follow(Engine::Vector2 screenPoint);

protected:
    void Start() override;
    void Update() override;
};

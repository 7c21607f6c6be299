#pragma once

#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"

#include <functional>
#include <string>

namespace ZoltTest {

/// A test world with an offscreen 1280 × 720 display and the drawing and input systems.
class RenderTest : public TestWorld {
protected:
    void SetUp() override;

    Engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
    /// A child with a rect transform: `size` at `center` of the reference layout, anchored in the middle.
    Engine::GameObject* MakeRect(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                                 Engine::Vector2 size);
    /// MakeRect plus an image (a raycast target).
    Engine::GameObject* MakeImage(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                                  Engine::Vector2 size, Engine::Color color = Engine::Color::White());
    /// The colour of the last drawn frame at a screen point (y up from the bottom, as screen points
    /// are); opaque black outside the frame.
    Engine::Color FramePixel(Engine::Vector2 screen);
    /// How many pixels of the last frame inside the screen rectangle [min, max] `test` accepts.
    int CountFramePixels(Engine::Vector2 min, Engine::Vector2 max,
                         const std::function<bool(Engine::Color)>& test);

    Engine::Display* display = nullptr;
};

} // namespace ZoltTest

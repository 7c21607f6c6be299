#pragma once

#include "engine/render/Graphic.h"
#include "engine/render/Texture2D.h"

#include <memory>

#include <string>

namespace Engine {

/// A picture (PNG or SVG, drawn crisp at its pixel size, or one held in memory) or, without one, a
/// rounded rectangle of its colour with an optional outline.
class Image : public Graphic {
public:
    /// Picture path (extension optional, relative to the assets folder); empty: a shape.
    std::string TexturePath;
    /// A picture in memory; when set it is drawn instead of `TexturePath`.
    std::shared_ptr<const Texture2D> Texture;
    /// Corner radius in layout units; at half the smaller side the shape is a circle or a pill.
    float CornerRadius = 0;
    float OutlineWidth = 0;
    Engine::Color OutlineColor = Engine::Color::White();
    /// Keeps the picture's proportions inside the rectangle.
    bool PreserveAspect = false;
    /// Part of the width drawn, from the left (a bar that runs down).
    float FillAmount = 1;

    void SetTexture(std::string path) { TexturePath = std::move(path); }
    void Draw(DrawContext& context, const Rect& rect) override;
};

} // namespace Engine

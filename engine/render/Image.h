#pragma once

#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <optional>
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
    /// The part of the picture shown (a sprite of an atlas); unset: the whole picture.
    std::optional<PixelRect> TextureRect;

    void SetTexture(std::string path) {
        TexturePath = std::move(path);
        TextureRect.reset();
    }
    /// Shows the sprite's part of its picture; nullptr leaves no picture (a shape of the colour).
    void SetSprite(const Sprite* sprite);
    void Draw(DrawContext& context, const Rect& rect) override;

private:
    void DrawPart(DrawContext& context, SDL_FRect dst, Color color, float fill);
};

} // namespace Engine

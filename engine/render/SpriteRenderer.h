#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>

namespace Engine {

enum class SpriteShape { Texture, Circle, CircleOutline, RoundedRect, Line, Arrow };

/// A picture or a generated shape in the world, drawn through the cameras at its object's
/// position, z rotation and scale. Sprites draw in increasing sorting layer, then order, then
/// from far to near. Line and Arrow run along the object's +x axis: `Size.x` long, `Size.y` thick.
class SpriteRenderer : public Component {
public:
    SpriteShape Shape = SpriteShape::Texture;
    std::string TexturePath;
    /// World units before the object's scale.
    Vector2 Size{1, 1};
    int SortingLayer = 0;
    int SortingOrder = 0;
    /// Outline thickness (CircleOutline) and corner radius (RoundedRect) in world units.
    float OutlineWidth = 0.1f;
    float CornerRadius = 0.2f;

    Engine::Color GetColor() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    /// The part of the picture shown (a sprite of an atlas); unset: the whole picture.
    std::optional<PixelRect> TextureRect;
    void SetTexture(std::string path) {
        TexturePath = std::move(path);
        TextureRect.reset();
        Shape = SpriteShape::Texture;
    }
    /// Shows the sprite's part of its picture.
    void SetSprite(const Sprite& sprite) {
        TexturePath = sprite.TexturePath;
        TextureRect = sprite.Rect;
        Shape = SpriteShape::Texture;
    }

private:
    Engine::Color _color = Engine::Color::White();
};

} // namespace Engine

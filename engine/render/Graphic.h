#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/DrawContext.h"

namespace Engine {

class RectTransform;

/// A drawn widget on a canvas: a colour and whether it catches the pointer. Selectables tint it.
class Graphic : public Component {
public:
    /// The pointer can hit it (transparent graphics still catch the pointer).
    bool RaycastTarget = true;

    Engine::Color GetColor() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    /// A multiplier over the colour, set by the selectable that uses this graphic.
    Engine::Color Tint() const { return _tint; }
    void SetTint(Engine::Color tint) { _tint = tint; }
    /// Colour × tint with the groups' alpha.
    Engine::Color DrawColor(float groupAlpha) const;

    RectTransform* GetRectTransform() const;
    /// Draws into `rect` (layout units).
    virtual void Draw(DrawContext& context, const Rect& rect) = 0;

private:
    Engine::Color _color = Engine::Color::White();
    Engine::Color _tint = Engine::Color::White();
};

} // namespace Engine

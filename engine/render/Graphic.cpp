/*
 * Multiplies colour by tint channel by channel, with the group's alpha scaling only alpha, and
 * looks up the object's RectTransform.
 */
#include "engine/render/Graphic.h"

#include "engine/GameObject.h"
#include "engine/render/RectTransform.h"

namespace Engine {

Color Graphic::DrawColor(float groupAlpha) const {
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * groupAlpha};
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

} // namespace Engine

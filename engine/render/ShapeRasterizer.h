#pragma once

#include "engine/render/Sdl.h"

namespace Engine {

enum class ShapeKind { RoundedRect, Circle, Arrow };

/// Smooth-edged white shapes with alpha coverage, tinted when drawn. Every shape has
/// `ShapePadding` transparent pixels round it so scaled and rotated edges stay soft.
class ShapeRasterizer {
public:
    static constexpr int ShapePadding = 1;

    /// A filled rounded rectangle of `width` × `height` pixels, or an outline `outline` pixels
    /// thick when outline > 0. Circle: the ellipse inside the box.
    static SurfacePtr Make(ShapeKind kind, int width, int height, float radius, float outline);
};

} // namespace Engine

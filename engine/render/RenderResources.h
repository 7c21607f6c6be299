#pragma once

#include "engine/Math.h"
#include "engine/render/FontCache.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace Engine {

/// Everything the renderer keeps between frames: pictures, shapes and text textures, fonts.
class RenderResources {
public:
    TextureCache Textures;
    FontCache Fonts;

    /// A picture file drawn at `width` × `height` pixels (SVG is rasterized at that size;
    /// other pictures keep their own size). nullptr when missing (logged once per path).
    const CachedTexture* Image(const std::string& path, int width, int height);
    /// A shape texture (with ShapeRasterizer::ShapePadding round it).
    const CachedTexture* Shape(ShapeKind kind, int width, int height, float radius, float outline);
};

/// Draws `texture` into `dst` (SDL pixels) tinted with `color`, rotated by `angle` degrees clockwise.
void DrawTexture(SDL_Renderer* renderer, const CachedTexture& texture, const SDL_FRect& dst, Color color,
                 double angle = 0, const SDL_Rect* src = nullptr);

} // namespace Engine

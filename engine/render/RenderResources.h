#pragma once

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/Texture2D.h"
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
    /// A picture held in memory, drawn at its own size.
    const CachedTexture* Picture(const Texture2D& texture);
    /// A shape texture (with ShapeRasterizer::ShapePadding round it).
    const CachedTexture* Shape(ShapeKind kind, int width, int height, float radius, float outline);
    /// The texture of a copy with its tint multiplied into its pixels (drawn without colour
    /// modulation, which the software renderer does slowly); nullptr when its pixels are not kept.
    const CachedTexture* Tinted(const DrawCommand& copy);
    /// A translucent rectangle of one colour as a texture (nullptr for very large ones).
    const CachedTexture* Solid(int width, int height, SDL_Color color);
};

} // namespace Engine

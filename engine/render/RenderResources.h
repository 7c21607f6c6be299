#pragma once

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontCache.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/SpanCopy.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
    /// The turned copy `copy` of `texture` (drawn untinted) as a picture of its own the size of the
    /// copy's turned box: copied straight there, it gives the pixels the turned copy gives, without
    /// turning the picture again. Made the second time the same turn is asked for (a piece that
    /// keeps turning is turned anew each frame); nullptr until then, for a picture whose pixels are
    /// not in the frame's order (its turn would not come out the same), or when it cannot be made.
    const CachedTexture* Turned(SDL_Renderer* renderer, SDL_Texture* texture, const DrawCommand& copy);
    /// Draws the turned, untinted copy `copy` on the software renderer from a picture turned here
    /// exactly as that renderer turns it (SoftwareTurn), under the clip already set; false (nothing
    /// drawn) on another renderer, for a scaled or partial copy, or a picture whose pixels are not
    /// kept.
    bool DrawTurned(SDL_Renderer* renderer, const DrawCommand& copy);
    /// A translucent rectangle of one colour as a texture (nullptr for very large ones).
    const CachedTexture* Solid(int width, int height, SDL_Color color);
    /// Whether `Solid` makes a texture of that size (else the fill is blended by the renderer).
    static bool SolidFits(int width, int height) {
        return width > 0 && height > 0 && width * height <= 300000;
    }

    /// The software renderer's own target while frames are drawn onto it (nullptr: another
    /// renderer, or none), for copies made straight into it.
    void SetFrameSurface(SDL_Surface* surface) { _frameSurface = surface; }
    /// Draws a blended, untinted, unturned and unscaled copy of `texture` (its serial and kept pixels)
    /// straight into the software renderer's frame, run by run, under `clip` (in frame pixels);
    /// false (nothing drawn) when the renderer draws into a picture of its own, on another renderer,
    /// or for pixels the runs cannot take.
    bool DrawRuns(SDL_Renderer* renderer, SDL_Texture* texture, unsigned long serial,
                  const SDL_Surface& picture, const SDL_Rect* source, const SDL_Rect& at,
                  const SDL_Rect* clip);
    /// Forgets the runs of pictures no longer drawn.
    void EndFrame();

private:
    struct KeptRuns {
        PixelRuns Runs;
        long LastUsed;
    };
    std::vector<std::uint32_t> _turning; // the turned picture before it reaches its texture
    SDL_Surface* _frameSurface = nullptr;
    SpanCopy _spans;
    std::unordered_map<unsigned long, KeptRuns> _runs; // by texture serial
    long _frame = 0;
};

} // namespace Engine

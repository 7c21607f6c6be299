/*
 * Makes textures on demand and hands them out from one cache. Each method works out a key from
 * what decides the pixels, looks it up, and on a miss creates a surface and stores it under that
 * key. Callers have to cope with nullptr, which is the answer when no surface could be made.
 */
#include "engine/render/RenderResources.h"

#include "engine/LogStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Engine {

const CachedTexture* RenderResources::Image(const std::string& path, int width, int height) {
    // The clamp comes before the key is built, so a request for 0 × 0 shares the 1 × 1 entry.
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    std::string key = "image:" + path;
    bool isSvg = false;
    std::filesystem::path file;
    // Pictures of fixed size (and missing ones) sit under the plain key, SVG ones per size.
    bool known = false;
    const CachedTexture* plain = Textures.Find(key, &known);
    // `known` is tested rather than the pointer, since a null texture is a stored answer too: a
    // missing file is put under the plain key, and while that entry lasts it is not looked for
    // again at any size.
    if (known) return plain;
    std::string svgKey = key + "@" + std::to_string(width) + "x" + std::to_string(height);
    if (const CachedTexture* t = Textures.Find(svgKey, &known); known) return t;
    file = ResolveImagePath(path);
    if (file.empty()) {
        LogStream::Warning("Picture not found: " + path);
        return Textures.Put(key, nullptr);
    }
    isSvg = file.extension() == ".svg" || file.extension() == ".SVG";
    SurfacePtr surface = LoadImageSurface(file, isSvg ? width : 0, isSvg ? height : 0);
    if (!surface) LogStream::Warning("Cannot read the picture " + file.string() + ": " + SDL_GetError());
    return Textures.Put(isSvg && surface ? svgKey : key, std::move(surface));
}

const CachedTexture* RenderResources::Picture(const Texture2D& texture) {
    bool known = false;
    if (const CachedTexture* t = Textures.Find(texture.CacheKey(), &known); known) return t;
    return Textures.Put(texture.CacheKey(),
                        SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&texture.Pixels()))));
}

const CachedTexture* RenderResources::Shape(ShapeKind kind, int width, int height, float radius,
                                            float outline) {
    // Radius and outline enter the key in quarter pixels, so radii 5.0 and 5.1 both give 20 and
    // share the texture made for whichever came first.
    std::string key = "shape:" + std::to_string(static_cast<int>(kind)) + ":" + std::to_string(width) + "x" +
                      std::to_string(height) + ":" + std::to_string(std::lround(radius * 4)) + ":" +
                      std::to_string(std::lround(outline * 4));
    bool known = false;
    if (const CachedTexture* t = Textures.Find(key, &known); known) return t;
    return Textures.Put(key, ShapeRasterizer::Make(kind, width, height, radius, outline));
}

const CachedTexture* RenderResources::Solid(int width, int height, SDL_Color color) {
    // 600 × 500 pixels still pass; 640 × 480 gives 307200 and is refused.
    if (width <= 0 || height <= 0 || width * height > 300000) return nullptr;
    char key[64];
    std::snprintf(key, sizeof key, "solid:%dx%d:%02x%02x%02x%02x", width, height, color.r, color.g, color.b,
                  color.a);
    bool known = false;
    if (const CachedTexture* t = Textures.Find(key, &known); known) return t;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return Textures.Put(key, std::move(s), false);
}

const CachedTexture* RenderResources::Tinted(const DrawCommand& copy) {
    if (!copy.Pixels) return nullptr;
    char key[64];
    // The serial stands for the source pixels, so one picture gets a separate baked copy for each
    // tint.
    std::snprintf(key, sizeof key, "tint:%lu:%02x%02x%02x%02x", copy.Serial, copy.Tint.r, copy.Tint.g,
                  copy.Tint.b, copy.Tint.a);
    bool known = false;
    if (const CachedTexture* t = Textures.Find(key, &known); known) return t;
    const SDL_Surface* from = copy.Pixels;
    SurfacePtr baked(SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!baked) return nullptr;
    const Uint32 tr = copy.Tint.r, tg = copy.Tint.g, tb = copy.Tint.b, ta = copy.Tint.a;
    for (int y = 0; y < from->h; ++y) {
        // Rows are found through the pitch, as SDL may pad them. The source is read as 32-bit
        // pixels with alpha in the top byte, so it must have the same layout as `baked`.
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(baked->pixels) + y * baked->pitch);
        for (int x = 0; x < from->w; ++x) {
            // As the renderer's modulation does it: channel × tint / 255.
            Uint32 p = in[x];
            // Alpha 128 under tint alpha 128 gives 16384 / 255 = 64; a tint of 255 leaves a
            // channel as it was.
            Uint32 a = ((p >> 24) & 0xff) * ta / 255, r = ((p >> 16) & 0xff) * tr / 255,
                   g = ((p >> 8) & 0xff) * tg / 255, b = (p & 0xff) * tb / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return Textures.Put(key, std::move(baked), false);
}

} // namespace Engine

#include "engine/render/RenderResources.h"

#include "engine/LogStream.h"

#include <algorithm>
#include <cmath>

namespace Engine {

const CachedTexture* RenderResources::Image(const std::string& path, int width, int height) {
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    std::string key = "image:" + path;
    bool isSvg = false;
    std::filesystem::path file;
    // Pictures of fixed size (and missing ones) sit under the plain key, SVG ones per size.
    bool known = false;
    const CachedTexture* plain = Textures.Find(key, &known);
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

const CachedTexture* RenderResources::Shape(ShapeKind kind, int width, int height, float radius,
                                            float outline) {
    std::string key = "shape:" + std::to_string(static_cast<int>(kind)) + ":" + std::to_string(width) + "x" +
                      std::to_string(height) + ":" + std::to_string(std::lround(radius * 4)) + ":" +
                      std::to_string(std::lround(outline * 4));
    bool known = false;
    if (const CachedTexture* t = Textures.Find(key, &known); known) return t;
    return Textures.Put(key, ShapeRasterizer::Make(kind, width, height, radius, outline));
}

void DrawTexture(SDL_Renderer* renderer, const CachedTexture& texture, const SDL_FRect& dst, Color color,
                 double angle, const SDL_Rect* src) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetTextureColorMod(texture.Texture, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(texture.Texture, byte(color.a));
    if (angle == 0)
        SDL_RenderCopyF(renderer, texture.Texture, src, &dst);
    else
        SDL_RenderCopyExF(renderer, texture.Texture, src, &dst, angle, nullptr, SDL_FLIP_NONE);
}

} // namespace Engine

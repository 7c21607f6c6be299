#pragma once

#include "engine/render/Sdl.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace Engine {

struct CachedTexture {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
    /// Tells textures apart for the frame's lifetime of the cache (an address may be reused).
    unsigned long Serial = 0;
    /// The picture's pixels, kept for small textures so that tinted copies can be made.
    const SDL_Surface* Pixels = nullptr;
    /// Every pixel is opaque: an untinted straight copy needs no blending.
    bool Opaque = false;
};

/// Textures made from surfaces, kept by key while they are used. An entry unused for a few
/// seconds of frames is released; a key whose surface could not be made is remembered as missing.
class TextureCache {
public:
    static constexpr long EvictAfterFrames = 300;
    /// Textures up to this many pixels keep their pixels for tinted copies.
    static constexpr int KeepPixelsUpTo = 512 * 512;

    /// Forgets every texture when the renderer changes. A new `generation` means the renderer the
    /// textures were made by is gone (and took them with it); the same generation with nullptr
    /// means the renderer lives on and its textures are destroyed here.
    void SetRenderer(SDL_Renderer* renderer, unsigned generation);
    SDL_Renderer* Renderer() const { return _renderer; }

    /// The entry for `key`; `known` tells whether the key was seen (a missing picture is known).
    const CachedTexture* Find(const std::string& key, bool* known = nullptr);
    /// Makes a texture of `surface` (nullptr marks the key missing) and returns it; small ones keep
    /// their pixels when `keepPixels`.
    const CachedTexture* Put(const std::string& key, SurfacePtr surface, bool keepPixels = true);
    void EndFrame();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        TexturePtr Texture;
        SurfacePtr Pixels;
        CachedTexture View;
        long LastUsed = 0;
    };
    unsigned long _nextSerial = 1;
    SDL_Renderer* _renderer = nullptr;
    unsigned _generation = ~0u;
    long _frame = 0;
    std::unordered_map<std::string, Entry> _entries;
};

/// Picture files: PNG, SVG and whatever SDL_image reads. A path without extension tries ".svg" then
/// ".png"; a relative path is taken under the assets folder.
std::filesystem::path ResolveImagePath(const std::string& path);
/// Loads a picture; SVG pictures are rasterized at `width` × `height` pixels (0: their own size).
SurfacePtr LoadImageSurface(const std::filesystem::path& file, int width, int height);

} // namespace Engine

/*
 * Finds picture files, decodes them into surfaces and keeps the textures made from those surfaces
 * by key. ResolveImagePath turns a name into a file, LoadImageSurface decodes it, and Put uploads
 * a surface that later Find calls return. Find and Put stamp entries with the frame counter that
 * EndFrame advances, so SetRenderer must come before Put and EndFrame once a frame.
 */
#include "engine/render/TextureCache.h"

#include "engine/Application.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace Engine {

namespace {
bool IsOpaque(SDL_Surface& surface) {
    // Palette formats carry no alpha flag, yet their colours may be transparent, so they count as
    // not opaque.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface.format->format)) return surface.format->palette == nullptr;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return false;
    for (int y = 0; y < argb->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}
} // namespace

void TextureCache::SetRenderer(SDL_Renderer* renderer, unsigned generation) {
    if (renderer == _renderer && generation == _generation) return;
    // A renderer that was replaced (a new generation) destroyed its textures with it: they are
    // let go, not destroyed a second time. Leaving a live renderer (nullptr at shut-down) frees them.
    const bool rendererGone = renderer != nullptr && _renderer != nullptr && generation != _generation;
    if (rendererGone)
        for (auto& [key, entry] : _entries)
            (void)entry.Texture.release();
    _entries.clear();
    _renderer = renderer;
    _generation = generation;
}

// A hit also renews the entry, so a missing key that is still asked for stays known. The pointer
// holds until the entry is evicted or the renderer changes.
const CachedTexture* TextureCache::Find(const std::string& key, bool* known) {
    auto it = _entries.find(key);
    if (known) *known = it != _entries.end();
    if (it == _entries.end()) return nullptr;
    it->second.LastUsed = _frame;
    return it->second.Texture ? &it->second.View : nullptr;
}

const CachedTexture* TextureCache::Put(const std::string& key, SurfacePtr surface, bool keepPixels) {
    Entry& e = _entries[key];
    e.LastUsed = _frame;
    // With the old texture gone, a failure below leaves an entry that Find reports as known but
    // null.
    e.Texture.reset();
    if (!surface || !_renderer) return nullptr;
    e.Texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    if (!e.Texture) return nullptr;
    SDL_SetTextureBlendMode(e.Texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.Texture.get(), SDL_ScaleModeLinear);
    e.Pixels.reset();
    if (keepPixels && surface->w * surface->h <= KeepPixelsUpTo)
        e.Pixels.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    e.View = {e.Texture.get(), surface->w, surface->h, _nextSerial++, e.Pixels.get(), IsOpaque(*surface)};
    return &e.View;
}

void TextureCache::EndFrame() {
    ++_frame;
    // An entry last used in frame 10 goes when the counter reaches 311; missing keys expire too
    // and can then be tried again.
    std::erase_if(_entries,
                  [this](const auto& kv) { return _frame - kv.second.LastUsed > EvictAfterFrames; });
}

std::filesystem::path ResolveImagePath(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    std::error_code ec;
    std::vector<fs::path> bases{p};
    if (p.is_relative()) bases.push_back(Application::AssetsPath() / p);
    for (const fs::path& base : bases) {
        // The path as given wins over the assets folder. Extensions are appended, not replaced:
        // "a.b" tries "a.b", "a.b.svg", then "a.b.png".
        if (base.has_extension() && fs::is_regular_file(base, ec)) return base;
        for (const char* ext : {".svg", ".png"}) {
            fs::path candidate = base;
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

SurfacePtr LoadImageSurface(const std::filesystem::path& file, int width, int height) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // Other formats ignore the requested size.
    if (ext == ".svg" && width > 0 && height > 0) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (!rw) return nullptr;
        SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
        SDL_RWclose(rw);
        return s;
    }
    return SurfacePtr(IMG_Load(file.c_str()));
}

} // namespace Engine

/*
 * Makes textures on demand and keeps them in one texture cache under text keys. A lookup reports
 * separately whether the key is known, so a stored null can stand for a picture that is missing or
 * not yet worth making. DrawTurned and DrawRuns can bypass textures and write into the software
 * renderer's frame surface once it has been set; both flush the renderer's queue first to keep the
 * drawing order. Their false result leaves the copy to the caller. EndFrame advances the clock by
 * which kept runs age.
 */
#include "engine/render/RenderResources.h"

#include "engine/LogStream.h"
#include "engine/render/SoftwareTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Engine {

// The size only matters for an SVG, but it is not yet known whether the path is one, so the plain
// key is tried first. Asking for "a.svg" at 64 × 32 looks up "image:a.svg" and then
// "image:a.svg@64x32" before touching the disk.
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
        // The stored null makes later requests return at the first lookup, without another search
        // or warning, for as long as the entry stays.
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
    // The cache takes ownership of the surface it is given, so it gets a duplicate and the texture
    // object keeps its own pixels.
    return Textures.Put(texture.CacheKey(),
                        SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&texture.Pixels()))));
}

const CachedTexture* RenderResources::Shape(ShapeKind kind, int width, int height, float radius,
                                            float outline) {
    // Radius and outline enter the key in quarter pixels, which lets nearly equal shapes share a
    // texture: radii 3.0 and 3.1 both give 12, while 3.2 gives 13. Whichever was asked for first
    // supplies the pixels for both.
    std::string key = "shape:" + std::to_string(static_cast<int>(kind)) + ":" + std::to_string(width) + "x" +
                      std::to_string(height) + ":" + std::to_string(std::lround(radius * 4)) + ":" +
                      std::to_string(std::lround(outline * 4));
    bool known = false;
    if (const CachedTexture* t = Textures.Find(key, &known); known) return t;
    return Textures.Put(key, ShapeRasterizer::Make(kind, width, height, radius, outline));
}

const CachedTexture* RenderResources::Turned(SDL_Renderer* renderer, SDL_Texture* texture,
                                             const DrawCommand& copy) {
    // Only pictures in the frame's own pixel order come out of the renderer's turn unchanged.
    Uint32 format = 0;
    if (!renderer || !texture || copy.Angle == 0 ||
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    const SDL_Rect box = copy.TurnedBox();
    if (box.w * box.h > TextureCache::KeepPixelsUpTo) return nullptr;
    const SDL_Rect src = copy.HasSource ? copy.Source : SDL_Rect{0, 0, 0, 0};
    char key[160];
    // The target's position is left out, so a turned piece that only moves finds the same picture.
    // The angle is written with %a, which is exact, so two angles differing in the last bit do not
    // share an entry.
    std::snprintf(key, sizeof key, "turn:%lu:%02x%02x%02x%02x:%dx%d:%d,%d,%dx%d:%a", copy.Serial, copy.Tint.r,
                  copy.Tint.g, copy.Tint.b, copy.Tint.a, copy.Target.w, copy.Target.h, src.x, src.y, src.w,
                  src.h, copy.Angle);
    bool known = false;
    // Three requests in a row go like this: the first finds nothing and stores a null marker, the
    // second finds the marker and goes on to make the picture, the third gets the finished
    // texture. If making it fails, the marker stays and the next request tries again.
    if (const CachedTexture* t = Textures.Find(key, &known); t || !known) {
        // Asked for the first time: only remember that it was.
        if (!known) Textures.Put(key, nullptr);
        return t;
    }
    // The renderer turns the picture into a transparent one exactly as it would onto the frame
    // (its pixels with their own alpha, nothing blended yet); copied with blending, that gives
    // the frame's pixels.
    TexturePtr target(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
    // Both are created before the render target is switched, so running out of memory here leaves
    // the renderer's state untouched.
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target || !pixels) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, target.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // Modulation is state of the texture, so a tint left by an earlier copy would otherwise be
    // multiplied into the kept pixels.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    // The target is moved into the box's own coordinates. For a 40 × 20 target at (100, 50) and a
    // box at (110, 40) the copy starts at (-10, 10); the part outside the box is empty once
    // turned.
    SDL_Rect at{copy.Target.x - box.x, copy.Target.y - box.y, copy.Target.w, copy.Target.h};
    bool drawn =
        SDL_RenderCopyEx(renderer, texture, copy.HasSource ? &copy.Source : nullptr, &at, copy.Angle, nullptr,
                         SDL_FLIP_NONE) == 0 &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    // The earlier target and the blend mode are put back before the result is checked, so a failed
    // turn does not send later drawing into the temporary texture.
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (!drawn) return nullptr;
    const CachedTexture* turned = Textures.Put(key, std::move(pixels), false);
    if (turned) SDL_SetTextureBlendMode(turned->Texture, SDL_BLENDMODE_BLEND);
    return turned;
}

// Tries the cheapest way first: blending straight into the frame surface, else uploading the
// turned pixels to a shared texture and copying that. The kept pixels must match the target's
// size, because the turn is made without scaling.
bool RenderResources::DrawTurned(SDL_Renderer* renderer, const DrawCommand& copy) {
    const SDL_Surface* pixels = copy.Pixels;
    if (!renderer || !pixels || copy.Angle == 0 || copy.Scaled || copy.HasSource ||
        pixels->w != copy.Target.w || pixels->h != copy.Target.h)
        return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
        return false;
    // The renderer turns the texture's own pixels; those kept are the same in the frame's order.
    Uint32 format = 0;
    if (SDL_QueryTexture(copy.Texture, &format, nullptr, nullptr, nullptr) != 0 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888))
        return false;
    const SoftwareTurn turn(pixels->w, pixels->h, copy.Angle);
    if (!turn.Applies()) return false;
    const SDL_Rect& box = turn.Box();
    if (box.w <= 0 || box.h <= 0 || box.w * box.h > TextureCache::KeepPixelsUpTo) return false;

    // Onto the software renderer's own frame, the turned picture is blended there straight away, as
    // the renderer would blend it from the texture.
    if (_frameSurface && !SDL_GetRenderTarget(renderer) &&
        _spans.Usable(_frameSurface->format->format, format)) {
        _turning.resize(static_cast<size_t>(box.w) * box.h);
        turn.Draw(static_cast<const std::uint32_t*>(pixels->pixels), pixels->pitch, _turning.data(),
                  box.w * 4);
        // SDL reports an empty rectangle when clipping is off, so the whole frame is the default
        // and the renderer is asked only when a clip is set.
        SDL_Rect clip{0, 0, _frameSurface->w, _frameSurface->h};
        if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
        // SDL may still hold earlier draw calls in its queue; writing to the surface before they
        // land would put this picture beneath them.
        SDL_RenderFlush(renderer);
        const SDL_Rect at{copy.Target.x + box.x, copy.Target.y + box.y, box.w, box.h};
        return _spans.DrawBlended(*_frameSurface, clip, _turning.data(), box.w, box.h, box.w * 4, at, format);
    }
    // One texture per pixel order holds the turned pictures, grown to the largest so far.
    const char* key = format == SDL_PIXELFORMAT_ARGB8888 ? "turning:argb" : "turning:abgr";
    bool known = false;
    const CachedTexture* target = Textures.Find(key, &known);
    if (!target || target->Width < box.w || target->Height < box.h) {
        // Each side grows on its own and never shrinks: an 80 × 40 texture asked to hold 60 × 50
        // becomes 80 × 50. Wide and tall pictures taking turns therefore soon stop causing new
        // textures.
        const int w = std::max(box.w, target ? target->Width : 0),
                  h = std::max(box.h, target ? target->Height : 0);
        target = Textures.Put(key, SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)), false);
        // The turned pixels are uploaded raw, so a texture created in another channel order would
        // show wrong colours.
        Uint32 made = 0;
        if (!target || SDL_QueryTexture(target->Texture, &made, nullptr, nullptr, nullptr) != 0 ||
            made != format)
            return false;
    }
    _turning.resize(static_cast<size_t>(box.w) * box.h);
    // The kept pixels are in the frame's order; the renderer turns the texture's own.
    turn.Draw(static_cast<const std::uint32_t*>(pixels->pixels), pixels->pitch, _turning.data(), box.w * 4,
              format == SDL_PIXELFORMAT_ABGR8888);
    // Only this corner is uploaded and copied; the rest of the shared texture may still hold a
    // larger, earlier picture.
    const SDL_Rect part{0, 0, box.w, box.h};
    if (SDL_UpdateTexture(target->Texture, &part, _turning.data(), box.w * 4) != 0) return false;
    const SDL_Rect at{copy.Target.x + box.x, copy.Target.y + box.y, box.w, box.h};
    return SDL_RenderCopy(renderer, target->Texture, &part, &at) == 0;
}

// The size limit is inclusive: 600 × 500 is exactly 300000 pixels and gets a texture, 601 × 500
// gets null. A surface that cannot be created is not remembered, so the next call tries again.
const CachedTexture* RenderResources::Solid(int width, int height, SDL_Color color) {
    if (!SolidFits(width, height)) return nullptr;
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

// The key is the texture's serial plus the tint, so each colour a picture is drawn in has a baked
// copy of its own.
const CachedTexture* RenderResources::Tinted(const DrawCommand& copy) {
    if (!copy.Pixels) return nullptr;
    char key[64];
    std::snprintf(key, sizeof key, "tint:%lu:%02x%02x%02x%02x", copy.Serial, copy.Tint.r, copy.Tint.g,
                  copy.Tint.b, copy.Tint.a);
    bool known = false;
    if (const CachedTexture* t = Textures.Find(key, &known); known) return t;
    const SDL_Surface* from = copy.Pixels;
    SurfacePtr baked(SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!baked) return nullptr;
    const Uint32 tr = copy.Tint.r, tg = copy.Tint.g, tb = copy.Tint.b, ta = copy.Tint.a;
    for (int y = 0; y < from->h; ++y) {
        // Rows are reached through the pitch, as a surface may pad its rows beyond width × 4
        // bytes.
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) + y * from->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(baked->pixels) + y * baked->pitch);
        for (int x = 0; x < from->w; ++x) {
            // As the renderer's modulation does it: channel × tint / 255.
            Uint32 p = in[x];
            // The division truncates: channel 200 with tint 128 gives 25600 / 255 = 100. No result
            // exceeds 255, so the channels can be joined again without masking.
            Uint32 a = ((p >> 24) & 0xff) * ta / 255, r = ((p >> 16) & 0xff) * tr / 255,
                   g = ((p >> 8) & 0xff) * tg / 255, b = (p & 0xff) * tb / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return Textures.Put(key, std::move(baked));
}

} // namespace Engine

namespace Engine {

bool RenderResources::DrawRuns(SDL_Renderer* renderer, SDL_Texture* texture, unsigned long serial,
                               const SDL_Surface& picture, const SDL_Rect* source, const SDL_Rect& at,
                               const SDL_Rect* clip) {
    // The kept pixels are in the frame's order; the renderer rounds its blend by the texture's.
    Uint32 format = 0;
    if (!_frameSurface || picture.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetRenderTarget(renderer) || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        !_spans.Usable(_frameSurface->format->format, format))
        return false;
    auto it = _runs.find(serial);
    // Runs are worked out once per serial and then reused, which relies on a serial standing for
    // unchanging pixels; a picture with new contents needs a new serial.
    if (it == _runs.end()) it = _runs.emplace(serial, KeptRuns{PixelRuns(picture), _frame}).first;
    it->second.LastUsed = _frame;
    // What the renderer was asked to draw before lands first.
    SDL_RenderFlush(renderer);
    const SDL_Rect all{0, 0, _frameSurface->w, _frameSurface->h};
    return _spans.Draw(*_frameSurface, clip ? *clip : all, picture, it->second.Runs, source, at, format);
}

void RenderResources::EndFrame() {
    // An entry last used in frame 10 is dropped once the counter passes 10 + EvictAfterFrames, and
    // is rebuilt if its picture is drawn again.
    ++_frame;
    for (auto it = _runs.begin(); it != _runs.end();)
        it = _frame - it->second.LastUsed > TextureCache::EvictAfterFrames ? _runs.erase(it) : std::next(it);
}

} // namespace Engine

#include "engine/render/FlatFills.h"

#include "engine/render/RenderResources.h"

#include <algorithm>

namespace Engine {

namespace {

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

/// What is left of `from` once `cut` is taken out: up to four rectangles (above, below, left, right).
void Subtract(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
    SDL_Rect i{};
    if (!SDL_IntersectRect(&from, &cut, &i)) {
        out.push_back(from);
        return;
    }
    const int right = from.x + from.w, bottom = from.y + from.h;
    if (i.y > from.y) out.push_back({from.x, from.y, from.w, i.y - from.y});
    if (i.y + i.h < bottom) out.push_back({from.x, i.y + i.h, from.w, bottom - (i.y + i.h)});
    if (i.x > from.x) out.push_back({from.x, i.y, i.x - from.x, i.h});
    if (i.x + i.w < right) out.push_back({i.x + i.w, i.y, right - (i.x + i.w), i.h});
}

/// An opaque colour as the frame holds it.
Uint32 Argb(SDL_Color c) {
    return static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 |
           c.b;
}

SDL_Color ToSdlColor(Uint32 argb) {
    return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
            static_cast<Uint8>(argb >> 24)};
}

bool Translucent(const DrawCommand& c) {
    return c.What == DrawCommand::Kind::Fill && !c.Exact && c.Tint.a != 255;
}

/// Paints every pixel of its area with one value, whatever was there.
bool Covering(const DrawCommand& c) {
    return c.What == DrawCommand::Kind::Clear ||
           (c.What == DrawCommand::Kind::Fill && (c.Exact || c.Tint.a == 255));
}

} // namespace

void FlatFills::Forget(const SDL_Rect& area) {
    std::vector<Part> kept;
    std::vector<SDL_Rect> pieces;
    for (const Part& p : _parts) {
        pieces.clear();
        Subtract(p.Area, area, pieces);
        for (const SDL_Rect& r : pieces)
            kept.push_back({r, p.Pixel});
    }
    _parts = std::move(kept);
}

bool FlatFills::Covers(const SDL_Rect& area) const {
    long covered = 0;
    for (const Part& p : _parts) {
        SDL_Rect i{};
        if (SDL_IntersectRect(&p.Area, &area, &i)) covered += static_cast<long>(i.w) * i.h;
    }
    return covered == static_cast<long>(area.w) * area.h; // the parts never overlap
}

Uint32 FlatFills::Blend(Uint32 below, const DrawCommand& fill) {
    // The renderer blends a fill that fits a solid texture as a copy of that texture, a larger
    // one as a blended rectangle; the two round differently.
    const bool textured = RenderResources::SolidFits(fill.Target.w, fill.Target.h);
    const unsigned long long key = static_cast<unsigned long long>(below) << 32 | Argb(fill.Tint);
    auto& known = textured ? _blends : _rectBlends;
    if (auto it = known.find(key); it != known.end()) return it->second;

    // A row wide enough to be blended as the middle of a large area is.
    constexpr int Width = 16;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, Width, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return below;
    SDL_FillRect(target.get(), nullptr, below);
    {
        RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
        if (!renderer) return below;
        const SDL_Color c = fill.Tint;
        if (textured) {
            SurfacePtr solid(SDL_CreateRGBSurfaceWithFormat(0, Width, 1, 32, SDL_PIXELFORMAT_ARGB8888));
            if (!solid) return below;
            SDL_FillRect(solid.get(), nullptr, SDL_MapRGBA(solid->format, c.r, c.g, c.b, c.a));
            TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), solid.get()));
            if (!texture) return below;
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        } else {
            SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer.get(), c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer.get(), nullptr);
        }
        SDL_RenderFlush(renderer.get());
    }
    const Uint32 result = static_cast<const Uint32*>(target->pixels)[Width / 2];
    if (known.size() > 4096) known.clear();
    known.emplace(key, result);
    return result;
}

void FlatFills::Apply(std::vector<DrawCommand>& commands, int frameWidth, int frameHeight) {
    _parts.clear();
    std::vector<DrawCommand> out;
    out.reserve(commands.size());
    bool following = true;
    for (const DrawCommand& c : commands) {
        const SDL_Rect area = c.Bounds(frameWidth, frameHeight);
        if (!following || Empty(area)) {
            out.push_back(c);
            continue;
        }
        if (Covering(c)) {
            Forget(area);
            _parts.push_back({area, Argb({c.Tint.r, c.Tint.g, c.Tint.b, c.Exact ? c.Tint.a : Uint8{255}})});
            out.push_back(c);
        } else if (Translucent(c) && Covers(area)) {
            std::vector<Part> blended;
            for (const Part& p : _parts) {
                SDL_Rect i{};
                if (SDL_IntersectRect(&p.Area, &area, &i)) blended.push_back({i, Blend(p.Pixel, c)});
            }
            Forget(area);
            for (const Part& p : blended) {
                out.push_back(DrawList::ExactFill(p.Area, ToSdlColor(p.Pixel)));
                _parts.push_back(p);
            }
        } else {
            Forget(area);
            out.push_back(c);
        }
        // A frame too broken up to follow is drawn as recorded from here on.
        if (_parts.size() > MaxParts) following = false;
    }

    // A command that a later command covers entirely draws nothing that stays; the first clear
    // stays (the frame cache starts from it) and takes the colour of a full-frame fill over it.
    std::vector<SDL_Rect> covers;
    std::vector<bool> hidden(out.size(), false);
    for (size_t i = out.size(); i-- > 0;) {
        const SDL_Rect area = out[i].Bounds(frameWidth, frameHeight);
        if (i > 0 || out[i].What != DrawCommand::Kind::Clear)
            hidden[i] = std::any_of(covers.begin(), covers.end(),
                                    [&](const SDL_Rect& r) { return Contains(r, area); });
        if (Covering(out[i]) && covers.size() < 16) covers.push_back(area);
    }
    if (!out.empty() && out.front().What == DrawCommand::Kind::Clear)
        for (size_t i = 1; i < out.size(); ++i) {
            if (hidden[i]) continue;
            const SDL_Rect area = out[i].Bounds(frameWidth, frameHeight);
            if (Covering(out[i]) && !out[i].Exact && area.w == frameWidth && area.h == frameHeight) {
                out.front().Tint = {out[i].Tint.r, out[i].Tint.g, out[i].Tint.b, 255};
                hidden[i] = true;
            }
            break;
        }
    commands.clear();
    for (size_t i = 0; i < out.size(); ++i)
        if (!hidden[i]) commands.push_back(out[i]);
}

} // namespace Engine

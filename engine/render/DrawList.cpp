/*
 * Records a frame as a list of self-contained commands and later runs them one by one on an SDL
 * renderer. The recording calls stamp the current clip on copies, fills and quads, and cut copies
 * and fills to whole pixels, leaving out those that would show nothing. Comparison, hash and
 * bounds let other passes match and rewrite commands before they run. Execute depends only on the
 * command and the resources passed in, trying prepared pictures first and falling back to plain
 * SDL calls. Commands hold bare texture pointers, so the textures must live until the commands
 * have run.
 */
#include "engine/render/DrawList.h"

#include "engine/render/RenderResources.h"

#include <cstring>

namespace Engine {

namespace {

SDL_Color ToColor(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

/// A length in whole pixels: the picture's own size when the drawn size is within a pixel of it
/// (the copy is then unscaled), else the length cut to whole pixels as the renderer would.
int WholeLength(float drawn, int natural) {
    // With a natural length of 64, a drawn 63.4 becomes 64 and is copied unscaled, while 50.7 is
    // cut to 50 and scales.
    if (std::fabs(drawn - static_cast<float>(natural)) < 1.0f) return natural;
    return static_cast<int>(drawn);
}

} // namespace

bool DrawCommand::operator==(const DrawCommand& o) const {
    // ClipRect counts only with HasClip, because recording copies the last clip rectangle even
    // when clipping is off. Each kind then compares the fields it draws with; a new field that
    // affects drawing has to be added, or commands that draw differently would compare equal.
    if (What != o.What || HasClip != o.HasClip || (HasClip && !SameRect(ClipRect, o.ClipRect))) return false;
    switch (What) {
    case Kind::Clear:
        return std::memcmp(&Tint, &o.Tint, sizeof Tint) == 0;
    case Kind::Fill:
        return SameRect(Target, o.Target) && Exact == o.Exact &&
               std::memcmp(&Tint, &o.Tint, sizeof Tint) == 0;
    case Kind::Quad:
        return Texture == o.Texture && Serial == o.Serial &&
               std::memcmp(Corners, o.Corners, sizeof Corners) == 0;
    case Kind::Copy:
        return Texture == o.Texture && Serial == o.Serial && SameRect(Target, o.Target) &&
               HasSource == o.HasSource && (!HasSource || SameRect(Source, o.Source)) &&
               std::memcmp(&Tint, &o.Tint, sizeof Tint) == 0 && Angle == o.Angle;
    }
    return false;
}

SDL_Rect DrawCommand::Bounds(int frameWidth, int frameHeight) const {
    SDL_Rect all{0, 0, frameWidth, frameHeight};
    if (What == Kind::Clear) return all;
    SDL_Rect r = Target;
    if (What == Kind::Quad) {
        float x0 = Corners[0].position.x, x1 = x0, y0 = Corners[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : Corners) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        // The margin covers the rounding of both ends: corners from x 10.2 to 20.7 give a start of
        // 9 and a width of 14, so pixels 9 to 22.
        r = {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
             static_cast<int>(std::ceil(x1 - x0)) + 3, static_cast<int>(std::ceil(y1 - y0)) + 3};
    } else if (Angle != 0) {
        r = TurnedBox();
    }
    SDL_Rect out{};
    // A command wholly outside the frame or its clip yields a rectangle of zero size, which
    // callers can test for.
    if (!SDL_IntersectRect(&r, &all, &out)) return {0, 0, 0, 0};
    if (HasClip) {
        SDL_Rect clipped{};
        if (!SDL_IntersectRect(&out, &ClipRect, &clipped)) return {0, 0, 0, 0};
        out = clipped;
    }
    return out;
}

SDL_Rect DrawCommand::TurnedBox() const {
    // The turned rectangle's box, with a pixel or two for the rounding of where the renderer puts
    // the turned picture.
    double a = Angle * 3.14159265358979 / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // Half the turned box's extent, rounded up, plus two pixels. A 100 by 20 target at 60 degrees
    // reaches 34 + 2 = 36 sideways and 49 + 2 = 51 up and down, giving a box of 73 by 103. Execute
    // copies the turned picture into this same box, so the picture has to be made at that size to
    // stay unscaled.
    int reachX = static_cast<int>(std::ceil(0.5 * (Target.w * c + Target.h * s))) + 2;
    int reachY = static_cast<int>(std::ceil(0.5 * (Target.w * s + Target.h * c))) + 2;
    int cx = Target.x + Target.w / 2, cy = Target.y + Target.h / 2;
    return {cx - reachX, cy - reachY, 2 * reachX + 1, 2 * reachY + 1};
}

// Clip, source, angle and corners are not mixed in, so different commands can share a hash and a
// match still needs operator==. Recorded commands that are equal hash alike, since fields a kind
// does not use keep their defaults.
size_t DrawCommand::Hash() const {
    size_t h = static_cast<size_t>(What) * 1000003u;
    auto mix = [&h](size_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(Serial);
    // The low half goes through unsigned so that a negative y does not spread its sign bits over
    // x.
    mix(static_cast<size_t>(Target.x) << 32 ^ static_cast<size_t>(static_cast<unsigned>(Target.y)));
    mix(static_cast<size_t>(Target.w) << 32 ^ static_cast<size_t>(static_cast<unsigned>(Target.h)));
    mix(static_cast<size_t>(Tint.r) << 24 | static_cast<size_t>(Tint.g) << 16 | Tint.b << 8 | Tint.a);
    return h;
}

void DrawList::Clear(Color color) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Clear;
    c.Tint = ToColor(color);
    // A clear is always opaque, and it carries no clip even while one is set.
    c.Tint.a = 255;
    _commands.push_back(c);
}

void DrawList::Copy(const CachedTexture& texture, const SDL_FRect& dst, Color color, double angle,
                    const SDL_Rect* src) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Copy;
    c.Texture = texture.Texture;
    c.Serial = texture.Serial;
    c.Pixels = texture.Pixels;
    c.Opaque = texture.Opaque;
    c.Tint = ToColor(color);
    if (c.Tint.a == 0) return;
    c.HasClip = _clipping;
    c.ClipRect = _clip;
    int naturalW = texture.Width, naturalH = texture.Height;
    if (src) {
        c.HasSource = true;
        c.Source = *src;
        // For a part of a picture the natural size is that part's, so drawing it at its own size
        // counts as unscaled.
        naturalW = src->w;
        naturalH = src->h;
    }
    c.Target = {static_cast<int>(dst.x), static_cast<int>(dst.y), WholeLength(dst.w, naturalW),
                WholeLength(dst.h, naturalH)};
    // Lengths cut to zero are dropped here: a 64-pixel picture drawn 0.6 wide disappears, but a
    // 1-pixel one is within a pixel of its own size and stays.
    if (c.Target.w <= 0 || c.Target.h <= 0) return;
    c.Scaled = c.Target.w != naturalW || c.Target.h != naturalH;
    // A turn that moves no corner of the picture by half a pixel is no turn.
    double turn = std::remainder(angle, 360.0);
    // The distance from the centre to a corner. For a 60 by 80 target it is 50, so 0.5 degrees
    // moves a corner about 0.44 pixels and is ignored, while 0.6 degrees moves it about 0.52 and
    // is kept. The remainder above turns 359.8 into -0.2, so nearly full turns count as small too.
    double reach = 0.5 * std::hypot(c.Target.w, c.Target.h);
    if (std::fabs(turn) * 3.14159265358979 / 180 * reach >= 0.5) c.Angle = turn;
    _commands.push_back(c);
}

// Corners are kept as given, with no rounding and no test for invisible shapes; the tint lies in
// the vertices' own colours.
void DrawList::Quad(const CachedTexture& texture, const SDL_Vertex (&corners)[4]) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Quad;
    c.Texture = texture.Texture;
    c.Serial = texture.Serial;
    c.HasClip = _clipping;
    c.ClipRect = _clip;
    std::memcpy(c.Corners, corners, sizeof c.Corners);
    _commands.push_back(c);
}

void DrawList::Fill(const SDL_FRect& dst, Color color) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Fill;
    c.Tint = ToColor(color);
    if (c.Tint.a == 0) return;
    c.HasClip = _clipping;
    c.ClipRect = _clip;
    c.Target = {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                static_cast<int>(dst.h)};
    if (c.Target.w <= 0 || c.Target.h <= 0) return;
    _commands.push_back(c);
}

// Returned rather than recorded, and without a clip, so the caller passes an area already cut to
// where it may draw.
DrawCommand DrawList::ExactFill(const SDL_Rect& area, SDL_Color color) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Fill;
    c.Exact = true;
    c.Tint = color;
    c.Target = area;
    return c;
}

void DrawList::Clip(const SDL_Rect* clip) {
    // The rectangle is copied and replaces the previous one; nested clips have to be intersected
    // by the caller.
    _clipping = clip != nullptr;
    if (clip) _clip = *clip;
}

void DrawList::Execute(SDL_Renderer* renderer, RenderResources& resources, const DrawCommand& c,
                       const SDL_Rect* within) {
    SDL_Rect clip{};
    if (within && c.HasClip) {
        if (!SDL_IntersectRect(within, &c.ClipRect, &clip)) return;
    } else if (within) {
        clip = *within;
    } else if (c.HasClip) {
        clip = c.ClipRect;
    }
    // Set for every command, also to none, because the renderer keeps the clip of the command
    // before.
    SDL_RenderSetClipRect(renderer, within || c.HasClip ? &clip : nullptr);
    switch (c.What) {
    case DrawCommand::Kind::Clear:
        SDL_SetRenderDrawColor(renderer, c.Tint.r, c.Tint.g, c.Tint.b, 255);
        if (within) {
            // A clear takes the whole frame whatever the clip: fill the part instead.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer, &clip);
            // The fill paths all leave the draw blend mode at BLEND, so no command hands an
            // unblended mode on to later drawing.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderClear(renderer);
        }
        break;
    case DrawCommand::Kind::Fill:
        if (c.Exact) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, c.Tint.r, c.Tint.g, c.Tint.b, c.Tint.a);
            SDL_RenderFillRect(renderer, &c.Target);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        // Without a solid texture for this size and colour, control falls through to the blended
        // rectangle below.
        if (c.Tint.a != 255)
            if (const CachedTexture* solid = resources.Solid(c.Target.w, c.Target.h, c.Tint)) {
                // The software renderer blends a picture faster than it blends a fill.
                SDL_SetTextureColorMod(solid->Texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(solid->Texture, 255);
                SDL_RenderCopy(renderer, solid->Texture, nullptr, &c.Target);
                break;
            }
        SDL_SetRenderDrawBlendMode(renderer, c.Tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.Tint.r, c.Tint.g, c.Tint.b, c.Tint.a);
        SDL_RenderFillRect(renderer, &c.Target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
    case DrawCommand::Kind::Quad: {
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        // SDL keeps these settings on the texture, so values left by an earlier tinted copy would
        // otherwise colour this shape.
        SDL_SetTextureColorMod(c.Texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.Texture, 255);
        SDL_SetTextureBlendMode(c.Texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, c.Texture, c.Corners, 4, indices, 6);
        break;
    }
    case DrawCommand::Kind::Copy: {
        SDL_Texture* texture = c.Texture;
        unsigned long serial = c.Serial;
        const SDL_Surface* pixels = c.Pixels;
        bool plain = c.Tint.r == 255 && c.Tint.g == 255 && c.Tint.b == 255 && c.Tint.a == 255;
        // A baked copy already holds the tint in its pixels and is drawn as plain; without one,
        // the tint is applied through the texture's colour and alpha mods.
        if (!plain)
            if (const CachedTexture* baked = resources.Tinted(c)) {
                texture = baked->Texture;
                serial = baked->Serial;
                pixels = baked->Pixels;
                plain = true;
            }
        if (plain) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        } else {
            SDL_SetTextureColorMod(texture, c.Tint.r, c.Tint.g, c.Tint.b);
            SDL_SetTextureAlphaMod(texture, c.Tint.a);
        }
        // An opaque picture copied straight and untinted needs no blending.
        bool opaque = texture == c.Texture && c.Opaque && c.Tint.a == 255 && c.Angle == 0;
        // The same source rectangle is used on a baked copy, which therefore has to keep the
        // original's layout.
        const SDL_Rect* src = c.HasSource ? &c.Source : nullptr;
        // A blended copy straight into the software renderer's frame skips its clear pixels.
        if (plain && !opaque && c.Angle == 0 && !c.Scaled && pixels &&
            resources.DrawRuns(renderer, texture, serial, *pixels, src, c.Target,
                               within || c.HasClip ? &clip : nullptr))
            break;
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // An exact test is enough, because Copy leaves Angle at 0 for turns too small to show.
        if (c.Angle == 0) {
            SDL_RenderCopy(renderer, texture, src, &c.Target);
        } else if (const CachedTexture* turned = plain ? resources.Turned(renderer, texture, c) : nullptr) {
            // Drawn turned once before: the same pixels, copied straight.
            SDL_RenderSetClipRect(renderer, within || c.HasClip ? &clip : nullptr);
            SDL_Rect box = c.TurnedBox();
            SDL_RenderCopy(renderer, turned->Texture, nullptr, &box);
        } else {
            // Turned may have been handed the renderer, so the clip is set again before drawing.
            // DrawTurned receives only the command and knows nothing of a baked texture, hence the
            // test that the texture is still the command's own. Otherwise SDL turns the picture
            // about the target's centre, which is what the null point means.
            SDL_RenderSetClipRect(renderer, within || c.HasClip ? &clip : nullptr);
            // The software renderer's turn made here, much faster, where the picture allows it.
            if (!(texture == c.Texture && plain && resources.DrawTurned(renderer, c)))
                SDL_RenderCopyEx(renderer, texture, src, &c.Target, c.Angle, nullptr, SDL_FLIP_NONE);
        }
        break;
    }
    }
}

} // namespace Engine

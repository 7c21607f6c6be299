#pragma once

#include "engine/Math.h"
#include "engine/render/Sdl.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

class RenderResources;

/// One drawing operation of a frame, in whole pixels, with the clip it is drawn under, so that
/// commands stand on their own.
struct DrawCommand {
    enum class Kind : Uint8 { Clear, Copy, Fill, Quad };
    Kind What = Kind::Copy;
    bool HasSource = false;
    bool HasClip = false;
    SDL_Texture* Texture = nullptr;
    unsigned long Serial = 0;            // which texture (pointers may be reused once one is freed)
    const SDL_Surface* Pixels = nullptr; // the texture's pixels if kept (not compared)
    bool Opaque = false;                 // the texture has no transparent pixel
    bool Scaled = false;                 // Copy: drawn at another size than its source
    bool Exact = false;                  // Fill: the colour written as it is, alpha too, unblended
    SDL_Rect Source{};
    SDL_Rect Target{}; // Copy and Fill: where
    SDL_Rect ClipRect{};
    SDL_Color Tint{255, 255, 255, 255};
    double Angle = 0;        // degrees clockwise about the target's centre
    SDL_Vertex Corners[4]{}; // Quad: the texture's corners, drawn as two triangles (0 1 2, 0 2 3)

    bool operator==(const DrawCommand& other) const;
    /// The pixels the command may touch (the whole frame for a clear).
    SDL_Rect Bounds(int frameWidth, int frameHeight) const;
    /// Copy turned by Angle: the box round the turned picture, the frame's edges left aside.
    SDL_Rect TurnedBox() const;
    size_t Hash() const;
    /// Whether drawing it under a narrower clip gives the same pixels inside that clip (a scaled
    /// copy or a shape of triangles samples its picture differently when clipped).
    bool ClipsExactly() const { return What != Kind::Quad && !(What == Kind::Copy && Scaled && Angle == 0); }
};

/// The drawing of one frame, recorded before anything reaches the renderer, so that a frame like
/// the one before costs nothing and an unchanged beginning of the frame can come from a cache.
/// Recording puts every picture at whole pixels (a picture made at its drawn size is copied
/// unscaled), treats rotations too small to move an edge pixel as none, and turns plain
/// rectangles into fills.
class DrawList {
public:
    void Reset() {
        _commands.clear();
        _clipping = false;
    }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    /// The recorded commands, for passes that rewrite a frame before it is drawn.
    std::vector<DrawCommand>& Edit() { return _commands; }
    size_t Size() const { return _commands.size(); }

    void Clear(Color color);
    /// `texture` into `dst` (SDL pixels), tinted, rotated by `angle` degrees clockwise.
    void Copy(const CachedTexture& texture, const SDL_FRect& dst, Color color, double angle = 0,
              const SDL_Rect* src = nullptr);
    /// `texture` over a four-cornered shape with a colour per corner.
    void Quad(const CachedTexture& texture, const SDL_Vertex (&corners)[4]);
    /// A plain rectangle of one colour (blended when translucent).
    void Fill(const SDL_FRect& dst, Color color);
    /// A rectangle set to one pixel value (`color`'s alpha written too), blending nothing.
    static DrawCommand ExactFill(const SDL_Rect& area, SDL_Color color);
    /// Limits what follows to `clip` (nullptr: the whole frame).
    void Clip(const SDL_Rect* clip);

    /// Runs one command on the renderer; tinted small pictures are drawn from tinted copies kept
    /// in `resources`. `within` (if given) limits it further to that part of the frame.
    static void Execute(SDL_Renderer* renderer, RenderResources& resources, const DrawCommand& command,
                        const SDL_Rect* within = nullptr);

private:
    std::vector<DrawCommand> _commands;
    bool _clipping = false;
    SDL_Rect _clip{};
};

/// A colour channel 0..1 as a byte.
inline Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

} // namespace Engine

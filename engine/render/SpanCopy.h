#pragma once

#include "engine/render/Sdl.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// A picture's rows as runs: clear pixels to leave alone, opaque ones to copy, the rest to blend.
/// Rounded buttons, discs and text are mostly clear or opaque, so a blended copy made run by run
/// touches far fewer pixels the slow way than the software renderer's pixel-by-pixel blend.
class PixelRuns {
public:
    enum class Kind : std::uint8_t { Clear, Opaque, Blend };
    struct Run {
        int X;
        int Length;
        Kind What;
    };
    /// Runs shorter than this are blended with their neighbours (a run costs more than a pixel).
    static constexpr int ShortestRun = 8;

    /// The runs of an ARGB8888 picture.
    explicit PixelRuns(const SDL_Surface& argb);
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The runs of row `y`: [begin, end).
    const Run* RowBegin(int y) const { return _runs.data() + _rowStart[static_cast<size_t>(y)]; }
    const Run* RowEnd(int y) const { return _runs.data() + _rowStart[static_cast<size_t>(y) + 1]; }

private:
    int _width = 0, _height = 0;
    std::vector<Run> _runs;
    std::vector<std::uint32_t> _rowStart;
};

/// Blended copies of ARGB8888 pictures straight into the software renderer's target surface,
/// pixel for pixel what the renderer's own blend gives. The blend is checked against the
/// renderer's on this machine for each target format first; where it differs it is not used.
class SpanCopy {
public:
    /// Whether blending pictures kept in ARGB8888 into surfaces of `format` gives the pixels the
    /// renderer gives for a texture of `textureFormat` made from the same picture.
    bool Usable(Uint32 format, Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888);
    /// Copies `picture` (with its `runs`), or its `source` part (nullptr: all of it), unscaled to
    /// `at` on `target`, under `clip`, as the renderer copies a texture of `textureFormat` made of
    /// it; false (nothing drawn) when that is not usable.
    bool Draw(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& picture, const PixelRuns& runs,
              const SDL_Rect* source, const SDL_Rect& at, Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888);

    /// Blends a `width` × `height` ARGB8888 picture (rows `pitch` bytes apart) whose runs are not
    /// known, unscaled, to `at` on `target` under `clip`; false when the target's format is not usable.
    bool DrawBlended(SDL_Surface& target, const SDL_Rect& clip, const std::uint32_t* picture, int width,
                     int height, int pitch, const SDL_Rect& at,
                     Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888);

    /// The renderer blends a texture in the frame's byte order and one in the other order (red and
    /// blue changed round) with different roundings.
    enum class Order { Frame, Other };
    static Order OrderOf(Uint32 textureFormat) {
        return textureFormat == SDL_PIXELFORMAT_ABGR8888 ? Order::Other : Order::Frame;
    }
    /// One blended row: `count` pixels of `from` over `to` (both ARGB8888 in memory order), rounded
    /// as the renderer rounds a texture of `order`.
    static void BlendRow(std::uint32_t* to, const std::uint32_t* from, int count, Order order = Order::Frame);

private:
    struct Checked {
        Uint32 Format;
        Uint32 TextureFormat;
        bool Same;
    };
    std::vector<Checked> _checked;
};

} // namespace Engine

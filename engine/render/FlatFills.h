#pragma once

#include "engine/render/DrawList.h"

#include <unordered_map>
#include <vector>

namespace Engine {

/// Rewrites a recorded frame so the software renderer blends less, with the very same pixels:
/// - a translucent fill over parts of the frame known to be one colour each (what a clear or an
///   opaque fill left there) becomes opaque fills of the colours the blend gives there;
/// - a command that a later opaque fill hides entirely is dropped.
/// Background layers of plain colour (a clear, a backdrop, translucent stripes and bars over it)
/// then cost one opaque pass instead of a blend per layer.
class FlatFills {
public:
    /// How many one-coloured parts are followed at most; past that the frame is left as it is.
    static constexpr size_t MaxParts = 96;

    void Apply(std::vector<DrawCommand>& commands, int frameWidth, int frameHeight);

    /// The pixel (ARGB8888) that drawing `fill` (a translucent fill command) over `below` leaves,
    /// found by blending on a small surface the way the renderer blends that fill.
    Uint32 Blend(Uint32 below, const DrawCommand& fill);

private:
    struct Part {
        SDL_Rect Area;
        Uint32 Pixel; // ARGB8888
    };
    /// Takes `area` out of the known parts (what is drawn there is no longer one colour).
    void Forget(const SDL_Rect& area);
    /// Whether the known parts cover all of `area`.
    bool Covers(const SDL_Rect& area) const;

    std::vector<Part> _parts;
    std::unordered_map<unsigned long long, Uint32> _blends;     // fills drawn as a solid texture
    std::unordered_map<unsigned long long, Uint32> _rectBlends; // fills blended as rectangles
};

} // namespace Engine

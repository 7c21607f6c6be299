#pragma once

#include "engine/render/Sdl.h"

#include <cstdint>

namespace Engine {

/// A picture turned about its centre the way SDL's software renderer turns a smoothed, unscaled
/// copy: the same box round the turned picture and the same pixels, made several times faster
/// (the renderer samples every pixel of the box one channel at a time). Copied straight onto the
/// frame with blending, the turned picture gives the pixels of the renderer's own turned copy.
class SoftwareTurn {
public:
    /// Sets up the turn of a `width` × `height` picture by `angle` degrees clockwise. Turns by a
    /// multiple of 90 degrees are left to the renderer (it moves whole pixels there).
    SoftwareTurn(int width, int height, double angle);

    bool Applies() const { return _applies; }
    /// Where the turned picture lands, relative to the copy's target rectangle.
    const SDL_Rect& Box() const { return _box; }

    /// Writes the turned picture (Box().w × Box().h pixels, rows `pitch` bytes apart) from
    /// `picture` (width × height pixels of four bytes each, rows `picturePitch` bytes apart);
    /// pixels the picture does not reach are left transparent. The channels are treated alike,
    /// so the turned picture has the byte order of the picture, or with `swapRedAndBlue` the
    /// first and third bytes of each pixel changed round (ARGB written as ABGR).
    void Draw(const std::uint32_t* picture, int picturePitch, std::uint32_t* out, int pitch,
              bool swapRedAndBlue = false) const;

private:
    int _width, _height;
    bool _applies = false;
    SDL_Rect _box{};
    int _sin = 0, _cos = 0;   // sine and cosine of the reverse turn in 16.16 fixed point
    float _centreX, _centreY; // the centre of the turn within the picture
};

} // namespace Engine

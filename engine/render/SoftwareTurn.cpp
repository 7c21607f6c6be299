#include "engine/render/SoftwareTurn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

/// The renderer's smoothing of one sampled point: between the two pixels of each row by `ex`, then
/// between the rows by `ey` (both 0..65535), each channel in whole numbers rounded down.
inline std::uint32_t Smooth(const std::uint32_t* top, const std::uint32_t* bottom, int ex, int ey) {
#if defined(__SSE2__)
    // All four channels of both rows at once in 16-bit lanes. A 16-bit multiply keeps the high half
    // of the product of signed numbers; a weight of 32768 or more reads as itself less 65536 there,
    // which takes the difference once from the result: it is added back.
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i left = _mm_unpacklo_epi64(upper, lower), right = _mm_unpackhi_epi64(upper, lower);
    const __m128i wx = _mm_set1_epi16(static_cast<short>(ex)), wy = _mm_set1_epi16(static_cast<short>(ey));
    const __m128i dx = _mm_sub_epi16(right, left);
    const __m128i rows = _mm_add_epi16(
        left, _mm_add_epi16(_mm_mulhi_epi16(dx, wx), _mm_and_si128(dx, _mm_srai_epi16(wx, 15))));
    const __m128i dy = _mm_sub_epi16(_mm_unpackhi_epi64(rows, rows), rows);
    const __m128i mixed = _mm_add_epi16(
        rows, _mm_add_epi16(_mm_mulhi_epi16(dy, wy), _mm_and_si128(dy, _mm_srai_epi16(wy, 15))));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
#else
    std::uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c00 = top[0] >> shift & 0xff, c01 = top[1] >> shift & 0xff;
        const int c10 = bottom[0] >> shift & 0xff, c11 = bottom[1] >> shift & 0xff;
        const int t1 = (((c01 - c00) * ex) >> 16) + c00, t2 = (((c11 - c10) * ex) >> 16) + c10;
        pixel |= static_cast<std::uint32_t>((((t2 - t1) * ey) >> 16) + t1) << shift;
    }
    return pixel;
#endif
}

} // namespace

SoftwareTurn::SoftwareTurn(int width, int height, double angle)
    : _width(width), _height(height), _centreX(width / 2.0f), _centreY(height / 2.0f) {
    const double quarters = angle / 90;
    if (width < 2 || height < 2 || !std::isfinite(quarters) || std::fabs(quarters) > 1e6 ||
        static_cast<int>(quarters) == quarters)
        return;
    _applies = true;
    const double radians = angle * (std::numbers::pi / 180.0);
    const double s = std::sin(radians), c = std::cos(radians);
    // The box round the corner pixels' centres turned about the centre.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double corners[4][2] = {
        {0.5, 0.5}, {width - 0.5, 0.5}, {0.5, height - 0.5}, {width - 0.5, height - 0.5}};
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0] - _centreX, y = corners[i][1] - _centreY;
        double tx = c * x - s * y, ty = s * x + c * y;
        tx += _centreX;
        ty += _centreY;
        minX = i ? std::min(minX, tx) : tx;
        maxX = i ? std::max(maxX, tx) : tx;
        minY = i ? std::min(minY, ty) : ty;
        maxY = i ? std::max(maxY, ty) : ty;
    }
    const int x0 = static_cast<int>(std::floor(minX)), x1 = static_cast<int>(std::ceil(maxX));
    const int y0 = static_cast<int>(std::floor(minY)), y1 = static_cast<int>(std::ceil(maxY));
    _box = {x0, y0, x1 - x0, y1 - y0};
    // Each pixel of the box looks up the picture by the reverse turn.
    _sin = static_cast<int>(-s * 65536.0);
    _cos = static_cast<int>(c * 65536.0);
}

void SoftwareTurn::Draw(const std::uint32_t* picture, int picturePitch, std::uint32_t* out, int pitch,
                        bool swapRedAndBlue) const {
    if (!_applies) return;
    const int half = 1 << 15;
    const int centreX = static_cast<int>(_centreX * 65536.0), centreY = static_cast<int>(_centreY * 65536.0);
    const auto* source = reinterpret_cast<const std::uint8_t*>(picture);
    for (int y = 0; y < _box.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) + y * pitch);
        // Where the picture is sampled for the row's first pixel (the pixel's centre, in 16.16).
        const double fromX = static_cast<double>(_box.x) + 0 + 0.5 - _centreX;
        const double fromY = static_cast<double>(_box.y) + y + 0.5 - _centreY;
        int sx = static_cast<int>((_cos * fromX - _sin * fromY) + centreX - half);
        int sy = static_cast<int>((_sin * fromX + _cos * fromY) + centreY - half);
        for (int x = 0; x < _box.w; ++x, sx += _cos, sy += _sin) {
            const int px = sx >> 16, py = sy >> 16;
            if (px < 0 || py < 0 || px >= _width - 1 || py >= _height - 1) {
                row[x] = 0;
                continue;
            }
            const auto* top = reinterpret_cast<const std::uint32_t*>(source + py * picturePitch) + px;
            const auto* bottom =
                reinterpret_cast<const std::uint32_t*>(source + (py + 1) * picturePitch) + px;
            const std::uint32_t pixel = Smooth(top, bottom, sx & 0xffff, sy & 0xffff);
            row[x] = swapRedAndBlue ? (pixel & 0xff00ff00u) | (pixel >> 16 & 0xffu) | (pixel & 0xffu) << 16
                                    : pixel;
        }
    }
}

} // namespace Engine

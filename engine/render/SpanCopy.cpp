/*
 * Blends 32-bit pictures straight into a surface's memory, on condition that the bytes match those
 * of SDL's software renderer. PixelRuns cuts a picture into runs beforehand; Draw clips the copy
 * and walks those runs, skipping, copying or blending each, while DrawBlended hands whole clipped
 * rows to BlendRow. Both first ask Usable, which makes a trial drawing for a pair of formats and
 * keeps the answer in _checked. The vector and single-pixel code in BlendRow must round alike,
 * because a pixel's place in the row decides which of them handles it.
 */
#include "engine/render/SpanCopy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace {

using Pixel = std::uint32_t;

/// One pixel as the software renderer blends it: each channel (the source's alpha counting as
/// full) weighted by alpha and by what is left of it, each product cut to whole units apart.
inline Pixel BlendPixel(Pixel s, Pixel d) {
    const Pixel a = s >> 24;
    // These two exits matter for the result too: the sum below would turn a nonzero channel d into
    // d - 1 at alpha 0, since d * 255 >> 8 loses a unit, and s into s - 1 at alpha 255.
    if (a == 0) return d;
    if (a == 255) return s;
    const Pixel rest = 255 - a;
    // Alpha now goes through the same sum as the colours: a = 128 over an opaque target gives 127
    // + 126 = 253.
    s |= 0xff000000u;
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((s >> shift) & 255) * a >> 8) + (((d >> shift) & 255) * rest >> 8)) << shift;
    return out;
}

/// The same for a texture whose bytes are in the other order: each channel moved towards the
/// source by alpha/256 of the way (rounded down), alpha added to what is left of the target's.
inline Pixel BlendPixelOtherOrder(Pixel s, Pixel d) {
    const Pixel a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Pixel out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int sc = static_cast<int>((s >> shift) & 255), dc = static_cast<int>((d >> shift) & 255);
        // The shift rounds a negative step downwards: s = 50, d = 101, a = 100 gives -5100 >> 8 =
        // -20 and so 81, where a division by 256 would give 82.
        out |= static_cast<Pixel>((dc + (((sc - dc) * static_cast<int>(a)) >> 8)) & 255) << shift;
    }
    return out | (a + ((d >> 24) * (255 - a) >> 8)) << 24;
}

PixelRuns::Kind KindOf(Pixel p) {
    const Pixel a = p >> 24;
    return a == 0 ? PixelRuns::Kind::Clear : a == 255 ? PixelRuns::Kind::Opaque : PixelRuns::Kind::Blend;
}

const Pixel* Row(const SDL_Surface& s, int y) {
    // The pitch counts bytes and may be more than four times the width, so the step is made on
    // bytes before the cast.
    return reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(s.pixels) +
                                          static_cast<long>(y) * s.pitch);
}

Pixel* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<Pixel*>(static_cast<Uint8*>(s.pixels) + static_cast<long>(y) * s.pitch);
}

} // namespace

PixelRuns::PixelRuns(const SDL_Surface& argb) : _width(argb.w), _height(argb.h) {
    _rowStart.reserve(static_cast<size_t>(_height) + 1);
    std::vector<Run> raw;
    for (int y = 0; y < _height; ++y) {
        _rowStart.push_back(static_cast<std::uint32_t>(_runs.size()));
        const Pixel* row = Row(argb, y);
        raw.clear();
        for (int x = 0; x < _width;) {
            const Kind k = KindOf(row[x]);
            int end = x + 1;
            while (end < _width && KindOf(row[end]) == k)
                ++end;
            raw.push_back({x, end - x, k});
            x = end;
        }
        // Short clear or opaque runs go into the blend around them (it handles them too).
        for (Run r : raw) {
            // Only clear and opaque runs are turned into blends. Lengths clear 100, blend 3,
            // opaque 5, blend 3, opaque 50 become clear 100, blend 11, opaque 50.
            if (r.What != Kind::Blend && r.Length < ShortestRun) r.What = Kind::Blend;
            // The size test stops a row's first run from joining the last run of the row above; X
            // counts within one row.
            if (!_runs.empty() && _runs.size() > _rowStart.back() && _runs.back().What == r.What)
                _runs.back().Length += r.Length;
            else
                _runs.push_back(r);
        }
    }
    // One entry more than there are rows, so that RowEnd finds an end for the last row as well.
    _rowStart.push_back(static_cast<std::uint32_t>(_runs.size()));
}

void SpanCopy::BlendRow(Pixel* to, const Pixel* from, int count, Order order) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i full16 = _mm_set1_epi16(255);
    const __m128i low16 = _mm_set1_epi16(255);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const bool other = order == Order::Other;
    // Whole groups of four are done here; i carries on into the loops below, which take the up to
    // three pixels left, or all of them without SSE2.
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, full);
        // Four clear pixels leave the target as it is, so nothing is stored.
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        // Alpha is put into both 16-bit halves of its pixel and then doubled by the unpacking,
        // which gives each of the four channels its own weight.
        const __m128i pairs = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);
        __m128i r;
        if (!other) {
            const __m128i s1 = _mm_or_si128(s, alphaBits);
            const __m128i sLo = _mm_unpacklo_epi8(s1, zero), sHi = _mm_unpackhi_epi8(s1, zero);
            const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
            // The largest product, 255 * 255 = 65025, still fits an unsigned 16-bit lane, so the
            // low half of the multiply is the whole product.
            const __m128i lo =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(full16, aLo)), 8));
            const __m128i hi =
                _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(full16, aHi)), 8));
            r = _mm_packus_epi16(lo, hi);
        } else {
            // d + floor((s - d) * a / 256), kept to its low byte: the product's second byte (in two's
            // complement) added to d.
            const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
            const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
            // The mask drops the carry a negative step leaves above the byte; without it the
            // packing would cap the sum at 255. For s = 50, d = 101, a = 100 the shifted product
            // is 236, and 101 + 236 = 337 is cut to 81.
            const __m128i lo = _mm_and_si128(
                _mm_add_epi16(dLo, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(sLo, dLo), aLo), 8)), low16);
            const __m128i hi = _mm_and_si128(
                _mm_add_epi16(dHi, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(sHi, dHi), aHi), 8)), low16);
            r = _mm_packus_epi16(lo, hi);
            // Alpha: a + da * (255 - a) / 256.
            const __m128i da = _mm_srli_epi32(d, 24);
            const __m128i left = _mm_srli_epi32(_mm_mullo_epi16(da, _mm_sub_epi32(full, alpha)), 8);
            // The alpha byte in r was mixed like a colour, so it is thrown away and replaced.
            r = _mm_or_si128(_mm_andnot_si128(alphaBits, r), _mm_slli_epi32(_mm_add_epi32(left, alpha), 24));
        }
        // Clear pixels get the target back and opaque ones the source, matching the early returns
        // of the single-pixel functions.
        r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
        r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), r);
    }
#endif
    if (order == Order::Other)
        for (; i < count; ++i)
            to[i] = BlendPixelOtherOrder(from[i], to[i]);
    else
        for (; i < count; ++i)
            to[i] = BlendPixel(from[i], to[i]);
}

bool SpanCopy::Usable(Uint32 format, Uint32 textureFormat) {
    // Each pair of formats is tried once; later calls get the remembered answer.
    for (const Checked& c : _checked)
        if (c.Format == format && c.TextureFormat == textureFormat) return c.Same;
    bool same = false;
    // Other pairs are refused without a trial.
    if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) &&
        (textureFormat == SDL_PIXELFORMAT_ARGB8888 || textureFormat == SDL_PIXELFORMAT_ABGR8888)) {
        // Every alpha over assorted colours, drawn by the renderer and by BlendRow.
        constexpr int W = 256, H = 8;
        SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
        SurfacePtr theirs(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format));
        SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format));
        if (picture && theirs && ours) {
            // A fixed seed gives the trial the same pixels each time.
            Pixel seed = 12345;
            auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // The column is the alpha, so each row holds all values from 0 to 255 over
                    // generated colours.
                    const_cast<Pixel*>(Row(*picture, y))[x] = (next() >> 8) | static_cast<Pixel>(x) << 24;
                    // Both targets must start from the same pixels for the comparison to mean
                    // anything.
                    Row(*theirs, y)[x] = Row(*ours, y)[x] = next();
                }
            SurfacePtr source(SDL_ConvertSurfaceFormat(picture.get(), textureFormat, 0));
            RendererPtr renderer(SDL_CreateSoftwareRenderer(theirs.get()));
            TexturePtr texture(renderer && source ? SDL_CreateTextureFromSurface(renderer.get(), source.get())
                                                  : nullptr);
            Uint32 made = 0;
            // The texture's format is chosen by SDL; if it is not the one asked about, the trial
            // proves nothing and the answer stays false.
            if (texture && SDL_QueryTexture(texture.get(), &made, nullptr, nullptr, nullptr) == 0 &&
                made == textureFormat) {
                SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
                // SDL may hold drawing commands back in a batch; the flush makes sure the pixels
                // are in the surface before they are compared.
                SDL_RenderFlush(renderer.get());
                // Odd rows in uneven pieces, so that the pixels past the last group of four are checked too.
                for (int y = 0; y < H; ++y)
                    for (int x = 0, piece = y % 2 ? 7 : W; x < W; x += piece)
                        BlendRow(Row(*ours, y) + x, Row(*picture, y) + x, std::min(piece, W - x),
                                 OrderOf(textureFormat));
                same = true;
                // All four bytes of each pixel are compared, so the top byte has to match even in
                // RGB888, where it is no alpha.
                for (int y = 0; y < H && same; ++y)
                    same = std::memcmp(Row(*theirs, y), Row(*ours, y), sizeof(Pixel) * W) == 0;
            }
        }
    }
    // A trial that could not be set up is remembered as false too, and is not repeated.
    _checked.push_back({format, textureFormat, same});
    return same;
}

bool SpanCopy::Draw(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& picture,
                    const PixelRuns& runs, const SDL_Rect* source, const SDL_Rect& at, Uint32 textureFormat) {
    // The runs must have been cut from this picture as it is now, for only the sizes are compared
    // here.
    if (!Usable(target.format->format, textureFormat) || picture.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        runs.Width() != picture.w || runs.Height() != picture.h)
        return false;
    // The part of the picture asked for that it has, moved on the target as the picture's edge cuts it.
    const SDL_Rect whole{0, 0, picture.w, picture.h};
    SDL_Rect from = source ? *source : whole, part{};
    // True with nothing drawn means the copy is complete; false is kept for copies this class
    // cannot make.
    if (!SDL_IntersectRect(&from, &whole, &part)) return true;
    // Only the corner of `at` counts, not its size. With a source at x = -10, 50 wide, and at.x =
    // 100, the part starts at 0, is 40 wide and lands at 110.
    const SDL_Rect to{at.x + part.x - from.x, at.y + part.y - from.y, part.w, part.h};
    const SDL_Rect frame{0, 0, target.w, target.h};
    SDL_Rect limit{}, shown{};
    if (!SDL_IntersectRect(&clip, &frame, &limit) || !SDL_IntersectRect(&to, &limit, &shown)) return true;
    const int shiftX = part.x - to.x, shiftY = part.y - to.y; // target → picture
    // The visible columns in the picture's own terms, so that they compare directly with Run::X.
    const int first = shown.x + shiftX, last = shown.x + shown.w + shiftX;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        const int py = y + shiftY;
        const Pixel* in = Row(picture, py);
        Pixel* out = Row(target, y);
        for (const PixelRuns::Run* r = runs.RowBegin(py); r != runs.RowEnd(py); ++r) {
            const int x0 = std::max(r->X, first), x1 = std::min(r->X + r->Length, last);
            if (x0 >= x1 || r->What == PixelRuns::Kind::Clear) continue;
            // Copying equals blending here: at alpha 255 both orders return the source pixel
            // unchanged.
            if (r->What == PixelRuns::Kind::Opaque)
                std::memcpy(out + x0 - shiftX, in + x0, sizeof(Pixel) * static_cast<size_t>(x1 - x0));
            else
                BlendRow(out + x0 - shiftX, in + x0, x1 - x0, OrderOf(textureFormat));
        }
    }
    return true;
}

bool SpanCopy::DrawBlended(SDL_Surface& target, const SDL_Rect& clip, const Pixel* picture, int width,
                           int height, int pitch, const SDL_Rect& at, Uint32 textureFormat) {
    if (!Usable(target.format->format, textureFormat)) return false;
    const SDL_Rect to{at.x, at.y, width, height}, frame{0, 0, target.w, target.h};
    SDL_Rect limit{}, shown{};
    if (!SDL_IntersectRect(&clip, &frame, &limit) || !SDL_IntersectRect(&to, &limit, &shown)) return true;
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        // The picture's first row lies at at.y. Clipping keeps y and shown.x from falling before
        // the corner of `at`, so neither offset is negative.
        const Pixel* in = reinterpret_cast<const Pixel*>(reinterpret_cast<const Uint8*>(picture) +
                                                         static_cast<long>(y - at.y) * pitch);
        BlendRow(Row(target, y) + shown.x, in + (shown.x - at.x), shown.w, OrderOf(textureFormat));
    }
    return true;
}

} // namespace Engine

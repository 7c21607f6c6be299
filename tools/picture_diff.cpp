// Compares two pictures pixel by pixel: how many pixels differ, by how much at most, and where.
//   picture_diff BEFORE.png AFTER.png [DIFF.png]
// DIFF.png shows the after picture dimmed, with every differing pixel in red (brighter: larger).
// Exit code: 0 the same, 1 they differ, 2 a picture could not be read.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Both pictures become surfaces of one 32-bit format, so the same x and y give comparable pixel
// values in each. Load returns an owned surface or null, and main turns away null and unequal
// sizes before At reads a pixel. A single pass then gathers the counts, the largest difference and
// the bounds while painting the diff picture.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface Load(const char* path) {
    Surface raw(IMG_Load(path));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The pitch is in bytes and may include padding, hence the division by 4 to step in whole pixels.
// Nothing checks x and y here; the caller keeps them inside the picture.
Uint32 At(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
}

int Channel(Uint32 p, int shift) {
    return static_cast<int>((p >> shift) & 0xff);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_diff BEFORE.png AFTER.png [DIFF.png]\n");
        return 2;
    }
    Surface a = Load(argv[1]), b = Load(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "picture_diff: cannot read %s\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    if (a->w != b->w || a->h != b->h) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    Surface diff(SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ARGB8888));
    long differing = 0, overOne = 0, overEight = 0, overThirtyTwo = 0;
    // The bounds start inside out, so the first differing pixel sets all four.
    int largest = 0, left = a->w, top = a->h, right = -1, bottom = -1;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint32 p = At(*a, x, y), q = At(*b, x, y);
            int d = 0;
            // Blue, green and red are compared; alpha, at shift 24, is not, so pixels that differ
            // just in transparency count as the same.
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs(Channel(p, shift) - Channel(q, shift)));
            // Shifting by 2 quarters each channel, and the mask drops the bits that slide in from
            // the channel above: 0xff becomes 0x3f.
            Uint32 out = 0xff000000u | ((q >> 2) & 0x3f3f3fu);
            if (d > 0) {
                ++differing;
                if (d > 1) ++overOne;
                if (d > 8) ++overEight;
                if (d > 32) ++overThirtyTwo;
                largest = std::max(largest, d);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                // A difference of 1 gives red 100, so even the smallest one shows; from 40 up the
                // value stays at 255.
                out = 0xff000000u | static_cast<Uint32>(std::min(255, 96 + d * 4)) << 16;
            }
            static_cast<Uint32*>(diff->pixels)[y * (diff->pitch / 4) + x] = out;
        }
    if (argc > 3) IMG_SavePNG(diff.get(), argv[3]);
    if (differing == 0) {
        std::printf("same: %dx%d\n", a->w, a->h);
        return 0;
    }
    std::printf("differ: %ld pixels (by more than 1: %ld, 8: %ld, 32: %ld), largest channel difference %d, "
                "within x %d..%d y %d..%d\n",
                differing, overOne, overEight, overThirtyTwo, largest, left, right, top, bottom);
    return 1;
}

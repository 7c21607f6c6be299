// Draws an SVG picture as a square PNG of the given size: svg_png IN.svg SIZE OUT.png
// (the build makes the game's icon sizes with it).
#include "engine/render/PngFile.h"
#include "engine/render/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_png IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "svg_png: SIZE must be 1 to 4096, not '%s'\n", argv[2]);
        return 2;
    }
    Engine::SurfacePtr picture = Engine::LoadImageSurface(argv[1], size, size);
    if (!picture) {
        std::fprintf(stderr, "svg_png: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    if (!Engine::WritePng(*picture, argv[3], error)) {
        std::fprintf(stderr, "svg_png: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

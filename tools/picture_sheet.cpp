// Draws shipped pictures side by side on one PNG, on the pitch green, to look at them together.
// Usage: picture_sheet OUT.png CELL_SIZE PICTURE... (resource paths such as Tovos/tovo_flag_Brazil)
#include "engine/render/Sdl.h"
#include "engine/render/TextureCache.h"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Each picture gets a square cell in a grid of up to eight columns, filled row by row in argument
// order. It is loaded, scaled to fit the cell, centred there and blended onto the green sheet,
// which is written once at the end. A picture that fails to load leaves its cell empty, and the
// sheet is still saved.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: picture_sheet OUT.png CELL_SIZE PICTURE...\n");
        return 2;
    }
    const int cell = std::stoi(argv[2]), pad = cell / 8;
    std::vector<std::string> pictures(argv + 3, argv + argc);
    // The argument check guarantees at least one picture, so columns is not zero. Nine pictures
    // give 8 columns and (9 + 7) / 8 = 2 rows.
    const int columns = std::min<int>(8, static_cast<int>(pictures.size()));
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    Engine::SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(
        0, columns * (cell + pad) + pad, rows * (cell + pad) + pad, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 0x0c, 0x3a, 0x26));
    int failed = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::filesystem::path file = Engine::ResolveImagePath(pictures[i]);
        Engine::SurfacePtr picture = Engine::LoadImageSurface(file, cell, cell);
        if (!picture) {
            std::fprintf(stderr, "cannot draw %s\n", pictures[i].c_str());
            ++failed;
            continue;
        }
        // Keep the picture's shape inside the square cell.
        double scale =
            std::min(static_cast<double>(cell) / picture->w, static_cast<double>(cell) / picture->h);
        // A 200x100 picture in a cell of 80 has scale 0.4 and becomes 80x40, with 20 pixels left
        // free above and below.
        int w = static_cast<int>(picture->w * scale), h = static_cast<int>(picture->h * scale);
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        SDL_Rect dst{pad + col * (cell + pad) + (cell - w) / 2, pad + row * (cell + pad) + (cell - h) / 2, w,
                     h};
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(picture.get(), nullptr, sheet.get(), &dst);
    }
    if (IMG_SavePNG(sheet.get(), argv[1]) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // One missing picture is enough for exit code 1, even though the sheet was written.
    return failed ? 1 : 0;
}

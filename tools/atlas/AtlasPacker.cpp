/*
 * Loads pictures, lays them out in rows on one transparent surface and saves that as a PNG with a
 * JSON index beside it. The result of each step feeds the next: pictures, then the packed atlas,
 * then the files. Layout runs in order of height, but the rectangles are stored by input position,
 * so the index keeps the caller's order. Failures are reported by exceptions.
 */
#include "tools/atlas/AtlasPacker.h"

#include "engine/render/PngFile.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <set>
#include <stdexcept>

namespace Zolt::Tools::Atlas {

std::vector<AtlasPicture> ReadPictures(const std::vector<std::filesystem::path>& files) {
    std::vector<AtlasPicture> pictures;
    for (const auto& file : files) {
        Engine::SurfacePtr surface = Engine::LoadImageSurface(file, 0, 0);
        if (!surface)
            throw std::runtime_error("cannot read the picture " + file.string() + ": " + SDL_GetError());
        // Only the last extension is cut: "star.big.png" becomes "star.big". Files of one name
        // from different folders clash later, in PackAtlas.
        pictures.push_back({file.stem().string(), std::move(surface)});
    }
    return pictures;
}

PackedAtlas PackAtlas(std::vector<AtlasPicture> pictures, int padding, int maxWidth) {
    if (pictures.empty()) throw std::invalid_argument("an atlas needs at least one picture");
    padding = std::max(0, padding);
    std::set<std::string> names;
    long area = 0;
    int widest = 0;
    for (AtlasPicture& p : pictures) {
        if (!p.Pixels || p.Pixels->w <= 0 || p.Pixels->h <= 0)
            throw std::invalid_argument("the picture " + p.Name + " is empty");
        if (!names.insert(p.Name).second)
            throw std::invalid_argument("two pictures are named " + p.Name + "; sprites are found by name");
        // Padding counts on both sides: with 2 and 2048, the widest picture allowed is 2044. This
        // also keeps widest within maxWidth, which the clamp below requires.
        if (p.Pixels->w + 2 * padding > maxWidth)
            throw std::invalid_argument("the picture " + p.Name + " is wider than the atlas (" +
                                        std::to_string(maxWidth) + " pixels)");
        p.Pixels.reset(SDL_ConvertSurfaceFormat(p.Pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!p.Pixels) throw std::runtime_error(std::string("cannot convert a picture: ") + SDL_GetError());
        area += long(p.Pixels->w + 2 * padding) * (p.Pixels->h + 2 * padding);
        widest = std::max(widest, p.Pixels->w + 2 * padding);
    }
    // Roughly square: the smallest power of two that holds the pictures' area in one side.
    int width = 1;
    // An area of 5000 gives 128, since 64 * 64 is only 4096.
    while (width < maxWidth && long(width) * width < area)
        width *= 2;
    // Doubling can overshoot a limit that is no power of two, and a long flat picture can be wider
    // than the square's side; both are corrected here.
    width = std::clamp(width, widest, maxWidth);

    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, so the pictures stay in place. Equal heights keep their input order, which
    // makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a].Pixels->h > pictures[b].Pixels->h; });
    std::vector<Engine::PixelRect> rects(pictures.size());
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order) {
        int w = pictures[i].Pixels->w + 2 * padding, h = pictures[i].Pixels->h + 2 * padding;
        // With width 64 and x at 40, a cell 30 wide starts a new row. A cell always fits an empty
        // row, because width is at least widest.
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // The rectangle leaves out the padding, so neighbours lie twice the padding apart.
        rects[i] = {x + padding, y + padding, pictures[i].Pixels->w, pictures[i].Pixels->h};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    int height = y + rowHeight;

    PackedAtlas atlas;
    atlas.Picture.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!atlas.Picture)
        throw std::runtime_error(std::string("cannot make the atlas picture: ") + SDL_GetError());
    SDL_FillRect(atlas.Picture.get(), nullptr, 0); // transparent
    atlas.Index.Width = width;
    atlas.Index.Height = height;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SDL_Surface* from = pictures[i].Pixels.get();
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE); // copy alpha as it is
        // A separate rectangle, because SDL writes the clipped area back into it.
        SDL_Rect to{rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height};
        if (SDL_BlitSurface(from, nullptr, atlas.Picture.get(), &to) != 0)
            throw std::runtime_error(std::string("cannot copy a picture: ") + SDL_GetError());
        atlas.Index.Sprites.push_back({pictures[i].Name, "", rects[i]});
    }
    return atlas;
}

std::filesystem::path WriteAtlas(PackedAtlas& atlas, const std::filesystem::path& pngFile) {
    std::string error;
    if (!atlas.Picture || !Engine::WritePng(*atlas.Picture, pngFile, error)) throw std::runtime_error(error);
    // Only the file name is stored, so the PNG and its index must stay in one folder.
    atlas.Index.Texture = pngFile.filename().string();
    std::filesystem::path indexFile = pngFile;
    indexFile.replace_extension(".json");
    std::ofstream out(indexFile, std::ios::binary | std::ios::trunc);
    out << Engine::WriteSpriteAtlasIndex(atlas.Index);
    // Closing flushes the buffer, so a late write error still shows in the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + indexFile.string());
    return indexFile;
}

} // namespace Zolt::Tools::Atlas

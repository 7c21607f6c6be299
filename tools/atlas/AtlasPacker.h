#pragma once

#include "engine/render/Sdl.h"
#include "engine/render/SpriteAtlasIndex.h"

#include <filesystem>
#include <string>
#include <vector>

/// Makes atlases: separate pictures packed into one PNG with a JSON index of their rectangles
/// (the format of engine/render/SpriteAtlasIndex.h).
namespace Zolt::Tools::Atlas {

struct AtlasPicture {
    std::string Name;
    Engine::SurfacePtr Pixels;
};

struct PackedAtlas {
    Engine::SurfacePtr Picture; // ARGB8888, transparent between the pictures
    /// The pictures' rectangles, in the order they were given; Texture is set when written.
    Engine::SpriteAtlasIndex Index;
};

/// Reads picture files (PNG, SVG at its own size, whatever SDL_image reads), each named after its
/// file name without extension. Throws std::runtime_error naming a file that cannot be read.
std::vector<AtlasPicture> ReadPictures(const std::vector<std::filesystem::path>& files);
/// Packs the pictures in rows, tallest first, `padding` transparent pixels round each, in a picture
/// at most `maxWidth` wide. Throws std::invalid_argument for no pictures, an empty one, two with
/// one name, or a picture wider than `maxWidth`.
PackedAtlas PackAtlas(std::vector<AtlasPicture> pictures, int padding = 2, int maxWidth = 2048);
/// Writes the picture to `pngFile` and the index next to it (same name, ".json"); returns the
/// index's path. Throws std::runtime_error when a file cannot be written.
std::filesystem::path WriteAtlas(PackedAtlas& atlas, const std::filesystem::path& pngFile);

} // namespace Zolt::Tools::Atlas

#pragma once

#include "engine/render/Sprite.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

/// An atlas is one PNG picture and a JSON index of named rectangles in it, next to each other:
///   {"texture": "Menu.png", "width": 256, "height": 128,
///    "sprites": [{"name": "ball", "x": 0, "y": 0, "width": 32, "height": 32}, ...]}
/// Rectangles are pixels of the picture, origin top left; "texture" is relative to the index file.
struct SpriteAtlasIndex {
    std::string Texture;
    int Width = 0;
    int Height = 0;
    /// In the index's order; TexturePath is left empty.
    std::vector<Sprite> Sprites;
};

/// A malformed or unreadable index, with what is wrong and where.
class SpriteAtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The index as JSON text.
std::string WriteSpriteAtlasIndex(const SpriteAtlasIndex& index);
/// Reads an index; throws SpriteAtlasError when a field is missing or of the wrong kind, or a
/// rectangle is empty or reaches outside the picture. `source` names the text in the message.
SpriteAtlasIndex ParseSpriteAtlasIndex(const std::string& json, const std::string& source);
/// Reads the index file and returns its sprites with TexturePath set to the picture next to it.
/// A relative `indexFile` is taken under the assets folder.
std::vector<Sprite> LoadSpriteAtlas(const std::filesystem::path& indexFile);

} // namespace Engine

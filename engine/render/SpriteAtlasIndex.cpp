/*
 * Turns a sprite atlas index into JSON text and back, and loads one from disk as a list of
 * sprites. LoadSpriteAtlas reads the file, ParseSpriteAtlasIndex checks it field by field through
 * Whole and Text, and the sprites then get the path of their picture. The parser throws at the
 * first failed check, so a caller gets a complete index or none. Field names must stay the same in
 * the writer and the parser.
 */
#include "engine/render/SpriteAtlasIndex.h"

#include "engine/Application.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Engine {

using nlohmann::json;

std::string WriteSpriteAtlasIndex(const SpriteAtlasIndex& index) {
    json sprites = json::array();
    // TexturePath is left out, because loading derives it again from the index's own texture
    // field.
    for (const Sprite& s : index.Sprites)
        sprites.push_back({{"name", s.Name},
                           {"x", s.Rect.X},
                           {"y", s.Rect.Y},
                           {"width", s.Rect.Width},
                           {"height", s.Rect.Height}});
    json out{
        {"texture", index.Texture}, {"width", index.Width}, {"height", index.Height}, {"sprites", sprites}};
    return out.dump(2) + "\n";
}

namespace {

int Whole(const json& object, const char* field, const std::string& where) {
    auto it = object.find(field);
    // A missing field fails like a wrong type, and so does a number written with a fraction, such
    // as 2.0.
    if (it == object.end() || !it->is_number_integer())
        throw SpriteAtlasError(where + ": \"" + field + "\" must be a whole number");
    return it->get<int>();
}

std::string Text(const json& object, const char* field, const std::string& where) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        throw SpriteAtlasError(where + ": \"" + field + "\" must be a text");
    return it->get<std::string>();
}

} // namespace

SpriteAtlasIndex ParseSpriteAtlasIndex(const std::string& text, const std::string& source) {
    // With exceptions turned off, malformed text comes back as a discarded value, reported below
    // with the source's name.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw SpriteAtlasError(source + ": not a JSON object");
    SpriteAtlasIndex index;
    index.Texture = Text(root, "texture", source);
    index.Width = Whole(root, "width", source);
    index.Height = Whole(root, "height", source);
    auto sprites = root.find("sprites");
    if (sprites == root.end() || !sprites->is_array())
        throw SpriteAtlasError(source + ": \"sprites\" must be a list");
    for (size_t i = 0; i < sprites->size(); ++i) {
        const json& entry = (*sprites)[i];
        // Errors name the sprite by its position, counted from 0, until its name has been read.
        std::string where = source + ": sprite " + std::to_string(i);
        if (!entry.is_object()) throw SpriteAtlasError(where + " is not an object");
        Sprite s;
        s.Name = Text(entry, "name", where);
        where = source + ": sprite \"" + s.Name + "\"";
        s.Rect = {Whole(entry, "x", where), Whole(entry, "y", where), Whole(entry, "width", where),
                  Whole(entry, "height", where)};
        const PixelRect& r = s.Rect;
        if (r.Width <= 0 || r.Height <= 0) throw SpriteAtlasError(where + " is empty");
        // Subtracting the sprite's size avoids the sum X + Width, which could overflow. In a
        // picture 64 wide, a sprite 16 wide may start at 48 at most.
        if (r.X < 0 || r.Y < 0 || r.X > index.Width - r.Width || r.Y > index.Height - r.Height)
            throw SpriteAtlasError(where + " reaches outside the " + std::to_string(index.Width) + " x " +
                                   std::to_string(index.Height) + " picture");
        index.Sprites.push_back(std::move(s));
    }
    return index;
}

std::vector<Sprite> LoadSpriteAtlas(const std::filesystem::path& indexFile) {
    std::filesystem::path file = indexFile.is_relative() ? Application::AssetsPath() / indexFile : indexFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SpriteAtlasError("cannot read the atlas index " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    SpriteAtlasIndex index = ParseSpriteAtlasIndex(text.str(), file.string());
    // The texture is looked up beside the index file; an absolute path replaces that folder.
    std::string picture = (file.parent_path() / index.Texture).string();
    for (Sprite& s : index.Sprites)
        s.TexturePath = picture;
    // A member of a local object is not moved on return by itself; without std::move the list
    // would be copied.
    return std::move(index.Sprites);
}

} // namespace Engine

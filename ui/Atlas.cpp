/*
 * Finds sprites by a linear scan and hands out pointers into the list itself, so a successful Load
 * leaves earlier pointers dangling.
 */
#include "ui/Atlas.h"

#include "engine/render/SpriteAtlasIndex.h"

namespace Quarnix::UI::Atlas {

const Engine::Sprite* Atlas::GetSpriteByName(const std::string& spriteName) const {
    for (const Engine::Sprite& sprite : SpriteList)
        if (sprite.Name == spriteName) return &sprite;
    return nullptr;
}

void Atlas::Load(const std::filesystem::path& indexFile) {
    SpriteList = Engine::LoadSpriteAtlas(indexFile);
}

} // namespace Quarnix::UI::Atlas

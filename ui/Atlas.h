#pragma once

#include "core/QxComponent.h"

#include "engine/render/Sprite.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Quarnix::UI::Atlas {

/// A collection of named pictures, usually the sprites of one atlas file (a PNG and its JSON index,
/// made by tools/atlas from separate pictures).
class Atlas : public QxComponent {
public:
    std::vector<Engine::Sprite> SpriteList;

    /// The first sprite with exactly that name, or nullptr.
    const Engine::Sprite* GetSpriteByName(const std::string& spriteName) const;
    /// Replaces the sprites by those of an atlas index file (relative: under the assets folder);
    /// throws Engine::SpriteAtlasError, with the file and what is wrong, and then keeps the old ones.
    void Load(const std::filesystem::path& indexFile);
};

} // namespace Quarnix::UI::Atlas

/*
 * Looks a sprite up by name in the assigned atlas and puts it into the image widget on the same
 * object.
 */
#include "ui/ExtendedImage.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/GameObject.h"
#include "engine/render/Image.h"

namespace Quarnix::UI::Atlas {

Engine::Image* ExtendedImage::Image() {
    if (!_image) _image = GetGameObject().GetComponent<Engine::Image>();
    return _image.Get();
}

void ExtendedImage::SetSprite(const std::string& name) {
    AtlasType* atlas = _atlas.Get();
    const Engine::Sprite* sprite = atlas ? atlas->GetSpriteByName(name) : nullptr;
    // Covers a missing atlas as well as an unknown name. It only warns and goes on, so the null
    // sprite still replaces the previous picture.
    if (!sprite)
        Core::MonoLog::LogWarning(Core::MonoLogChannel::UI,
                                  "Sprite name " + name + " not found in atlas " +
                                      (atlas ? atlas->GetGameObject().Name() : std::string("(none)")));
    Engine::Image* image = Image();
    if (!image) return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

} // namespace Quarnix::UI::Atlas

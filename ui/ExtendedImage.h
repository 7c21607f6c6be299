#pragma once

#include "core/QxComponent.h"
#include "ui/Atlas.h"

#include "engine/Ref.h"

#include <string>

namespace Engine {
class Image;
}

namespace Quarnix::UI::Atlas {

/// Shows one sprite of an atlas, picked by name, in the image widget on the same object.
class ExtendedImage : public QxComponent {
public:
    using AtlasType = Quarnix::UI::Atlas::Atlas;

    Engine::Ref<AtlasType> _atlas;

    AtlasType* Atlas() const { return _atlas.Get(); }
    void Atlas(AtlasType* atlas) { _atlas = atlas; }
    /// The image widget on the same object (looked up once and kept).
    Engine::Image* Image();
    /// Shows the atlas's sprite of that name. An unknown name is warned about on the UI channel and
    /// leaves the image empty: no picture, and the image switched off so that nothing is drawn.
    void SetSprite(const std::string& name);

private:
    Engine::Ref<Engine::Image> _image;
};

} // namespace Quarnix::UI::Atlas

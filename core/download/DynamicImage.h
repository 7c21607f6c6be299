#pragma once

#include "core/download/DynamicFile.h"

#include "engine/render/Sdl.h"

#include <cstdint>
#include <vector>

namespace Quarnix::Core {

/// A downloaded picture. GIF pictures are not supported: their answer decodes to no usable image.
class DynamicImage : public DynamicFile {
public:
    bool IsSupported = false;
    /// The decoded picture, empty when the answer was no picture.
    Engine::SurfacePtr Texture;

    void Load(const Engine::WebRequest& response) override;

    /// Whether bytes that decode to a picture may be used: not when they begin with "GIF".
    static bool IsSupportedPicture(const std::vector<std::uint8_t>& bytes);
};

} // namespace Quarnix::Core

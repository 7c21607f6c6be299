/*
 * Decodes a fetched answer into a surface and marks whether it may be used. `Load` drops the
 * earlier picture first, so a failed decode leaves `Texture` empty.
 */
#include "core/download/DynamicImage.h"

#include "engine/WebRequest.h"

#include <SDL2/SDL_image.h>

namespace Quarnix::Core {

bool DynamicImage::IsSupportedPicture(const std::vector<std::uint8_t>& bytes) {
    return !(bytes.size() >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F');
}

void DynamicImage::Load(const Engine::WebRequest& response) {
    const std::vector<std::uint8_t>& bytes = response.Bytes();
    Texture.reset();
    if (!bytes.empty()) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close the stream, even when decoding fails.
        if (stream) Texture.reset(IMG_Load_RW(stream, 1));
    }
    IsSupported = Texture != nullptr && IsSupportedPicture(bytes);
}

} // namespace Quarnix::Core

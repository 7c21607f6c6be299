#pragma once

#include "engine/render/Sdl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A picture held in memory (32-bit ARGB, no mipmaps), made from downloaded or read bytes rather
/// than from a file of the assets. An `Image` whose `Texture` is set draws it.
class Texture2D {
public:
    /// A transparent texture of `width` × `height` pixels (each at least 1).
    Texture2D(int width, int height);

    /// Decodes PNG or JPEG (or whatever SDL_image reads) `bytes` into this texture, scaled to its
    /// size. False (and the pixels unchanged) when the bytes are no picture.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    /// A texture of the picture's own size; nullptr when the bytes are no picture.
    static std::shared_ptr<Texture2D> FromBytes(const std::vector<std::uint8_t>& bytes);

    int Width() const { return _pixels->w; }
    int Height() const { return _pixels->h; }
    const SDL_Surface& Pixels() const { return *_pixels; }
    /// The ARGB value of one pixel (0 outside the texture).
    std::uint32_t PixelAt(int x, int y) const;
    /// Names this texture's pixels in the renderer's cache; changes whenever they change.
    const std::string& CacheKey() const { return _key; }

private:
    explicit Texture2D(SurfacePtr pixels);
    void NewKey();

    SurfacePtr _pixels;
    std::string _key;
};

} // namespace Engine

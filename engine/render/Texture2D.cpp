/*
 * Keeps a picture as an ARGB surface in memory, decoded from bytes or created blank. Decode brings
 * input into that one format, which PixelAt relies on. Each new set of pixels gets a new key, so a
 * renderer caching by key does not show the old picture.
 */
#include "engine/render/Texture2D.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Engine {

namespace {

SurfacePtr MakeArgb(int width, int height) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    // Failing to allocate throws, while undecodable bytes only give nullptr from Decode.
    if (!s) throw std::runtime_error(std::string("Cannot make a texture: ") + SDL_GetError());
    SDL_FillRect(s.get(), nullptr, 0);
    return s;
}

SurfacePtr Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // The 1 hands the stream over to SDL_image, which closes it even when decoding fails.
    SurfacePtr decoded(IMG_Load_RW(rw, 1));
    if (!decoded) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

} // namespace

Texture2D::Texture2D(int width, int height) : _pixels(MakeArgb(width, height)) {
    NewKey();
}

Texture2D::Texture2D(SurfacePtr pixels) : _pixels(std::move(pixels)) {
    NewKey();
}

void Texture2D::NewKey() {
    static std::atomic<unsigned long> serial{0}; // only ever counts up, so keys never repeat
    _key = "texture2d:" + std::to_string(++serial);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes) {
    SurfacePtr picture = Decode(bytes);
    if (!picture) return false;
    // Drawing into a fresh surface leaves the current pixels and key untouched if a blit fails.
    SurfacePtr target = MakeArgb(_pixels->w, _pixels->h);
    // Copies colour and alpha as they are; blending onto the empty target would darken
    // half-transparent pixels.
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    if (picture->w == target->w && picture->h == target->h) {
        if (SDL_BlitSurface(picture.get(), nullptr, target.get(), nullptr) != 0) return false;
    } else if (SDL_BlitScaled(picture.get(), nullptr, target.get(), nullptr) != 0) {
        return false;
    }
    _pixels = std::move(target);
    NewKey();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(const std::vector<std::uint8_t>& bytes) {
    SurfacePtr picture = Decode(bytes);
    if (!picture) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Texture2D>(new Texture2D(std::move(picture)));
}

std::uint32_t Texture2D::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _pixels->w || y >= _pixels->h) return 0;
    // Rows are pitch bytes apart, which may be more than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(_pixels->pixels) + y * _pixels->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

} // namespace Engine

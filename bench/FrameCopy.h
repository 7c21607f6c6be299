// The baseline of the frame benchmarks: the very picture that the measured case draws, copied to
// the renderer as one full-screen opaque texture (what a frame can cost at the least).
#pragma once

#include "engine/render/Display.h"
#include "engine/render/Sdl.h"

namespace Bench {

class FrameCopy {
public:
    /// Takes the display's current frame (draw it first).
    explicit FrameCopy(Engine::Display& display) : _renderer(display.Renderer()) {
        Engine::SurfacePtr frame = display.Backend()->ReadFrame();
        if (frame) _texture.reset(SDL_CreateTextureFromSurface(_renderer, frame.get()));
        if (_texture) SDL_SetTextureBlendMode(_texture.get(), SDL_BLENDMODE_NONE);
    }
    bool Ready() const { return _texture != nullptr; }
    /// One frame: the picture copied over the whole target.
    void Draw() {
        SDL_RenderCopy(_renderer, _texture.get(), nullptr, nullptr);
        SDL_RenderFlush(_renderer);
    }

private:
    SDL_Renderer* _renderer;
    Engine::TexturePtr _texture;
};

} // namespace Bench

#pragma once

#include "engine/render/DisplayBackend.h"

#include <string>

namespace Engine {

/// SDL's software renderer drawing onto an offscreen surface; needs no video or sound device.
class HeadlessBackend : public DisplayBackend {
public:
    /// Throws std::runtime_error when SDL cannot make the surface or renderer.
    HeadlessBackend(int width, int height);
    ~HeadlessBackend() override;

    SDL_Renderer* Renderer() const override { return _renderer.get(); }
    SDL_Window* Window() const override { return nullptr; }
    int Width() const override { return _surface->w; }
    int Height() const override { return _surface->h; }
    /// SDL's own event queue, when it runs (the game-controller interface or sound started it):
    /// the events a device or SDL_PushEvent put there.
    void Poll(std::vector<SDL_Event>& out) override;
    void Present() override;
    SurfacePtr ReadFrame() override;
    void Resize(int width, int height) override;
    void ToggleFullscreen() override {}
    unsigned Generation() const override { return _generation; }
    bool KeepsPicture() const override { return true; }
    SDL_Surface* SoftwareSurface() override { return _surface.get(); }

private:
    void Make(int width, int height);

    SurfacePtr _surface;
    RendererPtr _renderer;
    unsigned _generation = 0;
};

} // namespace Engine

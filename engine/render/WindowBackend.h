#pragma once

#include "engine/render/DisplayBackend.h"

#include <string>

namespace Engine {

/// A resizable SDL window with a hardware renderer where one is available.
class WindowBackend : public DisplayBackend {
public:
    /// Throws std::runtime_error when there is no display or no renderer.
    WindowBackend(const std::string& title, int width, int height, bool vsync);
    ~WindowBackend() override;

    SDL_Renderer* Renderer() const override { return _renderer.get(); }
    SDL_Window* Window() const override { return _window.get(); }
    int Width() const override;
    int Height() const override;
    void Poll(std::vector<SDL_Event>& out) override;
    void Present() override { SDL_RenderPresent(_renderer.get()); }
    SurfacePtr ReadFrame() override;
    void Resize(int width, int height) override { SDL_SetWindowSize(_window.get(), width, height); }
    /// Full screen over the window's display and back to the window's last place and size.
    void ToggleFullscreen() override;
    /// The software renderer draws into the window's own picture, which stays between frames.
    bool KeepsPicture() const override { return _software; }
    SDL_Surface* SoftwareSurface() override;
    bool IsFullscreen() const { return _fullscreen; }

private:
    WindowPtr _window;
    RendererPtr _renderer;
    bool _fullscreen = false;
    bool _software = false;
    SDL_Rect _windowed{};
};

} // namespace Engine

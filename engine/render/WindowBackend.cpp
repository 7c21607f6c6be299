#include "engine/render/WindowBackend.h"

#include "engine/LogStream.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Engine {

namespace {
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

/// Whether the machine has a graphics device (a DRM node).
bool HasGraphicsDevice() {
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
}
} // namespace

WindowBackend::WindowBackend(const std::string& title, int width, int height, bool vsync) {
    // Without a chosen driver SDL would fall back to drawing nowhere; say so instead.
    const bool driverChosen = EnvSet("SDL_VIDEODRIVER");
    if (!driverChosen && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        throw std::runtime_error("no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no display available (") + SDL_GetError() + ")");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display available");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE));
    if (!_window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window (" + error + ")");
    }
    // Without a graphics device SDL's default OpenGL renderer runs on a software rasteriser, which
    // costs more memory and more time a frame than SDL's own software renderer; there the software
    // renderer is used, unless a driver was named (SDL_RENDER_DRIVER).
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((named && *named) || HasGraphicsDevice()) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, flags));
    }
    if (!_renderer) {
        // The software renderer's picture reaches the window as it is, not through an OpenGL
        // texture, which would bring the software rasteriser back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!_renderer) {
        std::string error = SDL_GetError();
        _window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer (" + error + ")");
    }
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (info.name) LogStream::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
    }
}

WindowBackend::~WindowBackend() {
    SDL_StopTextInput();
    _renderer.reset();
    _window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowBackend::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &w, &h);
    return w;
}

int WindowBackend::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &w, &h);
    return h;
}

void WindowBackend::Poll(std::vector<SDL_Event>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        out.push_back(e);
}

SDL_Surface* WindowBackend::SoftwareSurface() {
    // The software renderer draws on the window's own surface (made again after a resize).
    return _software && _window ? SDL_GetWindowSurface(_window.get()) : nullptr;
}

SurfacePtr WindowBackend::ReadFrame() {
    SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!frame) return nullptr;
    if (SDL_RenderReadPixels(_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels,
                             frame->pitch) != 0)
        return nullptr;
    return frame;
}

void WindowBackend::ToggleFullscreen() {
    // Full screen is a borderless window over the whole display rather than the platform's
    // full-screen state: that state is carried out by the window manager, and where it is not
    // (or only in part) the drawable keeps its old size while SDL reports the new one, so the
    // picture came out zoomed and cropped. A plain move and resize always takes effect.
    SDL_Window* window = _window.get();
    if (_fullscreen) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(window, _windowed.x, _windowed.y);
        _fullscreen = false;
        return;
    }
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
    SDL_GetWindowPosition(window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(window, &_windowed.w, &_windowed.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
    _fullscreen = true;
}

} // namespace Engine

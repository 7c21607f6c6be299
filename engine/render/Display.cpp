/*
 * Runs both ends of a frame over a shared backend. OnInput builds the frame's event list, with
 * injected events after the platform's, and reacts to quit, full-screen and background events.
 * OnEndFrame presents what was drawn unless the backend was told that nothing changed. Screenshots
 * of a window come from a copy taken before the present, if that was asked for; offscreen they are
 * read straight from the backend.
 */
#include "engine/render/Display.h"

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/PngFile.h"
#include "engine/render/WindowBackend.h"

#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace Engine {

Display::Display(std::shared_ptr<DisplayBackend> backend) : _backend(std::move(backend)) {}

Display::~Display() = default;

std::unique_ptr<Display> Display::Create(const DisplayOptions& options, std::string& error) {
    try {
        std::shared_ptr<DisplayBackend> backend;
        if (options.Headless)
            backend = std::make_shared<HeadlessBackend>(options.Width, options.Height);
        else
            backend = std::make_shared<WindowBackend>(options.Title.empty() ? Application::ProductName()
                                                                            : options.Title,
                                                      options.Width, options.Height, options.VSync);
        return std::make_unique<Display>(std::move(backend));
    } catch (const std::exception& e) {
        error = e.what();
        if (!options.Headless) error += "; run with --headless to play without a window";
        return nullptr;
    }
}

Display* Display::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetSystem<Display>() : nullptr;
}

void Display::OnInput() {
    _events.clear();
    _backend->Poll(_events);
    _events.insert(_events.end(), _injected.begin(), _injected.end());
    // Emptied before the loop, so an event is delivered once, and one injected by a component
    // during the pause call below waits for the next frame.
    _injected.clear();
    for (const SDL_Event& e : _events) {
        if (e.type == SDL_QUIT) Application::Quit();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            _backend->ToggleFullscreen();
        // Being minimised or hidden sends the application to the background; the components hear
        // of it once each way. A window that only lost the focus is still on the screen and
        // playable (another window in front, a second game beside it): it stays in the foreground.
        std::optional<bool> background;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                background = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                background = false;
        }
        if (e.type == SDL_APP_WILLENTERBACKGROUND) background = true;
        if (e.type == SDL_APP_DIDENTERFOREGROUND) background = false;
        // An empty value means the event says nothing about visibility. Comparing with the stored
        // state folds pairs together: minimised followed by hidden runs the pause once, with true.
        if (background && *background != _inBackground) {
            _inBackground = *background;
            World::Current().RunApplicationPause(_inBackground);
        }
    }
}

void Display::OnEndFrame() {
    bool unchanged = _backend->FrameUnchanged();
    // Reset before the early return, so the flag holds for one frame and has to be set again for
    // each further unchanged one.
    _backend->SetFrameUnchanged(false);
    if (unchanged) return;
    // Read before Present, as ReadFrame copies what the renderer holds until then. A skipped frame
    // leaves the earlier copy in place.
    if (_keepLastFrame && !IsHeadless()) _lastFrame = _backend->ReadFrame();
    _backend->Present();
}

SurfacePtr Display::LastFrame() {
    if (!IsHeadless()) {
        if (!_lastFrame) return nullptr;
        return SurfacePtr(SDL_ConvertSurfaceFormat(_lastFrame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return _backend->ReadFrame();
}

bool Display::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    SurfacePtr frame = LastFrame();
    // A window whose frames were not kept also ends here: SetKeepLastFrame(true) has to come
    // before the frame to be saved.
    if (!frame) {
        error = "no frame was drawn";
        return false;
    }
    // The picture is opaque: drop whatever alpha the renderer left behind.
    SurfacePtr opaque(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!opaque) {
        error = "cannot write " + file.string() + " (" + SDL_GetError() + ")";
        return false;
    }
    return WritePng(*opaque, file, error);
}

} // namespace Engine

#pragma once

#include "engine/EngineSystem.h"
#include "engine/render/DisplayBackend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct DisplayOptions {
    bool Headless = false;
    int Width = 1280;
    int Height = 720;
    /// Empty: the product's name (Application::SetProductName).
    std::string Title;
    bool VSync = true;
};

/// The engine's display: the window (or the offscreen picture) and its renderer, and the
/// platform events of the current frame. Add it to the world before the systems that read it.
/// Window close and quit events ask the application to quit; F11 toggles full screen.
class Display : public EngineSystem {
public:
    explicit Display(std::shared_ptr<DisplayBackend> backend);
    ~Display() override;

    /// A window, or the offscreen picture when `options.Headless`. On failure returns nullptr and
    /// a one-line reason in `error`.
    static std::unique_ptr<Display> Create(const DisplayOptions& options, std::string& error);
    /// The current world's display, or nullptr.
    static Display* Current();

    SDL_Renderer* Renderer() const { return _backend->Renderer(); }
    SDL_Window* Window() const { return _backend->Window(); }
    bool IsHeadless() const { return _backend->Window() == nullptr; }
    int Width() const { return _backend->Width(); }
    int Height() const { return _backend->Height(); }
    const std::shared_ptr<DisplayBackend>& Backend() const { return _backend; }
    unsigned Generation() const { return _backend->Generation(); }

    void Resize(int width, int height) { _backend->Resize(width, height); }
    void ToggleFullscreen() { _backend->ToggleFullscreen(); }

    /// Queues an event as if the platform had sent it; it is delivered in the next frame.
    void Inject(const SDL_Event& event) { _injected.push_back(event); }
    /// The events delivered in this frame, platform ones first, then injected ones.
    const std::vector<SDL_Event>& FrameEvents() const { return _events; }

    /// Keeps a copy of every presented frame so that a window's last frame can be saved.
    /// Offscreen drawing keeps its picture anyway.
    void SetKeepLastFrame(bool keep) { _keepLastFrame = keep; }
    /// Writes the last drawn frame as PNG. Returns false with a reason in `error`.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
    /// A copy of the last drawn frame (ARGB8888), or nullptr.
    SurfacePtr LastFrame();

    void OnInput() override;
    void OnEndFrame() override;

private:
    std::shared_ptr<DisplayBackend> _backend;
    std::vector<SDL_Event> _events;
    std::vector<SDL_Event> _injected;
    bool _inBackground = false; // the window lost the focus or was minimised
    SurfacePtr _lastFrame;
    bool _keepLastFrame = false;
};

} // namespace Engine

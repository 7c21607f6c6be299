#pragma once

#include "engine/render/Sdl.h"

#include <vector>

namespace Engine {

/// Where frames are drawn: a window with SDL's renderer, or an offscreen picture.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual SDL_Renderer* Renderer() const = 0;
    /// The window, or nullptr when drawing offscreen.
    virtual SDL_Window* Window() const = 0;
    /// Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Appends the platform's pending events.
    virtual void Poll(std::vector<SDL_Event>& out) = 0;
    virtual void Present() = 0;
    /// A copy of what the renderer holds now (before Present), or nullptr on failure.
    virtual SurfacePtr ReadFrame() = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void ToggleFullscreen() = 0;
    /// Grows whenever the renderer is replaced; textures made for an older one are invalid.
    virtual unsigned Generation() const { return 0; }
    /// Whether what was drawn stays on the target from one frame to the next (it does not behind a
    /// swap of buffers), so that a frame may be drawn as the last one mended where it changed.
    virtual bool KeepsPicture() const { return false; }
    /// The surface the software renderer draws the frame on, for drawing into it directly
    /// (nullptr on another renderer).
    virtual SDL_Surface* SoftwareSurface() { return nullptr; }

    /// Nothing new was drawn this frame: the picture shown stays, without a present.
    void SetFrameUnchanged(bool unchanged) { _frameUnchanged = unchanged; }
    bool FrameUnchanged() const { return _frameUnchanged; }

private:
    bool _frameUnchanged = false;
};

} // namespace Engine

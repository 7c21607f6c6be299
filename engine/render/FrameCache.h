#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Sdl.h"

#include <vector>

namespace Engine {

class RenderResources;

/// Draws frames from their recorded commands, keeping the unchanged part of the picture.
///
/// The commands that stayed as they were (the pitch, its boards, a still menu) are drawn once into
/// a cached picture; a frame is then one opaque copy of that picture and the commands that changed.
/// A kept command may move under a changed one drawn before it only where the two do not overlap,
/// so the result is the same picture as drawing every command in order. When a kept command is
/// gone or a change reaches one, the picture is made again from the commands that held still.
/// A frame equal to the one before is not drawn at all.
class FrameCache {
public:
    /// How the last frame was drawn.
    enum class Outcome { Unchanged, FromCache, Rebuilt, Direct };

    /// Draws `frame` (a frame of `width` × `height` pixels); `force` draws it even when it equals
    /// the last one (something else drew over it, or the window lost its picture).
    Outcome Draw(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                 int width, int height, bool force);
    /// Forgets the cached picture and the last frame; `rendererGone` when the renderer (and with it
    /// every texture it made) was destroyed.
    void Forget(bool rendererGone);
    size_t CachedCount() const { return _cached.size(); }

private:
    /// Whether the cached picture still serves `frame`; lists the commands to draw over it.
    bool Matches(const std::vector<DrawCommand>& frame, std::vector<size_t>& changed) const;
    /// Caches the commands that held still since the last frame (Direct: none worth it, and the
    /// whole frame was drawn).
    Outcome Rebuild(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                    int width, int height, std::vector<size_t>& changed);

    TexturePtr _picture;
    int _width = 0, _height = 0;
    std::vector<DrawCommand> _cached; // drawn into _picture, in drawing order
    std::vector<SDL_Rect> _cachedBounds;
    std::vector<DrawCommand> _last; // the last frame drawn
    int _lastWidth = 0, _lastHeight = 0;
    int _framesSinceRebuild = 0;
};

} // namespace Engine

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
///
/// The commands that have held still for a while (the pitch under the pieces, the boards, the
/// panel's frame) are kept in a second, lower picture of their own, so that making the cached
/// picture again after a piece moved is one copy of that picture and the few commands above it,
/// not the whole frame drawn anew.
class FrameCache {
public:
    /// How the last frame was drawn.
    enum class Outcome { Unchanged, FromCache, Rebuilt, Direct };

    /// Frames a command must stay as it is before it joins the lower picture.
    static constexpr int DefaultSettleFrames = 90;
    explicit FrameCache(int settleFrames = DefaultSettleFrames) : _settleFrames(settleFrames) {}

    /// Draws `frame` (a frame of `width` × `height` pixels); `force` draws it even when it equals
    /// the last one (something else drew over it, or the window lost its picture).
    Outcome Draw(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                 int width, int height, bool force);
    /// Forgets the cached picture and the last frame; `rendererGone` when the renderer (and with it
    /// every texture it made) was destroyed.
    void Forget(bool rendererGone);
    size_t CachedCount() const { return _cached.size(); }
    /// How many commands the lower picture holds.
    size_t SettledCount() const { return _settled.size(); }

private:
    /// Whether a picture of `kept` (in drawing order, with their bounds) still serves `frame`: each
    /// kept command is in it, in the same order, and no other command drawn before one of them
    /// reaches it. Lists the other commands; `inKept` (if given) marks the kept ones.
    bool Matches(const std::vector<DrawCommand>& kept, const std::vector<SDL_Rect>& keptBounds,
                 const std::vector<DrawCommand>& frame, std::vector<size_t>& changed,
                 std::vector<char>* inKept = nullptr) const;
    /// Caches the commands that held still since the last frame (Direct: none worth it, and the
    /// whole frame was drawn).
    Outcome Rebuild(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                    const std::vector<long>& since, int width, int height, std::vector<size_t>& changed);
    /// Makes the lower picture again from the commands of `frame` that have settled; marks them.
    void Settle(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                const std::vector<long>& since, int width, int height, std::vector<char>& inSettled);
    /// For each command of `frame`, the frame since which it has been drawn unchanged.
    std::vector<long> SinceOf(const std::vector<DrawCommand>& frame) const;

    TexturePtr _picture;
    int _width = 0, _height = 0;
    std::vector<DrawCommand> _cached; // drawn into _picture, in drawing order
    std::vector<SDL_Rect> _cachedBounds;
    std::vector<DrawCommand> _last; // the last frame drawn
    std::vector<long> _lastSince;   // for each command of _last, the frame since which it held still
    int _lastWidth = 0, _lastHeight = 0;
    int _framesSinceRebuild = 0;

    // The lower picture: commands settled for `_settleFrames`, in drawing order.
    int _settleFrames;
    long _frameNumber = 0;
    long _settledAt = 0; // the frame the lower picture was last made
    TexturePtr _settledPicture;
    int _settledWidth = 0, _settledHeight = 0;
    std::vector<DrawCommand> _settled;
    std::vector<SDL_Rect> _settledBounds;
};

} // namespace Engine

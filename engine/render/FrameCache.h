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
///
/// Where the target still holds the last frame (an offscreen picture, or the software renderer's
/// window), a frame that changed in a few places is mended there: only the parts where a command
/// came, went or moved are drawn again, each from the lower picture and the other commands that
/// reach it, clipped to that part.
class FrameCache {
public:
    /// How the last frame was drawn.
    enum class Outcome { Unchanged, FromCache, Rebuilt, Direct, Patched };

    /// Frames a command must stay as it is before it joins the lower picture.
    static constexpr int DefaultSettleFrames = 90;
    explicit FrameCache(int settleFrames = DefaultSettleFrames) : _settleFrames(settleFrames) {}

    /// Draws `frame` (a frame of `width` × `height` pixels); `force` draws it whole even when it
    /// equals the last one (something else drew over it, or the window lost its picture).
    /// `targetKeeps`: the target keeps what was drawn on it from one frame to the next, so the
    /// last frame may be mended where it changed.
    Outcome Draw(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                 int width, int height, bool force, bool targetKeeps = false);
    /// Forgets the cached picture and the last frame; `rendererGone` when the renderer (and with it
    /// every texture it made) was destroyed.
    void Forget(bool rendererGone);
    size_t CachedCount() const { return _cached.size(); }
    /// How many commands the lower picture holds.
    size_t SettledCount() const { return _settled.size(); }

private:
    /// Whether a picture of `kept` (in drawing order, with their bounds) still serves `frame` (of
    /// `width` × `height` pixels): each kept command is in it, in the same order, and no other
    /// command drawn before one of them reaches it. Lists the other commands; `inKept` (if given)
    /// marks the kept ones.
    bool Matches(const std::vector<DrawCommand>& kept, const std::vector<SDL_Rect>& keptBounds,
                 const std::vector<DrawCommand>& frame, int width, int height, std::vector<size_t>& changed,
                 std::vector<char>* inKept = nullptr) const;
    /// Caches the commands that held still since the last frame (Direct: none worth it, and the
    /// whole frame was drawn).
    Outcome Rebuild(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                    const std::vector<long>& since, int width, int height, std::vector<size_t>& changed);
    /// Makes the lower picture again from the commands of `frame` that have settled; marks them.
    void Settle(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
                const std::vector<long>& since, int width, int height, std::vector<char>& inSettled);
    /// Takes out of the lower picture the commands that `frame` changed or that a changed one
    /// drawn before them reaches, drawing the picture again where they were; marks the commands
    /// it still holds. False (the picture left as it was) when too much changed.
    bool MendSettled(SDL_Renderer* renderer, RenderResources& resources,
                     const std::vector<DrawCommand>& frame, const std::vector<SDL_Rect>& bounds,
                     std::vector<char>& inSettled);
    /// Makes the lower picture serve `frame` (whose commands have `bounds`); whether there is one,
    /// with the commands it holds marked in `inSettled`.
    bool PrepareSettled(SDL_Renderer* renderer, RenderResources& resources,
                        const std::vector<DrawCommand>& frame, const std::vector<SDL_Rect>& bounds,
                        const std::vector<long>& since, int width, int height, std::vector<char>& inSettled);
    /// For each command of `frame`, the frame since which it has been drawn unchanged.
    std::vector<long> SinceOf(const std::vector<DrawCommand>& frame) const;
    /// Draws again, over the last frame on the target, only the parts of `frame` that differ from
    /// it; false (nothing drawn) when too much changed for that to pay.
    bool Patch(SDL_Renderer* renderer, RenderResources& resources, const std::vector<DrawCommand>& frame,
               const std::vector<long>& since, int width, int height);
    /// The parts of the frame where `frame` and the last frame differ, as rectangles that do not
    /// overlap; each command that cannot be drawn clipped lies wholly inside one or outside all.
    /// Commands marked in `notDrawn` come from the lower picture.
    std::vector<SDL_Rect> Damage(const std::vector<DrawCommand>& frame, const std::vector<SDL_Rect>& bounds,
                                 const std::vector<char>& notDrawn, int width, int height) const;

    TexturePtr _picture;
    int _width = 0, _height = 0;
    std::vector<DrawCommand> _cached; // drawn into _picture, in drawing order
    std::vector<SDL_Rect> _cachedBounds;
    std::vector<DrawCommand> _last; // the last frame drawn
    std::vector<long> _lastSince;   // for each command of _last, the frame since which it held still
    int _lastWidth = 0, _lastHeight = 0;
    bool _lastDrawn = false; // the target got the whole of _last from this cache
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

#pragma once

#include "engine/EngineSystem.h"
#include "engine/render/DisplayBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/FlatFills.h"
#include "engine/render/FrameCache.h"
#include "engine/render/RenderResources.h"

#include <functional>
#include <memory>

namespace Engine {

class Camera;
class Canvas;

/// Draws each frame: the sprites through every camera (by depth) over the whole window, then
/// the screen-space canvases on top in sorting order. The frame is recorded first and drawn
/// through the frame cache: what held still comes from a cached picture, and a frame like the
/// one before is not drawn (nor presented) again.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::shared_ptr<DisplayBackend> backend);
    ~RenderSystem() override;

    static RenderSystem* Current();
    RenderResources& Resources() { return *_resources; }

    void OnDraw() override;
    void OnEndFrame() override;
    void OnShutdown() override;

    /// Headless runs that keep no picture skip drawing altogether.
    void SetDrawingEnabled(bool enabled) { _drawingEnabled = enabled; }
    bool DrawingEnabled() const { return _drawingEnabled; }
    /// Draws only the frames for which `wanted` says yes (a scripted run keeps only its last one);
    /// an empty function draws every frame.
    void SetFrameFilter(std::function<bool()> wanted) { _frameFilter = std::move(wanted); }
    /// The next frame is drawn in full even if it looks like the last one.
    void Invalidate() { _invalid = true; }
    /// Draws the current frame now, every command in order without the frame cache, leaving the
    /// cache as it was (to check the cache against).
    void DrawUncached();
    /// How the last frame was drawn.
    FrameCache::Outcome LastOutcome() const { return _lastOutcome; }
    const FrameCache& Cache() const { return _cache; }

    /// Draws one canvas layer now (benchmarks and tools).
    void DrawCanvas(Canvas& canvas);

private:
    void Prepare();
    void RecordFrame();
    void RecordSprites(Camera& camera);
    void RecordCanvas(Canvas& canvas, DrawList& list);
    bool MustRepaint() const;

    std::shared_ptr<DisplayBackend> _backend;
    std::unique_ptr<RenderResources> _resources;
    bool _drawingEnabled = true;
    std::function<bool()> _frameFilter;
    bool _invalid = false;
    /// The immediate-mode interface drew over the last frame: the next one is painted whole even
    /// when nothing else changed, or the picture would keep what it drew.
    bool _guiDrewOverLastFrame = false;
    unsigned _generation = ~0u;
    DrawList _frame;
    FlatFills _flat;
    FrameCache _cache;
    FrameCache::Outcome _lastOutcome = FrameCache::Outcome::Direct;
};

} // namespace Engine

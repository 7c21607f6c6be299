#pragma once

#include "engine/EngineSystem.h"
#include "engine/render/DisplayBackend.h"
#include "engine/render/RenderResources.h"

#include <memory>

namespace Engine {

class Camera;
class Canvas;

/// Draws each frame: the sprites through every camera (by depth) over the whole window, then
/// the screen-space canvases on top in sorting order.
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

    /// Draws one canvas layer now (benchmarks and tools).
    void DrawCanvas(Canvas& canvas);

private:
    void Prepare();
    void DrawSprites(Camera& camera);

    std::shared_ptr<DisplayBackend> _backend;
    std::unique_ptr<RenderResources> _resources;
    bool _drawingEnabled = true;
};

} // namespace Engine

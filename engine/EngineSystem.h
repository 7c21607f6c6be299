#pragma once

namespace Engine {

/// A part of the engine that takes part in the frame (input, physics, drawing, the
/// immediate-mode interface, web requests). The world calls the phases in this order:
/// input → scene loads → start hooks → fixed steps → frame hooks → routines →
/// late fix-ups → drawing → immediate-mode GUI → delayed destroys.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Phase 1: deliver input events and answers of finished background work.
    virtual void OnInput() {}
    /// Phase 2, in a single scene load: every object that does not survive loads has just been
    /// destroyed and the new scene is built next.
    virtual void OnScenesUnloaded() {}
    /// Phase 4: advance by the frame's scaled duration (fixed steps are the system's business).
    virtual void OnFixedUpdate(float /*scaledDelta*/) {}
    /// Phase 8.
    virtual void OnDraw() {}
    /// Phase 9.
    virtual void OnGui() {}
    /// After the delayed destroys.
    virtual void OnEndFrame() {}
    /// Before the world tears down its scenes.
    virtual void OnShutdown() {}
};

} // namespace Engine

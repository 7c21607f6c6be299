#pragma once

#include "engine/EngineSystem.h"
#include "engine/render/DisplayBackend.h"

#include <functional>
#include <memory>
#include <vector>

struct ImGuiContext;

namespace Engine {

/// Dear ImGui drawn over everything in the immediate-mode phase, in a window or offscreen.
/// Components register draw callbacks that issue ImGui calls; frames without callbacks cost
/// nothing. Offscreen, the pointer and keys come from the frame's events (injected ones too).
class ImGuiLayer : public EngineSystem {
public:
    explicit ImGuiLayer(std::shared_ptr<DisplayBackend> backend);
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    static ImGuiLayer* Current();
    /// Adds a callback to the current world's layer; returns its id (0 when there is none).
    static int Register(std::function<void()> draw);
    static void Unregister(int id);

    int AddDrawCallback(std::function<void()> draw);
    void RemoveDrawCallback(int id);
    /// ImGui wanted the pointer in the last frame (a window is under it or being used).
    bool WantsPointer() const { return _wantsPointer; }
    /// Something is drawn over the frame this time.
    bool Draws() const { return !_callbacks.empty(); }

    void OnInput() override;
    void OnGui() override;
    void OnShutdown() override;

private:
    void FeedOffscreen();
    void Shutdown();

    std::shared_ptr<DisplayBackend> _backend;
    ImGuiContext* _context = nullptr;
    bool _platformBackend = false;
    bool _rendererBackend = false;
    bool _wantsPointer = false;
    std::vector<std::pair<int, std::function<void()>>> _callbacks;
    int _nextId = 0;
    // Offscreen pointer state (top-left origin pixels).
    float _mouseX = -1e9f, _mouseY = -1e9f;
    bool _held[3] = {false, false, false};
    bool _pressedThisFrame[3] = {false, false, false};
};

} // namespace Engine

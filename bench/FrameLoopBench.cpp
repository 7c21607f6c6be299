// The engine's frame against a bare loop calling the same hooks.
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times one round of Update and LateUpdate over 1000 objects, first as components stepped by an
// Engine::World, then as virtual calls from a plain vector. The gap between the two is what the
// world's step costs beyond the hooks.
constexpr int ObjectCount = 1000;

class EmptyHooks : public Engine::Component {
public:
    // The barrier counts as touching memory, so the compiler can't drop the otherwise empty hook.
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }
};

void FrameLoopMeasured(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < ObjectCount; ++i)
        Engine::GameObject::Create("o")->AddComponent<EmptyHooks>();
    world.Step(0.016f);
    for (auto _ : state)
        world.Step(0.016f);
}
BENCHMARK(FrameLoopMeasured)->Name("frame-loop/measured");

struct Hooks {
    virtual ~Hooks() = default;
    virtual void Update() { benchmark::ClobberMemory(); }
    virtual void LateUpdate() { benchmark::ClobberMemory(); }
};

void FrameLoopBaseline(benchmark::State& state) {
    std::vector<std::unique_ptr<Hooks>> hooks;
    for (int i = 0; i < ObjectCount; ++i)
        hooks.push_back(std::make_unique<Hooks>());
    for (auto _ : state) {
        // Two loops, so that all Updates finish before the first LateUpdate.
        for (auto& h : hooks)
            h->Update();
        for (auto& h : hooks)
            h->LateUpdate();
    }
}
BENCHMARK(FrameLoopBaseline)->Name("frame-loop/baseline");

} // namespace

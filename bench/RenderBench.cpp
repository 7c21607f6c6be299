// canvas-frame: a frame of a canvas with 30 widgets, every widget drawn (not the cached picture),
// against the same picture copied as one full-screen opaque texture to the same offscreen
// 1280 × 720 renderer.
#include "bench/FrameCopy.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/World.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "look/Theme.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Engine;

// Both benchmarks get their display here, so they draw to the same kind of headless target and
// differ only in what they draw.
Display& MakeDisplay(World& world) {
    DisplayOptions options;
    options.Headless = true;
    std::string error;
    return AddRenderSystems(world, Display::Create(options, error));
}

void BuildScreen() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* bg = GameObject::Create("Background", canvas);
    bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<Image>()->SetColor(Zolt::UI::Theme::PitchDark);
    for (int i = 0; i < 10; ++i) {
        GameObject* button = GameObject::Create("Button" + std::to_string(i), canvas);
        auto* rt = button->AddComponent<RectTransform>();
        rt->AnchoredPosition = {(i % 2 ? 160.0f : -160.0f), 250.0f - (i / 2) * 110.0f};
        rt->SizeDelta = {280, 80};
        auto* image = button->AddComponent<Image>();
        image->CornerRadius = 40;
        image->SetColor(Zolt::UI::Theme::Accent);
        button->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", button);
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->SetText("BUTTON " + std::to_string(i));
        text->Bold = true;
        text->SetColor(Zolt::UI::Theme::TextDark);
    }
    for (int i = 0; i < 9; ++i) {
        GameObject* caption = GameObject::Create("Caption", canvas);
        auto* rt = caption->AddComponent<RectTransform>();
        rt->AnchoredPosition = {-560.0f + i * 140.0f, -320};
        rt->SizeDelta = {130, 30};
        caption->AddComponent<Text>()->SetText("Team " + std::to_string(i));
    }
}

void CanvasFrameMeasured(benchmark::State& state) {
    LogStream::SetStderrEnabled(false);
    World world;
    Display& display = MakeDisplay(world);
    BuildScreen();
    auto* renderer = world.GetSystem<RenderSystem>();
    world.Step(1 / 60.0f);
    for (auto _ : state) {
        renderer->DrawUncached(); // every widget, although the canvas holds still
        renderer->OnEndFrame();
        SDL_RenderFlush(display.Renderer());
    }
}
BENCHMARK(CanvasFrameMeasured)->Name("canvas-frame/measured");

void CanvasFrameBaseline(benchmark::State& state) {
    LogStream::SetStderrEnabled(false);
    World world;
    Display& display = MakeDisplay(world);
    BuildScreen();
    world.Step(1 / 60.0f);
    Bench::FrameCopy copy(display);
    if (!copy.Ready()) state.SkipWithError("cannot copy the frame");
    for (auto _ : state)
        copy.Draw();
}
BENCHMARK(CanvasFrameBaseline)->Name("canvas-frame/baseline");

} // namespace

#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderModule.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ZOLT_LEAK_CHECK_OFF() __lsan_disable()
#define ZOLT_LEAK_CHECK_ON() __lsan_enable()
#else
#define ZOLT_LEAK_CHECK_OFF()
#define ZOLT_LEAK_CHECK_ON()
#endif

using namespace Engine;

namespace ZoltTest {
namespace {

/// A real window (SDL's offscreen video driver in tests) with a camera and a canvas band across the
/// top, so that a frame shows whether the whole picture reaches the window's edges.
class WindowTest : public TestWorld {
protected:
    void SetUp() override {
        // A real window loads the system's video driver libraries, which keep allocations the
        // leak checker cannot name once they are unloaded; they are not ours to check.
        ZOLT_LEAK_CHECK_OFF();
        TestWorld::SetUp();
        // The offscreen driver's GL surfaces keep their first size; its software renderer follows
        // the window like a desktop's does.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        DisplayOptions options;
        options.VSync = false;
        std::string error;
        auto d = Display::Create(options, error);
        ASSERT_TRUE(d) << error;
        d->SetKeepLastFrame(true);
        display = &AddRenderSystems(*world, std::move(d));
        GameObject* cam = GameObject::Create("Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->BackgroundColor = Color::FromRgb(0x204060);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* band = GameObject::Create("Band", canvas);
        auto* rt = band->AddComponent<RectTransform>();
        rt->SetAnchors({0, 1}, {1, 1});
        rt->Pivot = {0.5f, 1};
        rt->SizeDelta = {0, 60};
        band->AddComponent<Image>()->SetColor(Color::FromRgb(0xf0c020));
    }

    /// Pixel colour of the last frame, y from the top.
    Uint32 Pixel(int x, int y) {
        SurfacePtr frame = display->LastFrame();
        if (!frame || x >= frame->w || y >= frame->h) return 0xdeadbeef;
        return static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] & 0xffffff;
    }
    /// Presses F11 as the keyboard would.
    void PressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        display->Inject(e);
    }
    /// The frame is the window's size, the band runs along its whole top edge and the camera's
    /// background fills the corners below it.
    void ExpectWholePicture(int w, int h) {
        ASSERT_EQ(display->Width(), w);
        ASSERT_EQ(display->Height(), h);
        SurfacePtr frame = display->LastFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->w, w);
        EXPECT_EQ(frame->h, h);
        for (int x : {2, w / 2, w - 3})
            EXPECT_EQ(Pixel(x, 4), 0xf0c020u) << "band at x " << x << " of " << w << "×" << h;
        EXPECT_EQ(Pixel(2, h - 3), 0x204060u);
        EXPECT_EQ(Pixel(w - 3, h - 3), 0x204060u);
    }

    void TearDown() override {
        TestWorld::TearDown();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        ZOLT_LEAK_CHECK_ON();
    }

    Display* display = nullptr;
};

TEST_F(WindowTest, FullScreenFillsTheDisplayAndTogglingBackRestoresTheWindow) {
    if (!display->Window()) GTEST_SKIP() << "no window";
    Step(2);
    ExpectWholePicture(1280, 720);
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(display->Window()), &bounds), 0);

    PressF11();
    Step(3);
    ExpectWholePicture(bounds.w, bounds.h);

    PressF11();
    Step(3);
    ExpectWholePicture(1280, 720);

    // Twice more: the round trip holds every time.
    PressF11();
    Step(3);
    ExpectWholePicture(bounds.w, bounds.h);
    PressF11();
    Step(3);
    ExpectWholePicture(1280, 720);
}

/// The name of the renderer a new window draws with, under the renderer hint `named` ("" for none).
std::string RendererOfANewWindow(const char* named) {
    ZOLT_LEAK_CHECK_OFF();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, named);
    std::string name;
    {
        DisplayOptions options;
        options.VSync = false;
        std::string error;
        auto d = Display::Create(options, error);
        SDL_RendererInfo info{};
        if (d && d->Window() && SDL_GetRendererInfo(d->Renderer(), &info) == 0 && info.name) name = info.name;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    ZOLT_LEAK_CHECK_ON();
    return name;
}

// Without a graphics device SDL's OpenGL renderer would run on a software rasteriser: a window
// draws with SDL's own software renderer there, unless a driver is named.
TEST(WindowRenderer, WithoutAGraphicsDeviceAWindowUsesTheSoftwareRendererUnlessOneIsNamed) {
    std::error_code ec;
    if (std::filesystem::exists("/dev/dri", ec)) GTEST_SKIP() << "this machine has a graphics device";
    if (const char* env = std::getenv("SDL_RENDER_DRIVER"); env && *env)
        GTEST_SKIP() << "SDL_RENDER_DRIVER is set";
    std::string chosen = RendererOfANewWindow("");
    if (chosen.empty()) GTEST_SKIP() << "no window";
    EXPECT_EQ(chosen, "software");
    std::string gl = RendererOfANewWindow("opengl");
    if (gl != "opengl") GTEST_SKIP() << "no OpenGL renderer here (got " << gl << ")";
}

} // namespace
} // namespace ZoltTest

/*
 * Each test builds a small scene or queues input, calls Step to run a frame, then reads the result
 * back from the last frame's pixels, a saved PNG, a text measurement or a component's record.
 * Input and scene changes take effect in a frame, so a Step stands between a change and the check
 * of its drawn or delivered result. Colours are compared as 24-bit values through PixelAt, with y
 * counted from the top, while pointer positions count y from the bottom. The system colours and
 * the registered immediate-mode callbacks are shared beyond one test, so a test that sets them
 * puts them back.
 */
#include "support/RenderTest.h"

#include "engine/render/Camera.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/InputDriver.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SystemColors.h"
#include "engine/render/Text.h"

#include <SDL2/SDL_image.h>
#include <imgui.h>

#include <filesystem>

using namespace Engine;

namespace ZoltTest {
namespace {

// Converting to ARGB8888 first gives one channel order whatever format the surface has, and the
// mask drops alpha. The pitch is in bytes, so dividing by 4 turns it into pixels: with a pitch of
// 5120, pixel (10, 10) is at index 12810. Each call converts the whole surface, which suits a few
// probes but not a scan.
Uint32 PixelAt(SDL_Surface* s, int x, int yFromTop) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    return static_cast<Uint32*>(argb->pixels)[yFromTop * argb->pitch / 4 + x] & 0xffffff;
}

TEST_F(RenderTest, HeadlessFrameDrawsWithoutAVideoDevice) {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->BackgroundColor = Color::FromRgb(0x102030);
    GameObject* disc = GameObject::Create("Disc");
    auto* sprite = disc->AddComponent<SpriteRenderer>();
    sprite->Shape = SpriteShape::Circle;
    sprite->SetColor(Color::FromRgb(0xff0000));
    Step();
    // The picture checked below must come from a path that did not start SDL's video subsystem.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SurfacePtr frame = display->LastFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(PixelAt(frame.get(), 640, 360), 0xff0000u); // the disc at the centre
    EXPECT_EQ(PixelAt(frame.get(), 10, 10), 0x102030u);   // the camera's background
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheLastFrame) {
    SystemColors colors; // the program's colours: the frame is cleared with their background
    colors.Background = Color::FromRgb(0x0a2e22);
    SystemColors::Set(colors);
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Gold", {640, 360}, {200, 100}, Color::FromRgb(0xf6b426));
    Step();
    // The process id in the name keeps test processes running side by side from writing over each
    // other's file.
    auto file = std::filesystem::temp_directory_path() / ("zolt-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(file, error)) << error;
    SurfacePtr png(IMG_Load(file.c_str()));
    // The picture is in memory by now, so the file goes before the checks and a failing one leaves
    // nothing behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    EXPECT_EQ(PixelAt(png.get(), 640, 360), 0xf6b426u);
    EXPECT_EQ(PixelAt(png.get(), 100, 100), 0x0a2e22u); // nothing but the clear colour there
    // The colours are set through a static call and would carry over into later tests.
    SystemColors::Set({});

    EXPECT_FALSE(display->SaveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(RenderTest, TextIsMeasuredAtItsSizeAndWraps) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* small = MakeRect(canvas, "Small", {640, 360}, {400, 50})->AddComponent<Text>();
    auto* large = MakeRect(canvas, "Large", {640, 360}, {400, 50})->AddComponent<Text>();
    small->SetText("KICK OFF");
    large->SetText("KICK OFF");
    small->FontSize = 20;
    large->FontSize = 40;
    Vector2 s = small->PreferredSize(), l = large->PreferredSize();
    EXPECT_GT(s.x, 40);
    // Twice the font size may measure between 1.85 and 2.15 times as wide, which leaves room for
    // rounding.
    EXPECT_NEAR(l.x / s.x, 2.0, 0.15);
    EXPECT_NEAR(l.y / s.y, 2.0, 0.15);
    large->Bold = true;
    EXPECT_GT(large->PreferredSize().x, l.x);
    // Wrapped at a narrow width the text takes more lines.
    Vector2 wrapped = small->PreferredSize(60);
    // One unit above the limit of 60 is allowed for rounding.
    EXPECT_LE(wrapped.x, 61);
    EXPECT_GT(wrapped.y, s.y * 1.5f);
    // A window twice as large renders at twice the pixels: the layout size stays the same.
    display->Resize(2560, 1440);
    EXPECT_NEAR(small->PreferredSize().x, s.x, 2);
}

TEST_F(RenderTest, AnEndlessTextIsDrawnCutShortInOneOrdinaryFrame) {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->BackgroundColor = Color::FromRgb(0x000000);
    GameObject* canvas = MakeCanvas("Canvas");
    auto* label = MakeRect(canvas, "Label", {640, 360}, {1200, 60})->AddComponent<Text>();
    label->FontSize = 30;
    // The lengths are 1,048,576 and 52,428,800 digits. A width under 200000 leaves less than 0.2
    // units a digit even for the shorter one, impossible at size 30 unless the text is cut before
    // it is measured.
    for (size_t bytes : {size_t{1} << 20, size_t{50} << 20}) {
        label->SetText("v" + std::string(bytes, '9'));
        EXPECT_LT(label->PreferredSize().x, 200000) << bytes;
        Step();
        SurfacePtr frame = display->LastFrame();
        ASSERT_TRUE(frame);
        // The text shows across the label.
        SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        // The label covers x 40 to 1240 and y 330 to 390. Every second pixel of its middle band
        // gives 600 by 20 samples, and on a black background any that is not black belongs to the
        // text.
        int lit = 0;
        for (int x = 40; x < 1240; x += 2)
            for (int y = 340; y < 380; y += 2)
                if ((static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xffffff) != 0) ++lit;
        EXPECT_GT(lit, 100) << bytes;
    }
}

TEST_F(RenderTest, ImmediateModeWindowsDrawAndTakeClicksOffscreen) {
    auto* layer = world->GetSystem<ImGuiLayer>();
    ASSERT_NE(layer, nullptr);
    int pressed = 0;
    // The callback holds a reference to the local counter, so it has to be unregistered before
    // this test returns.
    int id = ImGuiLayer::Register([&] {
        ImGui::SetNextWindowPos({100, 100});
        ImGui::SetNextWindowSize({300, 200});
        ImGui::Begin("Message", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
        // The cursor position is relative to the window: 100 + 120 plus half of 60 gives x 250,
        // and 100 + 150 plus half of 30 gives y 265.
        ImGui::SetCursorPos({120, 150});
        if (ImGui::Button("OK", {60, 30})) ++pressed;
        ImGui::End();
    });
    // ImGui finds the window under the pointer from what earlier frames laid out, so the window
    // has to exist before the press.
    Step(2);
    // The button's centre in window pixels (origin top left) is (250, 265).
    Vector2 ok{250, 720 - 265.0f};
    InputDriver::PointerDown(ok, PointSpace::Screen);
    Step();
    EXPECT_TRUE(layer->WantsPointer());
    // An ImGui button counts as clicked on release over it, so the press and the release get a
    // frame each.
    InputDriver::PointerUp(ok, PointSpace::Screen);
    Step();
    EXPECT_EQ(pressed, 1);
    SurfacePtr frame = display->LastFrame();
    EXPECT_NE(PixelAt(frame.get(), 250, 265), 0x0a2e22u);
    ImGuiLayer::Unregister(id);
    Step();
}

/// Writes down what it hears of the application going to the background and back.
class PauseListener : public Component {
public:
    std::vector<bool> Heard;
    void OnApplicationPause(bool paused) override { Heard.push_back(paused); }
};

TEST_F(RenderTest, BeingMinimisedOrHiddenPausesTheApplicationOnceEachWayButLosingTheFocusDoesNot) {
    auto* listener = GameObject::Create("Listener")->AddComponent<PauseListener>();
    Step();
    struct Case {
        std::vector<int> events;
        std::vector<bool> heard;
    };
    // The order matters, because the paused state carries over from one case to the next: the
    // third expects nothing since the second left the application paused, and the fourth resumes
    // it.
    const Case cases[] = {
        // A window behind another one is still on the screen: the game goes on in it.
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {}},
        {{SDL_WINDOWEVENT_MINIMIZED}, {true}},
        {{SDL_WINDOWEVENT_HIDDEN}, {}}, // already in the background
        {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, {false}},
        {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {true, false}},
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED}, {}},
    };
    for (const Case& c : cases) {
        listener->Heard.clear();
        // All events of a case arrive before one Step, so hiding and showing within a frame must
        // still be heard as both a pause and a resume.
        for (int e : c.events)
            InputDriver::WindowEvent(e);
        Step();
        EXPECT_EQ(listener->Heard, c.heard) << "first event " << c.events.front();
    }
}

TEST_F(RenderTest, WindowCloseAsksTheApplicationToQuit) {
    InputDriver::Quit();
    Step();
    EXPECT_TRUE(world->QuitRequested());
}

} // namespace
} // namespace ZoltTest

/*
 * Checks that the pitch, the goals and the top panel's band fit windows of many shapes, at the
 * start of a match, after a resize and in a shoot-out. World points are projected through the
 * field camera to screen points, then compared with the window and the band or looked up as pixels
 * in the last drawn frame. Screen points count y from the bottom while frame rows count from the
 * top, and the pixel helper converts between them. A resize is followed by stepped frames before
 * anything is measured.
 */
#include "MatchSceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "match/scene/FieldFraming.h"
#include "match/scene/PlayerUIComponent.h"

#include <filesystem>
#include <string>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Vector3;

// Window size in pixels, with a label that is added to failure messages.
struct WindowShape {
    int w, h;
    const char* name;
};

// Tests below pick entries by index (0, 1, 4 and 7), so a new shape belongs at the end; inserting
// one earlier would change what they cover.
const WindowShape Shapes[] = {
    {1000, 800, "5:4"},  {900, 700, "900x700"},      {1024, 768, "4:3"}, {1280, 800, "16:10"},
    {1280, 720, "16:9"}, {1920, 1080, "16:9 large"}, {1440, 720, "2:1"}, {2520, 1080, "21:9"},
};

class MatchViewTest : public DrawnMatchSceneTest {
protected:
    /// Pixel of the last frame; `yUp` counts from the bottom like screen points.
    Uint32 Pixel(float x, float yUp) {
        Engine::SurfacePtr frame = display->LastFrame();
        // Flips the height: in a frame 720 rows high, yUp 0 reads row 719 and yUp 719 reads row 0.
        int px = static_cast<int>(x), py = frame->h - 1 - static_cast<int>(yUp);
        // Real results are masked to 24 bits, so this value can equal no colour, and a point
        // outside the window fails an equality check instead of reading beyond the frame.
        if (px < 0 || py < 0 || px >= frame->w || py >= frame->h) return 0xdeadbeef;
        // The surface's pitch is in bytes; dividing by 4 gives 32-bit pixels per row. The mask
        // drops the top byte and leaves 0xRRGGBB.
        return static_cast<Uint32*>(frame->pixels)[py * frame->pitch / 4 + px] & 0xffffff;
    }
    Vector3 OnScreen(Vector3 world) { return Controller()->View->FieldCamera->WorldToScreenPoint(world); }
    /// Screen rectangle of the top panel's band.
    Engine::Rect Band() {
        auto* band = Panel().GetGameObject().FindPath("Band");
        return band->GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    void Save(const std::string& name) {
        std::string error;
        ASSERT_TRUE(display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name, error))
            << error;
    }
    /// Both goals with their posts, the touchlines and the whole art are inside the window and
    /// below the band; the posts' pixels are drawn.
    void ExpectWholePitch(const WindowShape& s, bool checkPosts) {
        SCOPED_TRACE(s.name);
        // Y is the band's lower edge, the highest the pitch art may reach.
        float bandBottom = Band().Y;
        EXPECT_NEAR(Band().YMax(), static_cast<float>(s.h), 1.0f) << "band on the top edge";
        EXPECT_NEAR(Band().Width, static_cast<float>(s.w), 1.0f) << "band across the whole width";
        Vector3 topLeft = OnScreen({-PitchLayout::ArtHalfLength, PitchLayout::ArtHalfWidth, 0});
        Vector3 bottomRight = OnScreen({PitchLayout::ArtHalfLength, -PitchLayout::ArtHalfWidth, 0});
        // Two opposite corners of the art are enough to test all four sides.
        EXPECT_GE(topLeft.x, 0);
        EXPECT_LE(bottomRight.x, static_cast<float>(s.w));
        EXPECT_GE(bottomRight.y, 0);
        EXPECT_LE(topLeft.y, bandBottom) << "the top touchline is under the band";
        if (!checkPosts) return;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vector3 post = OnScreen({sx * PitchLayout::HalfLength, sy * PitchLayout::GoalHalfWidth, 0});
                // The match must be exact, so a post that is blended with its surroundings or lies
                // outside the window fails.
                EXPECT_EQ(Pixel(post.x, post.y), 0xffffffu) << "post at " << sx << ", " << sy;
            }
    }
};

TEST_F(MatchViewTest, PitchGoalsAndPanelFitEveryWindowShape) {
    for (const WindowShape& s : Shapes) {
        display->Resize(s.w, s.h);
        Start();
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
        Steps(2);
        ExpectWholePitch(s, true);
        // The framework has already run SetUp once and will run TearDown after the body. Tearing
        // down first and setting up last keeps the pairs balanced, and each shape gets a fresh
        // match.
        TearDown();
        SetUp();
    }
}

TEST_F(MatchViewTest, ATallWindowIsFilledByTheBackdropWithAReadableBand) {
    const WindowShape tall{405, 720, "405x720"};
    display->Resize(tall.w, tall.h);
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(2);
    ExpectWholePitch(tall, true);
    Save("matchscene-tall.png");
    // No plain bands of the camera's own colour above or below the pitch: the backdrop is there.
    Engine::Color plain = Controller()->View->FieldCamera->BackgroundColor;
    // Rounds each channel to 0..255 and packs it in the layout Pixel returns; 0.5 becomes 128.
    Uint32 plainPixel = (static_cast<Uint32>(plain.r * 255 + 0.5f) << 16) |
                        (static_cast<Uint32>(plain.g * 255 + 0.5f) << 8) |
                        static_cast<Uint32>(plain.b * 255 + 0.5f);
    float pitchTop = OnScreen({0, PitchLayout::ArtHalfWidth, 0}).y;
    float pitchBottom = OnScreen({0, -PitchLayout::ArtHalfWidth, 0}).y;
    int plainCount = 0, samples = 0;
    for (float y = 2; y < static_cast<float>(tall.h); y += 6) {
        // Skips the pitch and the band with a margin of 2 pixels, leaving only the areas the
        // backdrop has to fill.
        if ((y > pitchBottom - 2 && y < pitchTop + 2) || y > Band().Y - 2) continue;
        // The mask drops the low three bits of each channel, so small rounding differences still
        // count as the plain colour.
        for (float x = 2; x < static_cast<float>(tall.w); x += 6, ++samples)
            plainCount += (Pixel(x, y) & 0xf8f8f8) == (plainPixel & 0xf8f8f8);
    }
    // Makes sure the skips above left enough points to judge. The limit below is then one in
    // twenty: of 1000 samples, at most 49 may be plain.
    ASSERT_GT(samples, 100);
    EXPECT_LT(plainCount, samples / 20) << plainCount << " of " << samples << " samples are plain";
    // The band's words are drawn twice as large as the one-row band would draw them here (its
    // boxes, 24 and 18 units high, stood under 8 and 6 pixels), inside the window and the band.
    for (auto* block : {Panel()._localPlayer.Get(), Panel()._remotePlayer.Get()})
        for (Engine::Text* text : {block->_userInfo->_name.Get(), block->_teamName.Get()}) {
            Engine::Rect r = text->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
            // Chooses the height limit: 15 for the player's name and 11.5 for the team's, a little
            // under twice the 8 and 6 pixels mentioned above.
            bool name = text == block->_userInfo->_name.Get();
            EXPECT_GE(r.Height, name ? 15 : 11.5f) << text->GetGameObject().Name();
            EXPECT_GE(r.X, 0) << text->GetGameObject().Name();
            EXPECT_LE(r.XMax(), static_cast<float>(tall.w)) << text->GetGameObject().Name();
            EXPECT_GE(r.Y, Band().Y) << text->GetGameObject().Name();
        }
    // A wide window again: one row as before.
    display->Resize(1280, 720);
    Steps(2);
    ExpectWholePitch({1280, 720, "16:9"}, true);
    EXPECT_NEAR(Band().Height, Zolt::UI::Game::FieldFrame::TopPanelHeight, 1);
}

TEST_F(MatchViewTest, ResizingDuringAMatchKeepsThePitchWhole) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    // One match lives through all three sizes, 900x700, 2520x1080 and 1280x720, so the framing
    // must follow the window both ways.
    for (const WindowShape& s : {Shapes[1], Shapes[7], Shapes[4]}) {
        display->Resize(s.w, s.h);
        Steps(2);
        ExpectWholePitch(s, true);
    }
}

TEST_F(MatchViewTest, ShootOutMarksStayInsideTheBand) {
    for (const WindowShape& s : {Shapes[0], Shapes[4], Shapes[7]}) {
        SCOPED_TRACE(s.name);
        display->Resize(s.w, s.h);
        Start(Zolt::Enums::GameType::Penalty);
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
        Panel()._localPenaltyPlayer->UpdateScore(1);
        Steps(2);
        // The posts' pixels are left out here; only the framing and the band are checked.
        ExpectWholePitch(s, false);
        Engine::Rect band = Band();
        for (auto* row : {Panel()._localPenaltyPlayer.Get(), Panel()._remotePenaltyPlayer.Get()}) {
            // The rectangles of a hidden row would prove nothing about what is shown.
            ASSERT_TRUE(row->GetGameObject().ActiveInHierarchy());
            for (auto& mark : row->_targets) {
                Engine::Rect r = mark->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
                EXPECT_GE(r.X, 0);
                EXPECT_LE(r.XMax(), static_cast<float>(s.w));
                EXPECT_GE(r.Y, band.Y);
                EXPECT_LE(r.YMax(), band.YMax());
            }
        }
        if (s.w == 1280) Save("matchscene-shootout-marks.png");
        TearDown();
        SetUp();
    }
}

TEST_F(MatchViewTest, EveryFrameThatShowsThePitchShowsItDressed) {
    auto args = DefaultInitArgs(Zolt::Enums::GameType::Single);
    args.PhisicsType = Zolt::Enums::PhysicsType::Regular;
    // Loads the scene directly and steps it one frame at a time, so that the earliest frames are
    // looked at too.
    Quarnix::UI::UIManager::Load<GameSceneController>({args});
    int drawnFrames = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step(1, Dt);
        auto* c = Controller();
        if (!c || !c->View) continue;
        Vector3 wall = OnScreen({0, PitchLayout::HalfWidth + PitchLayout::WallThickness / 2, 0});
        Vector3 grass = OnScreen({-7, 4, 0});
        Uint32 wallPixel = Pixel(wall.x, wall.y);
        Uint32 grassPixel = Pixel(grass.x, grass.y);
        // Tests the blue and green bytes against 208. A point outside the window does not pass
        // either: the second byte of 0xdeadbeef is 0xbe, or 190.
        bool showsWalls = (wallPixel & 0xff) > 0xd0 && ((wallPixel >> 8) & 0xff) > 0xd0;
        if (!showsWalls) continue;
        ++drawnFrames;
        EXPECT_NE(grassPixel, 0x0a2e22u) << "frame " << frame << " shows the walls on a bare pitch";
        EXPECT_TRUE(Panel().GetGameObject().ActiveInHierarchy()) << "frame " << frame << " has no top panel";
    }
    // Frames without walls are skipped, so this keeps the test from passing with nothing checked:
    // at least 21 of the 30 must show them.
    EXPECT_GT(drawnFrames, 20);
}

} // namespace

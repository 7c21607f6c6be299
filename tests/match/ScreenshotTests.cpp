/*
 * Draws the match offscreen, saves the frames as pictures and checks single pixels in them. World
 * points are turned into screen points by the pitch camera, and the colours found there are
 * compared by their distance. Thus the test can tell pitches apart, see discs against the ground
 * and find the aiming arrow without comparing whole images.
 */
#include "MatchFixture.h"

#include "engine/render/InputDriver.h"

#include <filesystem>
#include <vector>

namespace {

using namespace Zolt::UI::Game;
using Engine::Color;
using Engine::Vector3;

// The sum over red, green and blue runs from 0 for equal colours to 3 for black against white;
// alpha is not counted.
float Difference(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

/// Each case saves the frames it looks at (for people) and checks what they show.
class ScreenshotTest : public ZoltTest::DisplayMatchTest {
protected:
    std::filesystem::path Out(const std::string& name) {
        return std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name;
    }
    Engine::Vector2 Screen(Vector3 w) {
        Vector3 s = view->FieldCamera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    void Save(const std::string& name) {
        std::string error;
        // A failed assertion here leaves only this helper; the test itself runs on with its
        // remaining checks.
        ASSERT_TRUE(display->SaveScreenshot(Out(name), error)) << error;
    }
};

TEST_F(ScreenshotTest, KickOffOnEveryPitchAndTheAimingArrow) {
    using Zolt::Enums::PhysicsType;
    const std::pair<PhysicsType, const char*> types[] = {{PhysicsType::Regular, "Regular"},
                                                         {PhysicsType::Mud, "Mud"},
                                                         {PhysicsType::Sand, "Sand"},
                                                         {PhysicsType::Neon, "Neon"}};
    // A patch of open pitch, clear of lines, pieces and decorations.
    const Vector3 grass{-6.5f, 3.8f, 0};
    std::vector<Color> pitches;
    for (auto& [type, name] : types) {
        // The pitches share one scene, so the one from the previous pass is switched off before
        // the next is laid out.
        for (auto* o : {view->Regular.Get(), view->Mud.Get(), view->Sand.Get(), view->Neon.Get()})
            o->SetActive(false);
        LayOut(type);
        Steps(2);
        Save(std::string("match-kickoff-") + name + ".png");
        Color surface = FramePixel(Screen(grass));
        // Every disc stands out from the pitch around it.
        for (int i = 0; i < 5; ++i)
            EXPECT_GT(Difference(FramePixel(Screen(Local(i).GetTransform().Position())), surface), 0.1f)
                << name << " local disc " << i;
        // Comparing with the pitches seen so far covers each pair once, six in all.
        for (Color other : pitches)
            EXPECT_GT(Difference(surface, other), 0.05f) << name << " looks like another pitch";
        pitches.push_back(surface);
    }
    // Aim with the pointer: press on a disc and drag back; the arrow shows on the far side.
    Players().SetActivePlayerTurn(true);
    Vector3 at = Local(3).GetTransform().Position();
    // The pull below ends at (-2.4, -1.2) from the disc. This point lies exactly opposite, about 2
    // units out, where the arrow should be drawn.
    Vector3 arrowAt = at + Vector3{1.8f, 0.9f, 0};
    // The colour is read before the press so that the arrow can be told from what was there
    // already.
    Color before = FramePixel(Screen(arrowAt));
    Engine::InputDriver::PointerDown(Screen(at), Engine::PointSpace::Screen);
    Steps(1);
    for (int i = 1; i <= 6; ++i) {
        Engine::InputDriver::PointerMove(
            Screen(at + Vector3{-0.4f * static_cast<float>(i), -0.2f * static_cast<float>(i), 0}),
            Engine::PointSpace::Screen);
        Steps(1);
    }
    Save("match-aim.png");
    // The full pull is about 2.68 long, so more than 2 shows that the moves reached the disc.
    EXPECT_GT(Local(3).currentDistance, 2);
    Color arrow = FramePixel(Screen(arrowAt));
    EXPECT_TRUE(arrow.r > 0.8f && arrow.g > 0.5f && arrow.b < 0.35f)
        << arrow.r << " " << arrow.g << " " << arrow.b;
    EXPECT_GT(Difference(arrow, before), 0.3f);
}

} // namespace

#include "MatchFixture.h"

#include "engine/render/InputDriver.h"

#include <filesystem>

namespace {

using namespace Zolt::UI::Game;
using Engine::Vector3;

class ScreenshotTest : public ZoltTest::DisplayMatchTest {
protected:
    std::filesystem::path Out(const std::string& name) {
        return std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name;
    }
    Engine::Vector2 Screen(Vector3 w) {
        Vector3 s = view->FieldCamera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
};

TEST_F(ScreenshotTest, KickOffAndAimOnEveryPitch) {
    using Zolt::Enums::PhysicsType;
    const std::pair<PhysicsType, const char*> types[] = {{PhysicsType::Regular, "Regular"},
                                                         {PhysicsType::Mud, "Mud"},
                                                         {PhysicsType::Sand, "Sand"},
                                                         {PhysicsType::Neon, "Neon"}};
    for (auto& [type, name] : types) {
        for (auto* o : {view->Regular.Get(), view->Mud.Get(), view->Sand.Get(), view->Neon.Get()})
            o->SetActive(false);
        LayOut(type);
        Steps(2);
        std::string error;
        ASSERT_TRUE(display->SaveScreenshot(Out(std::string("match-kickoff-") + name + ".png"), error))
            << error;
    }
    // Aim with the pointer: press on a disc and drag back.
    Players().SetActivePlayerTurn(true);
    Vector3 at = Local(3).GetTransform().Position();
    Engine::InputDriver::PointerDown(Screen(at), Engine::PointSpace::Screen);
    Steps(1);
    for (int i = 1; i <= 6; ++i) {
        Engine::InputDriver::PointerMove(
            Screen(at + Vector3{-0.4f * static_cast<float>(i), -0.2f * static_cast<float>(i), 0}),
            Engine::PointSpace::Screen);
        Steps(1);
    }
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(Out("match-aim.png"), error)) << error;
    EXPECT_GT(Local(3).currentDistance, 2);
}

} // namespace

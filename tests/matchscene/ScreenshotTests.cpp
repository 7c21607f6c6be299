#include "MatchSceneFixture.h"

#include "engine/render/InputDriver.h"
#include "match/scene/ResultPopupController.h"

#include <filesystem>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;

class MatchScreenshotTest : public DrawnMatchSceneTest {
protected:
    void Save(const std::string& name) {
        std::string error;
        auto path = std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name;
        ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    }
};

TEST_F(MatchScreenshotTest, MatchUnderWayGoalAndResult) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(200); // the user's turn bar runs down
    Save("matchscene-underway.png");
    Model().RaoundWithOutGoal = 2;
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 3));
    Steps(20);
    Save("matchscene-goal.png");
    ASSERT_TRUE(StepUntilIn<State::GameWaitState>(8));
    Model().Score = {3, 1, true};
    Controller()->StateMachine.ApplyState<State::GameResultState>();
    ASSERT_TRUE(
        StepUntil([] { return Engine::FindObjectOfType<PopUps::ResultPopupController>() != nullptr; }, 1));
    Steps(40);
    Save("matchscene-result.png");
}

TEST_F(MatchScreenshotTest, ShootOutMarksAndPause) {
    Start(Zolt::Enums::GameType::Penalty);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Panel()._localPenaltyPlayer->UpdateScore(1);
    Panel()._remotePenaltyPlayer->UpdateScore(0);
    Steps(30);
    Save("matchscene-shootout.png");
    auto* panel = dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get());
    panel->_pauseBtn->OnClick.Invoke();
    Steps(5);
    Save("matchscene-pause.png");
}

} // namespace

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;

TEST_F(DrawnMatchSceneTest, AFlickWithTheMouseEndsTheUsersTurn) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    FlickDriver::FinishGlides(*Controller()->View);
    Steps(2);
    int flicks = 0;
    Players().OnMoveCompleted.Add([&](const Zolt::Domain::MoveData&) { ++flicks; });
    auto screen = [&](Engine::Vector3 w) {
        Engine::Vector3 s = Controller()->View->FieldCamera->WorldToScreenPoint(w);
        return Engine::Vector2{s.x, s.y};
    };
    Engine::Vector3 at = Local(3).GetTransform().Position();
    Engine::InputDriver::PointerDown(screen(at), Engine::PointSpace::Screen);
    Steps(1);
    for (int i = 1; i <= 6; ++i) {
        Engine::InputDriver::PointerMove(screen(at + Engine::Vector3{-0.4f * static_cast<float>(i), 0, 0}),
                                         Engine::PointSpace::Screen);
        Steps(1);
    }
    Engine::InputDriver::PointerUp(screen(at + Engine::Vector3{-2.4f, 0, 0}), Engine::PointSpace::Screen);
    ASSERT_TRUE(StepUntilIn<State::GamePlayState>(0.5f));
    EXPECT_EQ(flicks, 1);
    EXPECT_FALSE(Local(3).CanShoot());
}

} // namespace

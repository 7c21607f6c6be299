#include "MatchSceneFixture.h"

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

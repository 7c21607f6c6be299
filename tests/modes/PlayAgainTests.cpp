/*
 * Drives the match scene to its result popup and checks when that popup offers another match.
 * EndMatch forces the result state once the match is running, and Result looks the popup up in the
 * scene, giving null while there is none. One test invokes the popup's start button and compares
 * the new scene controller's start arguments with those of the old one; the other expects that
 * button hidden after a RemoteAI match that went to penalties.
 */
#include "matchscene/MatchSceneFixture.h"

#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "engine/render/Button.h"
#include "match/scene/ResultPopupController.h"

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Zolt::Enums::GameType;
using Zolt::Enums::PhysicsType;

class PlayAgainTest : public MatchSceneTest {
protected:
    PopUps::ResultPopupController* Result() {
        return Engine::FindObjectOfType<PopUps::ResultPopupController>();
    }
    /// The match ends 2 : 1 (or on a shoot-out that had 2 : 1 at its end) and shows its result.
    void EndMatch() {
        // Either state will do, because the match may be on this side's turn or the other's when
        // the result is forced.
        ASSERT_TRUE(StepUntil([&] { return In<State::GameTurnState>() || In<State::GameWaitState>(); }, 3));
        Model().Score = {2, 1, false};
        Controller()->StateMachine.ApplyState<State::GameResultState>();
        ASSERT_TRUE(StepUntil([&] { return Result() != nullptr; }, 1));
        Steps(3);
    }
};

TEST_F(PlayAgainTest, TheOfflineResultsOfferPlayAgainWithTheSameTeamsFormationsAndPitch) {
    for (GameType type : {GameType::Single, GameType::TwoPlayers, GameType::Penalty}) {
        // Names the game type in a failure message, since the same checks run for three types.
        SCOPED_TRACE(static_cast<int>(type));
        auto args = DefaultInitArgs(type);
        // The two sides differ in both team and formation, so a replay that swapped them would
        // fail the checks below.
        args.LocalTeam = {Zolt::Domain::Team("tovo_gold_star", 9, 9),
                          Zolt::UI::Configuration::Models::FormationModel("1-3-1")};
        args.OpponentTeam = {Zolt::Domain::Team("tovo_flag_Japan", 5, 5),
                             Zolt::UI::Configuration::Models::FormationModel("1-4-0")};
        args.Duration = Zolt::Domain::Duration(5);
        args.PhisicsType.reset(); // drawn at random: the match played again keeps the one drawn
        StartWith(args);
        // A copy, because these arguments are still compared after the replay has put another
        // controller in place.
        const auto first = Controller()->StartArgs;
        ASSERT_TRUE(first.PhisicsType.has_value());
        GameSceneController* before = Controller();
        EndMatch();
        auto* result = Result();
        ASSERT_TRUE(result->_start->GetGameObject().ActiveSelf());
        ASSERT_TRUE(result->_back->GetGameObject().ActiveSelf());
        EXPECT_EQ(result->_start->GetGameObject().FindChild("Text")->GetComponent<Engine::Text>()->GetText(),
                  "PLAY AGAIN");
        result->_start->OnClick.Invoke();
        // The lookup can give null between the two scenes, so that is tested before the address
        // and the model.
        ASSERT_TRUE(
            StepUntil([&] { return Controller() && Controller() != before && Controller()->Model; }, 3));
        Steps(3);
        const auto& again = Controller()->StartArgs;
        EXPECT_EQ(again.GameType, type);
        EXPECT_EQ(again.LocalTeam.Team.Name, "tovo_gold_star");
        EXPECT_EQ(again.OpponentTeam.Team.Name, "tovo_flag_Japan");
        EXPECT_EQ(again.LocalTeam.Formation.Name, "1-3-1");
        EXPECT_EQ(again.OpponentTeam.Formation.Name, "1-4-0");
        EXPECT_EQ(again.Duration.Minutes, 5);
        // Compared with the first match's arguments, as the type in args was left empty.
        EXPECT_EQ(again.PhisicsType, first.PhisicsType);
        // The forced 2 : 1 would add up to 3 here if the score were carried over.
        EXPECT_EQ(Model().Score.FirstTeam + Model().Score.SecondTeam, 0) << "from the kick-off";
        EXPECT_EQ(Result(), nullptr);
    }
}

TEST_F(PlayAgainTest, AComputerStandingInForAnOnlineOpponentIsNotPlayedAgainAfterItsShootOut) {
    Zolt::RegisterApplication();
    ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
    auto app = Zolt::AppModel::Instance();
    app->Player = std::make_shared<Zolt::Domain::PlayerInfo>("p-ada", "Ada");
    app->Game = std::make_shared<Zolt::Domain::GameInfo>();
    app->Game->OwnerId = "p-ada";
    app->Game->Opponent = std::make_shared<Zolt::Domain::PlayerInfo>("1", "Rival Rosa");
    Start(GameType::RemoteAI, 5);
    ASSERT_TRUE(StepUntil([&] { return Controller()->TopPanel.Get() != nullptr; }, 3));
    Steps(2);
    // A level match goes to the computer's shoot-out, whose result is that of a match against it.
    Controller()->SetPenaltyStrategy();
    Steps(3);
    // No kicks are played out: the helper writes the 2 : 1 itself.
    EndMatch();
    EXPECT_FALSE(Result()->_start->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Result()->_back->GetGameObject().ActiveSelf());
}

} // namespace

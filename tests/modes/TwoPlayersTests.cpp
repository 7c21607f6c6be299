/*
 * Plays two-player matches in the match scene and checks whose discs answer a flick, when a move
 * is watched, how the result is worded and where the turn cue stands. Player 1 has the scene's
 * local discs and player 2 the remote ones, and both flick by hand. A test starts a match, steps
 * frames until the state machine reaches the state it needs, then acts and reads the model or the
 * objects in the scene. The fixture's helpers cover the two common paths: up to player 2's wait,
 * and straight to the result pop-up.
 */
#include "ShippedLanguage.h"
#include "matchscene/MatchSceneFixture.h"

#include "engine/render/RectTransform.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TurnCueComponent.h"
#include "modes/GameStrategies.h"
#include "modes/UpdateLeaderBoardsCommand.h"

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using namespace Zolt::UI::Game::State;
using Engine::Vector3;
using Zolt::Enums::GameType;
using Score = Zolt::Domain::MatchResult::Score;
using Quarnix::Localisation::LocalisationLanguageType;
namespace T2 = Zolt::UI::Game::Strategy::Commands::TwoPlayers;

class TwoPlayersTest : public MatchSceneTest {
protected:
    /// Drags from `disc` against `direction` and lets go, as a finger would: a disc that does not
    /// take flicks ignores it.
    static void Flick(Components::PlayerComponent& disc, Vector3 direction, float drag = 2.5f) {
        // The finger ends up on the far side of the disc from where the shot goes. Normalising
        // leaves the length of the pull to `drag` alone: direction {1, 0.4, 0} with drag 1 puts
        // the finger about 0.93 to the left of the disc and 0.37 below it.
        Vector3 at = disc.GetTransform().Position();
        disc.DragTo(at - direction.Normalized() * drag);
        disc.Release();
    }
    /// Player 1 flicks a disc sideways and the move is watched until player 2's turn.
    void PlayerOneMoves() {
        // The match must have been started already. A failed ASSERT leaves just this helper, and
        // the calling test carries on with its own checks.
        ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
        Steps(2);
        Flick(Local(4), {0, 1, 0}, 1.0f);
        ASSERT_TRUE(StepUntilIn<GameWaitState>(10));
        Steps(2); // the wait command starts on the frame after the wait state
    }
    // One disc that can shoot or shows its ring is enough for true, so a false result proves both
    // are off for the whole team. Tests that need every disc ready loop over the team themselves.
    // An empty team gives false.
    static bool TakesFlicks(const std::vector<PlayersController::PlayerRef>& team) {
        for (auto& disc : team)
            if (disc->CanShoot() || disc->selectionCircle->ActiveSelf()) return true;
        return false;
    }
    /// A match that stands at `fullTime` when its clock has run, is settled by a shoot-out when
    /// `final` differs, and then shows its result pop-up.
    PopUps::ResultPopupController* EndMatch(Score fullTime, std::optional<Score> final) {
        // The checks in here are EXPECT because ASSERT needs a function that returns void, and
        // this one returns the pop-up.
        Start(GameType::TwoPlayers);
        EXPECT_TRUE(StepUntilIn<GameTurnState>(1));
        Model().Score = fullTime;
        if (final) {
            // The full-time score has to be in the model before the switch, because the result
            // line reports it apart from the shoot-out. `final` then replaces it as the running
            // total, with the full-time goals still included.
            Controller()->SetPenaltyStrategy();
            Steps(3);
            Model().Score = *final;
        }
        // The result state is applied by hand, so no clock has to run out. Callers check the
        // returned pointer for null before they read its texts.
        Controller()->StateMachine.ApplyState<GameResultState>();
        Steps(5);
        return Engine::FindObjectOfType<PopUps::ResultPopupController>();
    }
};

TEST_F(TwoPlayersTest, PlayerTwosFlickIsWatchedAndItsGoalCountsForTheSecondTeam) {
    Start(GameType::TwoPlayers);
    PlayerOneMoves();
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    // Player 2's discs take the flick and show their rings; player 1's do not.
    for (auto& disc : Players()._remotePlayers) {
        EXPECT_TRUE(disc->CanShoot()) << disc->GetGameObject().Name();
        EXPECT_TRUE(disc->selectionCircle->ActiveSelf()) << disc->GetGameObject().Name();
    }
    EXPECT_FALSE(TakesFlicks(Players()._localPlayers));
    // Player 1's disc ignores a drag now.
    Vector3 before = Local(0).GetTransform().Position();
    Flick(Local(0), {1, 0, 0});
    Steps(1);
    // A squared speed below 0.01 is a speed below 0.1, which tolerates a little drift but not a
    // shot.
    EXPECT_LT(Local(0).GetBody()->Velocity().SqrMagnitude(), 0.01f);
    EXPECT_NEAR(Local(0).GetTransform().Position().x, before.x, 0.01f);
    // The ignored drag must not have ended player 2's turn either.
    ASSERT_TRUE(In<GameWaitState>());

    FlickDriver::FinishGlides(*Controller()->View);
    // The ball lies in player 1's half on the left, and player 2's disc goes 2.2 to its right at
    // the same height, at x = -11.8. A flick along -x therefore drives the ball straight towards
    // player 1's goal.
    Place(Ball(), {-14, -3, 0});
    Place(Remote(0), {-14 + 2.2f, -3, 0});
    Steps(1);
    Flick(Remote(0), {-1, 0, 0});
    // The flick ends the wait with failure: the move is watched.
    ASSERT_TRUE(StepUntilIn<GameSpectateState>(0.2f));
    Steps(2);
    EXPECT_NE(Engine::FindObjectOfType<T2::TwoPlayersGameSpectateCommand>(), nullptr);
    // While the move is watched, player 2 cannot flick a second time.
    EXPECT_FALSE(TakesFlicks(Players()._remotePlayers));
    ASSERT_TRUE(StepUntil([&] { return Model().Score.SecondTeam == 1; }, 3));
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 0.5f));
    // Player 1 conceded and kicks off, by hand.
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    EXPECT_TRUE(Model().Player()->IsTurn);
    EXPECT_FALSE(TakesFlicks(Players()._remotePlayers));
}

TEST_F(TwoPlayersTest, PlayerTwosTurnRunningOutPassesToPlayerOneWithNothingToWatch) {
    Start(GameType::TwoPlayers);
    PlayerOneMoves();
    auto now = [] { return Zolt::Domain::GameTime::GetCurrentSceneTime(); };
    // The time is first read two frames into the wait, which the tolerance on the measured 15 has
    // to cover.
    float start = now();
    // The limit of 20 is above the expected 15, so a turn that ends somewhat late fails on the
    // measured time and not on a bare timeout.
    ASSERT_TRUE(StepUntilIn<GameTurnState>(20));
    EXPECT_NEAR(now() - start, 15, 0.2f); // team time 5
    EXPECT_TRUE(Model().Player()->IsTurn);
    // No watch phase: no spectate command ran (a finished command stays for a second).
    EXPECT_EQ(Engine::FindObjectOfType<T2::TwoPlayersGameSpectateCommand>(true), nullptr);
    // Player 2's discs were switched off; player 1's take the flick.
    EXPECT_FALSE(TakesFlicks(Players()._remotePlayers));
    Steps(2);
    for (auto& disc : Players()._localPlayers)
        EXPECT_TRUE(disc->CanShoot()) << disc->GetGameObject().Name();
    // A late drag on player 2's disc moves nothing.
    Flick(Remote(0), {-1, 0, 0});
    Steps(1);
    EXPECT_LT(Remote(0).GetBody()->Velocity().SqrMagnitude(), 0.01f);
}

TEST_F(TwoPlayersTest, TheWinnerIsNamedWithConfettiAndNoTotalsChange) {
    struct Case {
        int first, second;
        const char* text;
    } cases[] = {{1, 2, "The Winner: Player 2"}, {3, 0, "The Winner: Player 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Start(GameType::TwoPlayers);
        ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
        Model().Score = {c.first, c.second, true};
        Controller()->StateMachine.ApplyState<GameResultState>();
        Steps(5);
        auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->_youWinText->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(result->_youWinText->GetText(), c.text);
        EXPECT_TRUE(result->_confetti->ActiveInHierarchy());
        EXPECT_TRUE(result->_start->GetGameObject().ActiveInHierarchy()) << "PLAY AGAIN";
        // The result is on show, yet no command that updates the totals exists.
        EXPECT_EQ(Engine::FindObjectOfType<Zolt::Net::Commands::UpdateLeaderBoardsCommand>(true), nullptr);
        // The menu has to be up before the next case starts its own match.
        result->_back->OnClick.Invoke();
        ASSERT_TRUE(StepUntil(
            [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; }, 1));
    }
}

TEST_F(TwoPlayersTest, ADrawGoesToAShootOutWherePlayerTwoKicksByHand) {
    Start(GameType::TwoPlayers);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Controller()->SetPenaltyStrategy();
    // The cast yields null for any other strategy, so this proves that the shoot-out runs by the
    // two-player rules.
    EXPECT_TRUE(dynamic_cast<Strategy::TwoPlayersPenaltyGameStrategy*>(Controller()->Strategy.get()));
    // Player 1 kicks first; then player 2's kick waits for a hand, not for the computer.
    ASSERT_TRUE(StepUntilIn<GameTurnState>(3));
    Steps(2);
    Flick(*Players().LocalPenaltyPlayer(), {1, 0.4f, 0}, 1.0f);
    ASSERT_TRUE(StepUntilIn<GameWaitState>(12));
    Steps(2);
    // It is the same wait command as in open play, so the kick stays with player 2's hand.
    EXPECT_NE(Engine::FindObjectOfType<T2::TwoPlayersGameWaitCommand>(), nullptr);
    EXPECT_TRUE(Players().RemotePenaltyPlayer()->CanShoot());
}

TEST_F(TwoPlayersTest, TheResultLineTellsTheFullTimeScoreAndTheShootOutApartInTheChosenLanguage) {
    struct Case {
        LocalisationLanguageType language;
        Score fullTime;
        // Empty when the match is decided at full time. Otherwise it is the total after the
        // shoot-out, and the line shows the difference: 4 : 5 after a 1 : 1 gives 3 : 4 on
        // penalties.
        std::optional<Score> final;
        const char* message;
        const char* line;
    } cases[] = {
        {LocalisationLanguageType::English,
         {2, 1, true},
         std::nullopt,
         "The Winner: Player 1",
         "2 : 1 after full time"},
        {LocalisationLanguageType::English,
         {1, 1, true},
         Score{4, 5, true},
         "The Winner: Player 2",
         "1 : 1 after full time, 3 : 4 on penalties"},
        {LocalisationLanguageType::German,
         {0, 0, true},
         Score{3, 2, true},
         "Sieger: Spieler 1",
         "0 : 0 nach regulärer Spielzeit, 3 : 2 im Elfmeterschießen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Made before the match starts, so that the pop-up is filled in this case's language, and
        // destroyed at the end of each pass.
        ShippedLanguage language(c.language);
        auto* result = EndMatch(c.fullTime, c.final);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->_youWinText->GetText(), c.message);
        EXPECT_EQ(result->_scoreText->GetText(), c.line);
        // The texts are read before this click, since it leaves the match and its pop-up behind.
        result->_back->OnClick.Invoke();
        ASSERT_TRUE(StepUntil(
            [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; }, 1));
    }
}

} // namespace

namespace {

TEST_F(TwoPlayersTest, EachTurnIsCuedWithThePlayersNumberOnTheirOwnHalf) {
    struct Case {
        LocalisationLanguageType language;
        const char* first;
        const char* second;
    } cases[] = {{LocalisationLanguageType::English, "PLAYER 1", "PLAYER 2"},
                 {LocalisationLanguageType::German, "SPIELER 1", "SPIELER 2"},
                 {LocalisationLanguageType::French, "JOUEUR 1", "JOUEUR 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ShippedLanguage language(c.language);
        Start(GameType::TwoPlayers);
        auto* cue = Engine::FindObjectOfType<TurnCueComponent>();
        ASSERT_NE(cue, nullptr);
        // Measured afresh at each call, because the cue changes sides between the two checks.
        auto centreX = [&] {
            return cue->_cue->GetComponent<Engine::RectTransform>()->ScreenRect().Center().x;
        };
        ASSERT_TRUE(StepUntil([&] { return cue->Last() == TurnCueComponent::Cue::YourTurn; }, 1));
        EXPECT_EQ(cue->_text->GetText(), c.first);
        EXPECT_LT(centreX(), 640) << "player 1 plays the left half";
        PlayerOneMoves();
        // Both players get the same kind of cue, YourTurn, so the kind cannot tell them apart. The
        // side and the text do.
        ASSERT_TRUE(StepUntil([&] { return cue->LastOnOtherSide(); }, 2));
        EXPECT_EQ(cue->Last(), TurnCueComponent::Cue::YourTurn);
        EXPECT_EQ(cue->_text->GetText(), c.second);
        EXPECT_GT(centreX(), 640) << "player 2 plays the right half";
    }
}

} // namespace

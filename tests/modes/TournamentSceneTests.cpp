/*
 * Plays a knockout cup through the real scenes: bracket, match, result pop-up, then back to the
 * bracket or out to the menu or configuration. The helpers of the fixture press the same buttons a
 * player would and step the engine until the next scene is there, but a match is ended by setting
 * its score and forcing the result state. The tests then compare three views of one cup: the
 * tournament in the user model, the copy stored in the user's folder and what the bracket shows.
 * Much of the checking is about when leaving asks first, and whether the cup is dropped or kept
 * afterwards. A helper that works on the bracket or the match needs that scene to be open already.
 */
#include "ShippedLanguage.h"
#include "matchscene/MatchSceneFixture.h"

#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/GameConfig.h"
#include "app/Tournament.h"
#include "app/UserTournament.h"
#include "match/scene/MatchTimerCommand.h"
#include "match/scene/ResultPopupController.h"
#include "modes/GameStrategies.h"
#include "modes/LiveTournamentPopupController.h"
#include "modes/TournamentScene.h"
#include "modes/TournamentSceneController.h"
#include "screens/ConfigurationInitState.h"
#include "screens/ConfigurationSceneController.h"

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using namespace Zolt::UI::Game::State;
using Zolt::AppModel;
using Zolt::Enums::GameType;
using Zolt::UI::PopUps::LiveTournamentPopupController;
using Zolt::UI::Tournament::TournamentSceneController;
namespace Menu = Zolt::UI::Menu;

class TournamentTest : public MatchSceneTest {
protected:
    // The order matters: the base scene comes first, then the registrations, then the wait.
    // Without a ready application the user model that Cup() reads could not be relied on.
    void SetUp() override {
        MatchSceneTest::SetUp();
        Zolt::UI::Tournament::RegisterTournamentScene();
        // The cup lives in the user model, which the application makes ready first.
        Zolt::RegisterApplication();
        ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
    }

    // The same team is used throughout, so the tests can look for "tovo_flag_Brazil" in the model
    // and, with the texture folder in front, on the bracket.
    static GameModel::GameTeam User() {
        return {Zolt::Domain::Team("tovo_flag_Brazil", 9, 6),
                Zolt::UI::Configuration::Models::FormationModel("1-2-2")};
    }
    // Looks the controller up afresh at each call, as scenes are replaced during a test. The
    // result is null when no bracket is open, which some tests check directly.
    TournamentSceneController* Bracket() { return Engine::FindObjectOfType<TournamentSceneController>(); }
    // Null once the cup is dropped. The shared pointer is fetched anew each time, so a test sees
    // the present cup and not one it held on to.
    std::shared_ptr<Zolt::Domain::Tournament> Cup() {
        return AppModel::Instance()->UserTournament->Tournament;
    }
    /// The number of rounds of the cup in the user's folder, as the next start would read it
    /// (0: no cup stored).
    size_t StoredRounds() {
        using Zolt::Domain::UserTournament;
        // Reads from storage instead of AppModel, so a cup that changed in memory but was not
        // saved shows up as a wrong count.
        auto stored = UserTournament::Load(Quarnix::Data::StorageType::Documents, UserTournament::FILE_NAME);
        return stored && stored->Tournament ? stored->Tournament->Rounds.size() : 0;
    }
    template <class T> bool StepUntilFound(float seconds) {
        return StepUntil([] { return Engine::FindObjectOfType<T>() != nullptr; }, seconds);
    }
    /// A new cup's bracket, settled.
    void OpenNewCup() {
        // Passing InitArgs draws a new cup; the tests that load the same scene without arguments
        // get the kept one back.
        Quarnix::UI::UIManager::Load<TournamentSceneController>(
            {TournamentSceneController::InitArgs(User(), Zolt::Domain::Duration(3), GameType::Tournament)});
        ASSERT_TRUE(StepUntilFound<TournamentSceneController>(1));
        Steps(3);
        ASSERT_TRUE(Cup());
    }
    /// Start on the bracket, then the cup's match, up to the user's first turn.
    void StartCupMatch() {
        // The match controller can exist before its model does, so both are awaited before the
        // state is asked for. The tests that follow read Model() without checking it.
        Bracket()->View->Start->OnClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return Controller() && Controller()->Model; }, 2));
        ASSERT_TRUE(StepUntilIn<GameTurnState>(2));
    }
    /// Ends the match with that score and shows its result.
    PopUps::ResultPopupController* EndMatch(int user, int opponent) {
        // The score goes in before the state is applied, because the result state works from it.
        // No clock has to run out. The return value is null if no pop-up came, and since ASSERT
        // macros need a void function, the callers do that check.
        Model().Score = {user, opponent, true};
        Controller()->StateMachine.ApplyState<GameResultState>();
        Steps(5);
        return Engine::FindObjectOfType<PopUps::ResultPopupController>();
    }
    /// The result's start button, back to the settled bracket.
    void BackToBracket(PopUps::ResultPopupController& result) {
        result._start->OnClick.Invoke();
        ASSERT_TRUE(StepUntilFound<TournamentSceneController>(2));
        Steps(3);
    }
    /// The slots of round `group` that show a team, and which of them light the user.
    struct Shown {
        // Counts a slot only when both of its teams are visible, so a half-filled slot adds a name
        // but no slot.
        int slots = 0;
        std::vector<std::string> names;
        // Counts lit sides over the whole round. One means the user is marked exactly once, zero
        // that the user is not in that round.
        int lit = 0;
    };
    // Walks the slots in order and puts the local side's name before the opponent's, which lets a
    // test compare the list with the drawn matches. A new cup's first round gives 4 slots, 8 names
    // and 1 lit side. The at() call throws for a round the view has no group for.
    Shown GroupShows(size_t group) {
        Shown shown;
        auto* g = Bracket()->View->Groups.at(group).Get();
        for (auto& slot : g->_teams) {
            bool local = slot->_localTovo->GetGameObject().ActiveSelf();
            bool other = slot->_opponentTovo->GetGameObject().ActiveSelf();
            if (local && other) ++shown.slots;
            if (local) shown.names.push_back(slot->_localTovo->TexturePath);
            if (other) shown.names.push_back(slot->_opponentTovo->TexturePath);
            shown.lit += slot->_localShining->GetGameObject().ActiveSelf() +
                         slot->_opponentShining->GetGameObject().ActiveSelf();
        }
        return shown;
    }
    /// Per round, whether the gold line from the user's slot onwards is shown (all of it or none).
    std::vector<int> LitPaths() {
        // Gives one entry per round, 1 for a lit path and 0 for a dark one. After a single won
        // round the result is {1, 0, 0}. A path with only some of its lines visible, or with no
        // lines, is reported as a failure here, so the entry can stay a plain yes or no.
        std::vector<int> lit;
        for (auto& round : Bracket()->View->Paths) {
            int shown = 0;
            for (auto& line : round)
                shown += line->GetGameObject().ActiveInHierarchy();
            EXPECT_TRUE(shown == 0 || shown == static_cast<int>(round.size())) << "a path half lit";
            EXPECT_FALSE(round.empty());
            lit.push_back(shown > 0);
        }
        return lit;
    }
    // Turns a team name into the texture path the slots carry, so "tovo_flag_Brazil" becomes
    // "Tovos/tovo_flag_Brazil".
    static std::string Tovo(const std::string& name) { return "Tovos/" + name; }
    bool StartShown() { return Bracket()->View->Start->GetGameObject().ActiveInHierarchy(); }
    /// Leaving the bracket opens the configuration of a new cup.
    void ExpectNewCupConfiguration() {
        using Zolt::UI::Configuration::ConfigurationSceneController;
        using Zolt::UI::Configuration::States::ConfigurationInitState;
        ASSERT_TRUE(StepUntilFound<ConfigurationSceneController>(2));
        Steps(2);
        auto* config = Engine::FindObjectOfType<ConfigurationSceneController>();
        // The cast gives null if the configuration is in another state, and the assertion then
        // stops before the game type is read.
        auto* state = dynamic_cast<ConfigurationInitState*>(config->StateMachine.State());
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GameType(), GameType::Tournament);
    }
    // Null while no question is open. Looking it up each time avoids using a pointer to a pop-up
    // that has since closed.
    LiveTournamentPopupController* LeaveQuestion() {
        return Engine::FindObjectOfType<LiveTournamentPopupController>();
    }
};

TEST_F(TournamentTest, ANewCupShowsItsFirstRoundWithTheUserLitAndLeavesAtOnceBeforeTheFirstMatch) {
    OpenNewCup();
    EXPECT_EQ(Bracket()->View->TournamentText->GetText(), "Tournament");
    Shown first = GroupShows(0);
    EXPECT_EQ(first.slots, 4);
    std::vector<std::string> drawn;
    // Collects both teams of each match in draw order, the same order GroupShows uses, so the
    // comparison also catches swapped sides.
    for (const auto& m : Cup()->Rounds[0].Matchs) {
        drawn.push_back(Tovo(m.FirstTeam.Name));
        drawn.push_back(Tovo(m.SecondTeam.Name));
    }
    EXPECT_EQ(first.names, drawn);
    // The user is expected on the first side of the first match, which is where the lit slot is
    // looked for below.
    EXPECT_EQ(first.names.front(), Tovo("tovo_flag_Brazil"));
    EXPECT_EQ(first.lit, 1);
    EXPECT_TRUE(Bracket()->View->Groups[0]->_teams[0]->_localShining->GetGameObject().ActiveSelf());
    EXPECT_EQ(GroupShows(1).slots, 0);
    EXPECT_EQ(GroupShows(2).slots, 0);
    EXPECT_EQ(LitPaths(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(StartShown());
    // Back before any match: no question, the cup is dropped.
    Bracket()->View->Back->OnClick.Invoke();
    // One step gives a question the chance to open; without it the null check would prove little.
    Steps(1);
    EXPECT_EQ(LeaveQuestion(), nullptr);
    ExpectNewCupConfiguration();
    EXPECT_FALSE(Cup());
}

TEST_F(TournamentTest, ACupKeptFromBeforeIsNotDroppedUnaskedEvenBeforeItsFirstMatch) {
    OpenNewCup();
    // The game closed on the new bracket; the menu's TOURNAMENT opens the kept cup again.
    Quarnix::UI::UIManager::Load<TournamentSceneController>();
    ASSERT_TRUE(StepUntilFound<TournamentSceneController>(1));
    Steps(3);
    // A new cup has one round in storage before it is played. Being kept is what makes BACK ask
    // here, while the cup opened in the test before leaves at once.
    ASSERT_EQ(StoredRounds(), 1u);
    Bracket()->View->Back->OnClick.Invoke();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr) << "BACK would throw the kept cup away unasked";
    LeaveQuestion()->_cancelBtn->OnClick.Invoke();
    Steps(2);
    EXPECT_TRUE(Cup());
    EXPECT_NE(Bracket(), nullptr);
}

TEST_F(TournamentTest, StartPlaysTheCurrentOpponentWithADrawnFormation) {
    OpenNewCup();
    // Taken before the match starts, so the match model is compared with what the bracket had
    // announced.
    std::string opponent = Cup()->GetCurrentOpponentTeam().Name;
    StartCupMatch();
    EXPECT_EQ(Controller()->StartArgs.GameType, GameType::Tournament);
    EXPECT_EQ(Model().LocalTeam.Team.Name, "tovo_flag_Brazil");
    EXPECT_EQ(Model().OponentTeam.Team.Name, opponent);
    // The formation is drawn at random, so the test accepts whichever configured name comes up and
    // rejects a name missing from the configuration.
    auto keys = Zolt::AppConfig::Game()->TeamFormations.Keys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), Model().OponentTeam.Formation.Name), keys.end())
        << Model().OponentTeam.Formation.Name;
    EXPECT_FALSE(Logged("No formation named")) << "the opponent's formation is the cup's to draw";
}

TEST_F(TournamentTest, AWonRoundLeadsToTheNextRoundAndBackThenAsksBeforeDroppingTheCup) {
    OpenNewCup();
    StartCupMatch();
    EXPECT_EQ(StoredRounds(), 1u) << "the new cup is kept as it is drawn";
    auto* result = EndMatch(2, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(StoredRounds(), 2u) << "the won round is kept as the result shows";
    EXPECT_TRUE(result->_youWinText->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(result->_tournament->ActiveInHierarchy());
    EXPECT_TRUE(result->_back->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(result->_start->GetGameObject().ActiveInHierarchy());
    // The result pointer is not used after this call, since the pop-up belongs to the match that
    // is being left.
    BackToBracket(*result);
    ASSERT_EQ(Cup()->Rounds.size(), 2u);
    EXPECT_EQ(GroupShows(0).slots, 4);
    Shown second = GroupShows(1);
    EXPECT_EQ(second.slots, 2);
    // The winner moves to the front of the next round too, so the user stays in the first slot.
    EXPECT_EQ(second.names.front(), Tovo("tovo_flag_Brazil"));
    EXPECT_EQ(second.lit, 1);
    EXPECT_EQ(GroupShows(2).slots, 0);
    EXPECT_EQ(LitPaths(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(StartShown());
    // Back now asks; cancel keeps the cup and the bracket.
    Bracket()->View->Back->OnClick.Invoke();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr);
    EXPECT_EQ(LeaveQuestion()->_notificationText->GetText(), "Are you sure to quit current tournament?");
    LeaveQuestion()->_cancelBtn->OnClick.Invoke();
    Steps(2);
    EXPECT_EQ(LeaveQuestion(), nullptr);
    EXPECT_TRUE(Cup());
    EXPECT_NE(Bracket(), nullptr);
    // The device's back key asks too; confirm leaves and drops the cup.
    Bracket()->OnBackClick();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr);
    LeaveQuestion()->_confirmBtn->OnClick.Invoke();
    ExpectNewCupConfiguration();
    EXPECT_FALSE(Cup());
    EXPECT_EQ(StoredRounds(), 0u) << "a dropped cup is not found again at the next start";
}

TEST_F(TournamentTest, LosingTheFirstRoundFinishesTheCupWithEveryRoundDrawn) {
    OpenNewCup();
    StartCupMatch();
    // A defeat ends the cup for the user, yet the remaining rounds are still filled in: 4, 2 and 1
    // matches, with the user lit in neither of the later two.
    auto* result = EndMatch(0, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_youLoseText->GetText(), "LOSE");
    EXPECT_FALSE(result->_back->GetGameObject().ActiveInHierarchy());
    BackToBracket(*result);
    EXPECT_TRUE(Cup()->IsFinished());
    EXPECT_EQ(GroupShows(0).slots, 4);
    EXPECT_EQ(GroupShows(1).slots, 2);
    EXPECT_EQ(GroupShows(2).slots, 1);
    EXPECT_EQ(GroupShows(1).lit + GroupShows(2).lit, 0);
    EXPECT_EQ(LitPaths(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(StartShown());
    // A finished cup leaves without a question.
    Bracket()->View->Back->OnClick.Invoke();
    Steps(1);
    EXPECT_EQ(LeaveQuestion(), nullptr);
    ExpectNewCupConfiguration();
    EXPECT_FALSE(Cup());
}

TEST_F(TournamentTest, WinningTheFinalShowsTheCupPanelWithoutBackAndTheFinishedBracket) {
    OpenNewCup();
    // Two rounds won 1 : 0 in the model alone bring the cup from one round to three, so only the
    // final has to be played through the scenes.
    Cup()->PlayNextRound(1, 0);
    Cup()->PlayNextRound(1, 0);
    ASSERT_EQ(Cup()->Rounds.size(), 3u);
    StartCupMatch();
    auto* result = EndMatch(3, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->_tournament->ActiveInHierarchy());
    EXPECT_EQ(result->_youWinTournamentText->GetText(), "YOU WIN");
    EXPECT_EQ(result->_tournamentText->GetText(), "TOURNAMENT");
    EXPECT_TRUE(result->_confetti->ActiveInHierarchy());
    EXPECT_FALSE(result->_back->GetGameObject().ActiveInHierarchy());
    BackToBracket(*result);
    EXPECT_TRUE(Cup()->IsWon());
    EXPECT_EQ(GroupShows(2).lit, 1);
    EXPECT_EQ(LitPaths(), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(StartShown());
}

TEST_F(TournamentTest, ALevelMatchGoesToAShootOutWhoseWinnerAdvances) {
    OpenNewCup();
    StartCupMatch();
    // The level score stands in the model before the shoot-out strategy is chosen. The strategy
    // must be the tournament's own, as a plain shoot-out is a different class.
    Model().Score = {1, 1, true};
    Controller()->SetPenaltyStrategy();
    EXPECT_TRUE(dynamic_cast<Strategy::TournamentPenaltyGameStrategy*>(Controller()->Strategy.get()));
    Steps(3);
    // The final score includes the goals of full time: 5 : 4 after 1 : 1 means 4 : 3 on penalties.
    // What counts for the cup is that the user is ahead.
    auto* result = EndMatch(5, 4);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->_youWinText->GetGameObject().ActiveInHierarchy());
    ASSERT_EQ(Cup()->Rounds.size(), 2u);
    EXPECT_EQ(Cup()->Rounds[1].Matchs[0].FirstTeam.Name, "tovo_flag_Brazil");
}

TEST_F(TournamentTest, EachRoundsResultLineTellsTheFullTimeScoreAndTheShootOutApartInTheChosenLanguage) {
    using Quarnix::Localisation::LocalisationLanguageType;
    // Each row is one round of the same cup, so the order is part of the test: the first two must
    // be won to reach the next, and only the last may be lost. The penalties in the line are final
    // minus full time, so 4 : 5 after 2 : 2 reads 2 : 3.
    struct Round {
        LocalisationLanguageType language;
        int fullTimeUser, fullTimeOpponent;
        int finalUser, finalOpponent; // the same as full time when no shoot-out was needed
        const char* line;
    } rounds[] = {
        {LocalisationLanguageType::English, 2, 1, 2, 1, "2 : 1 after full time"},
        {LocalisationLanguageType::English, 1, 1, 5, 4, "1 : 1 after full time, 4 : 3 on penalties"},
        {LocalisationLanguageType::German, 2, 2, 4, 5,
         "2 : 2 nach regulärer Spielzeit, 2 : 3 im Elfmeterschießen"},
    };
    OpenNewCup();
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.line);
        // Made before the match starts and destroyed at the end of the loop body, so a round's
        // texts are in its own language and the former one is back before the next row.
        ShippedLanguage language(r.language);
        StartCupMatch();
        // A row whose final score equals full time skips the shoot-out. Otherwise the full-time
        // score has to be set first, as the expected line tells it apart from the final one.
        if (r.finalUser != r.fullTimeUser || r.finalOpponent != r.fullTimeOpponent) {
            Model().Score = {r.fullTimeUser, r.fullTimeOpponent, true};
            Controller()->SetPenaltyStrategy();
            Steps(3);
        }
        auto* result = EndMatch(r.finalUser, r.finalOpponent);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->_scoreText->GetText(), r.line);
        BackToBracket(*result);
    }
    // The shoot-out's winner went on and its loser was out: the final was lost.
    EXPECT_TRUE(Cup()->IsFinished());
    EXPECT_FALSE(Cup()->IsWon());
}

TEST_F(TournamentTest, BackAfterAWonMatchAsksAndKeepsTheCupForTheMenu) {
    OpenNewCup();
    StartCupMatch();
    auto* result = EndMatch(1, 0);
    ASSERT_NE(result, nullptr);
    // Leaving from the result differs from leaving the bracket: confirming here goes to the menu
    // and keeps the cup. Cancelling must leave the pop-up usable, which is why the same button is
    // pressed again.
    result->_back->OnClick.Invoke();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr);
    LeaveQuestion()->_cancelBtn->OnClick.Invoke();
    Steps(2);
    EXPECT_EQ(LeaveQuestion(), nullptr);
    result->_back->OnClick.Invoke();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr);
    LeaveQuestion()->_confirmBtn->OnClick.Invoke();
    ASSERT_TRUE(StepUntilFound<Menu::MenuSceneController>(2));
    ASSERT_TRUE(Cup());
    // Two rounds show that the won match counted and that leaving did not undo it.
    EXPECT_EQ(Cup()->Rounds.size(), 2u);
    // Coming back shows the cup where it was.
    Quarnix::UI::UIManager::Load<TournamentSceneController>();
    ASSERT_TRUE(StepUntilFound<TournamentSceneController>(1));
    Steps(3);
    EXPECT_EQ(GroupShows(1).slots, 2);
    EXPECT_TRUE(StartShown());
}

TEST_F(TournamentTest, ThePauseLetsTheClockRunAndLeavingFromItDropsTheCup) {
    OpenNewCup();
    StartCupMatch();
    auto* clock = Engine::FindObjectOfType<Commands::MatchTimerCommand>();
    ASSERT_NE(clock, nullptr);
    Controller()->OnPause();
    Steps(2);
    auto* pause = Engine::FindObjectOfType<PopUps::GamePausePopupController>();
    ASSERT_NE(pause, nullptr);
    // Measured with the pause already open. A hundred steps of 0.02 s should take two seconds off
    // the clock, and the tolerance of 0.1 leaves room for a few steps of difference.
    float before = clock->TimeLeft();
    Steps(100); // 2 s
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_NEAR(before - clock->TimeLeft(), 2.0f, 0.1f);
    pause->_backBtn->OnClick.Invoke();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr);
    LeaveQuestion()->_confirmBtn->OnClick.Invoke();
    ASSERT_TRUE(StepUntilFound<Menu::MenuSceneController>(2));
    // Leaving in the middle of a match gives the cup up, both in memory and in storage, unlike
    // leaving from a won result.
    EXPECT_FALSE(Cup());
    EXPECT_EQ(StoredRounds(), 0u);
}

TEST_F(TournamentTest, TheQuitQuestionHoldsWhileTurnsRunOutBehindIt) {
    using Pause = PopUps::GamePausePopupController;
    struct Case {
        const char* name;
        bool confirm;
    };
    for (const Case c : {Case{"confirm", true}, Case{"cancel", false}}) {
        // Gives the second case a fresh scene as well. The calls come in this order because the
        // framework has already run SetUp once and will run TearDown after the test, so the pairs
        // stay balanced.
        TearDown();
        SetUp();
        SCOPED_TRACE(c.name);
        OpenNewCup();
        StartCupMatch();
        Controller()->OnPause();
        Steps(2);
        ASSERT_NE(Engine::FindObjectOfType<Pause>(), nullptr);
        // The user's turn runs out behind the pause: the computer plays.
        ASSERT_TRUE(StepUntilIn<GameWaitState>(20));
        // Found again instead of kept from before the wait, as the change of turn is just what
        // might have closed it.
        auto* pause = Engine::FindObjectOfType<Pause>();
        ASSERT_NE(pause, nullptr) << "the pause went with the turn";
        pause->_backBtn->OnClick.Invoke();
        Steps(2);
        ASSERT_NE(LeaveQuestion(), nullptr);
        // The computer's move and the user's next turn pass behind the question.
        ASSERT_TRUE(StepUntilIn<GameTurnState>(20));
        // One more second in the new turn, so a pop-up that closes a little after the change is
        // noticed too.
        Steps(50);
        ASSERT_NE(LeaveQuestion(), nullptr) << "the question went with the turn";
        if (c.confirm) {
            LeaveQuestion()->_confirmBtn->OnClick.Invoke();
            ASSERT_TRUE(StepUntilFound<Menu::MenuSceneController>(2)) << "still in the match";
            EXPECT_FALSE(Cup());
        } else {
            // Cancelling closes the question and the pause beneath it, so play resumes at once and
            // a later pause has to open a new pop-up.
            LeaveQuestion()->_cancelBtn->OnClick.Invoke();
            Steps(2);
            EXPECT_EQ(LeaveQuestion(), nullptr);
            EXPECT_EQ(Engine::FindObjectOfType<Pause>(), nullptr);
            EXPECT_TRUE(Cup());
            // The match goes on and can be paused again.
            Controller()->OnPause();
            Steps(2);
            EXPECT_NE(Engine::FindObjectOfType<Pause>(), nullptr);
        }
    }
}

TEST_F(TournamentTest, ThePauseOpensOnceAndTheFinalWhistleClosesItAndItsQuestion) {
    using Pause = PopUps::GamePausePopupController;
    OpenNewCup();
    StartCupMatch();
    // Pressed twice (the button and the key in one frame): one pop-up.
    Controller()->OnPause();
    Controller()->OnPause();
    Steps(2);
    Controller()->OnPause();
    Steps(2);
    EXPECT_EQ(Engine::FindObjectsOfType<Pause>().size(), 1u);
    Engine::FindObjectOfType<Pause>()->_backBtn->OnClick.Invoke();
    Steps(2);
    ASSERT_NE(LeaveQuestion(), nullptr);
    // Time is up while the question is open: the result is what remains.
    auto* result = EndMatch(1, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(LeaveQuestion(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Pause>(), nullptr);
    ASSERT_TRUE(Cup());
    // The unanswered question must not drop the cup, and the 1 : 0 win still draws the second
    // round.
    EXPECT_EQ(Cup()->Rounds.size(), 2u);
}

} // namespace

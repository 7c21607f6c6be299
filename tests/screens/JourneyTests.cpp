#include "ScreensFixture.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/SoundManager.h"
#include "app/Tournament.h"
#include "look/LocalicedPopupController.h"
#include "match/GameRandom.h"
#include "match/PitchLayout.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/GameSceneController.h"
#include "match/scene/GameStates.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TopPanelPopupController.h"
#include "modes/GameStrategyFactory.h"
#include "modes/LiveTournamentPopupController.h"
#include "modes/TournamentSceneController.h"
#include "scripted/ScriptedStrategy.h"
#include "tools/drivers/FlickDriver.h"

#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace Zolt;
using namespace Zolt::UI;
using Engine::Vector2;
using Engine::Vector3;
using Enums::GameType;
namespace G = Zolt::UI::Game;

namespace {

/// Whole journeys of a person with the mouse: every screen is worked through the pointer.
class JourneyTest : public ZoltTest::ScreensTest {
protected:
    // The seed is set after the base has built the app, so each journey starts from the same
    // random sequence. The cup test relies on it to win at least one round.
    void SetUp() override {
        ScreensTest::SetUp();
        G::GameRandom::Seed(3);
    }
    void TearDown() override {
        // The time scale outlives the fixture, so it goes back to normal speed whatever the
        // journey left behind.
        Engine::Time::SetTimeScale(1);
        // Without the scripted layer a cup's journey may have laid over the modes.
        G::Strategy::GameStrategyFactory::Register();
        ScreensTest::TearDown();
    }
    Menu::MenuView& MenuView() { return *Menu()->View; }
    Configuration::ConfigurationView& ConfigView() { return *Config()->View; }
    G::GameSceneController* Game() { return Find<G::GameSceneController>(); }
    Tournament::TournamentSceneController* Bracket() { return Find<Tournament::TournamentSceneController>(); }
    // Polled while the match scene is still on its way, when Game() may be null.
    template <class S> bool GameIn() { return StateOf<S>(Game()) != nullptr; }
    // True once the configuration's first state exists and is running. The scene being loaded is
    // not enough.
    bool ConfigReady() {
        auto* state = StateOf<Configuration::States::ConfigurationInitState>(Config());
        return state && state->IsRunning();
    }
    bool BracketReady() {
        auto* state = StateOf<Tournament::States::TournamentInitState>(Bracket());
        return state && state->IsRunning();
    }
    /// From the menu through a button to the configuration scene.
    void ConfigureFromMenu(Engine::Button* button) {
        Click(button);
        ASSERT_TRUE(StepUntil([&] { return ConfigReady(); }, 60));
        Step(2);
    }
    /// Start, then the match up to its first turn.
    void StartMatch() {
        Click(ConfigView().Start.Get());
        // The match needs time before the first turn, so the limit here is far wider than for the
        // other scenes.
        ASSERT_TRUE(StepUntil([&] { return GameIn<G::State::GameTurnState>(); }, 600));
        Step(2);
    }
    G::PlayersController& Players() { return *Game()->View->Players; }
    // Sets a piece down at rest. The z of `at` is ignored in favour of the pitch's piece height,
    // and the velocity is cleared so that the piece does not roll on from where it was put.
    static void Place(G::Components::GameComponent& piece, Vector3 at) {
        piece.GetTransform().SetPosition({at.x, at.y, G::PitchLayout::PieceZ});
        if (auto* body = piece.GetBody()) body->SetVelocity({});
    }
    /// A drag with the mouse from the disc against `direction`, and letting go, as a person would.
    void MouseFlick(G::Components::PlayerComponent& disc, Vector3 direction, float drag) {
        // The disc flies opposite to the drag, so the pointer is pulled back along -direction.
        // With direction (1, 0, 0) and a drag of 2.5, it moves in five steps of 0.5 units to 2.5
        // units left of the disc, and is released there.
        Engine::Camera& camera = *Game()->View->FieldCamera;
        // The drag is planned in world units, so each point is projected through the field camera
        // to get the screen position.
        auto screen = [&](Vector3 w) {
            Vector3 s = camera.WorldToScreenPoint(w);
            return Vector2{s.x, s.y};
        };
        // Read once before the press, so the whole drag is measured from the same point.
        Vector3 at = disc.GetTransform().Position();
        Vector3 back = direction.Normalized() * -drag;
        Engine::InputDriver::PointerDown(screen(at), Engine::PointSpace::Screen);
        Step();
        // One frame per move, so the drag is seen to grow gradually and does not jump to its end.
        for (int i = 1; i <= 5; ++i) {
            Engine::InputDriver::PointerMove(screen(at + back * (static_cast<float>(i) / 5)),
                                             Engine::PointSpace::Screen);
            Step();
        }
        Engine::InputDriver::PointerUp(screen(at + back), Engine::PointSpace::Screen);
        Step();
    }
    G::PopUps::ResultPopupController* Result() { return Find<G::PopUps::ResultPopupController>(); }
    /// Plays the rest of the match at ten times the speed, without drawing the frames nobody looks
    /// at, until its result shows.
    bool RunToResult(int frames) {
        auto* render = world->GetSystem<Engine::RenderSystem>();
        render->SetDrawingEnabled(false);
        Engine::Time::SetTimeScale(10);
        // The result controller can be there before its panel is active, so both are checked. The
        // limit counts frames, and each covers ten times the usual game time.
        bool shown = StepUntil([&] { return Result() && Result()->_panel->ActiveInHierarchy(); }, frames);
        // Speed and drawing are restored even when the limit ran out, because StepUntil reports
        // that by returning false.
        Engine::Time::SetTimeScale(1);
        render->SetDrawingEnabled(true);
        Step(30); // the panel's entrance
        return shown;
    }
    /// The frame, for people to look at.
    void SaveFrame(const std::string& name) {
        // A failed save is reported with its reason, but the journey goes on.
        std::string error;
        EXPECT_TRUE(display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name, error))
            << error;
    }
    // Waits for the menu to be there and idle, as clicks are expected to work right after it.
    bool BackInTheIdleMenu() {
        return StepUntil([&] { return Menu() && MenuIdle(); }, 600);
    }
};

TEST_F(JourneyTest, MenuConfigurationMatchAndBackToTheMenuWithTheMouseOnly) {
    LaunchToMenu();
    ConfigureFromMenu(MenuView().BtnSinglePlayer.Get());
    auto& v = ConfigView();
    Click(v.Player1->TeamComponent()->_right.Get());
    Click(v.Player1->FormationComponent()->_right.Get());
    Click(v.Player2->TeamComponent()->_left.Get());
    Click(v.Duration->_right.Get());
    EXPECT_EQ(v.Duration->_textDescription->GetText(), "5 Min");
    // The lists are in the order the arrows follow, so an index says how many steps were taken
    // from the first entry.
    std::vector<Domain::Team> teams = AppConfig::Game()->GetTeams();
    auto formations = AppConfig::Game()->TeamFormations.Keys();
    StartMatch();
    const auto& args = Game()->StartArgs;
    EXPECT_EQ(args.GameType, GameType::Single);
    EXPECT_EQ(args.LocalTeam.Team.Name, teams[1].Name);
    EXPECT_EQ(args.LocalTeam.Formation.Name, formations[1]);
    // Side 2 started on the last team; one step back is the one before it.
    EXPECT_EQ(args.OpponentTeam.Team.Name, teams[teams.size() - 2].Name);
    EXPECT_EQ(args.Duration.Minutes, 5);
    // The pause button, then back: the menu again, every button live.
    auto* panel = dynamic_cast<G::PopUps::LocalTopPanelPopupController*>(Game()->TopPanel.Get());
    // The cast gives null for any other kind of top panel, and the pause button is reached through
    // this one.
    ASSERT_NE(panel, nullptr);
    Click(panel->_pauseBtn.Get(), 10);
    auto* pause = Find<G::PopUps::GamePausePopupController>();
    ASSERT_NE(pause, nullptr);
    Click(pause->_backBtn.Get());
    ASSERT_TRUE(BackInTheIdleMenu());
    EXPECT_EQ(Game(), nullptr);
    EXPECT_EQ(loads["Menu"], 1);
}

TEST_F(JourneyTest, MenuSettingsMusicLanguageAndBackWithTheMouseOnly) {
    LaunchToMenu();
    EXPECT_EQ(MenuView().TextSinglePlayer->GetText(), "SINGLE PLAYER");
    Click(MenuView().BtnSetting.Get());
    // The settings scene counts as open once its state machine has a current state.
    ASSERT_TRUE(StepUntil([&] { return Settings() && Settings()->StateMachine.State(); }, 60));
    Step(2);
    Setting::SettingView& v = *Settings()->View;
    ASSERT_TRUE(v.TglMusics->IsOn());
    Click(v.TglMusics.Get());
    EXPECT_FALSE(Services::SoundManager::Instance()->IsBackgroundMusicEnabled());
    Click(v.BtnChangeLenguage.Get());
    auto* popUp = Find<PopUps::LocalicedPopupController>();
    ASSERT_NE(popUp, nullptr);
    Click(popUp->_localicedComponent->_right.Get());
    Click(popUp->_localicedComponent->_right.Get());
    // The pop-up's own text changes some frames after the arrows, so the test waits for it before
    // confirming.
    ASSERT_TRUE(StepUntil([&] { return popUp->_languageText->GetText() != "Choose Language"; }, 60));
    Click(popUp->_localicedComponent->_confirm.Get());
    ASSERT_TRUE(StepUntil([&] { return Find<PopUps::LocalicedPopupController>() == nullptr; }, 10));
    // The settings scene stayed open under the pop-up, and its labels change without a reload.
    EXPECT_EQ(v.TextMusic->GetText(), "Música");
    Click(v.BtnBack.Get());
    ASSERT_TRUE(BackInTheIdleMenu());
    // The menu speaks the new language; both choices are stored.
    EXPECT_NE(MenuView().TextSinglePlayer->GetText(), "SINGLE PLAYER");
    // Reads the stored files themselves, so the choices are shown to be saved and not just held in
    // memory.
    auto settings = nlohmann::json::parse(folder.Read("GameSettings.json"));
    EXPECT_FALSE(settings.at("MusicEnabled").get<bool>());
    auto language = nlohmann::json::parse(folder.Read("Localisation.json"));
    EXPECT_EQ(language.at("LanguageType"), "Spanish");
}

TEST_F(JourneyTest, TwoPeoplePlayAWholeMatchWithTheMouseFromTheMenuBackToTheMenu) {
    LaunchToMenu();
    ConfigureFromMenu(MenuView().BtnTwoPlayer.Get());
    EXPECT_EQ(ConfigView().Player2->_playerName->GetText(), "PLAYER 2 TEAM");
    StartMatch();
    ASSERT_EQ(Game()->StartArgs.GameType, GameType::TwoPlayers);
    G::GameModel& model = *Game()->Model;
    // Player 1 kicks off with the mouse: a disc sideways.
    ASSERT_TRUE(model.Player()->IsTurn);
    MouseFlick(*Players()._localPlayers[4], {0, 1, 0}, 1.0f);
    // The squared speed is compared, so this asks for more than one unit per second.
    EXPECT_GT(Players()._localPlayers[4]->GetBody()->Velocity().SqrMagnitude(), 1);
    // Player 2 answers with the same mouse, and the move is watched.
    ASSERT_TRUE(
        StepUntil([&] { return model.Opponent()->IsTurn && GameIn<G::State::GameWaitState>(); }, 900));
    // On the shared device player 2's turn runs in GameWaitState, while GameTurnState stands for
    // player 1's.
    Step(2);
    auto& disc = *Players()._remotePlayers[4];
    MouseFlick(disc, {0, -1, 0}, 1.0f);
    EXPECT_GT(disc.GetBody()->Velocity().SqrMagnitude(), 1);
    EXPECT_TRUE(StepUntil([&] { return GameIn<G::State::GameSpectateState>(); }, 30));
    // Player 1 lines a disc up behind the ball in front of the far goal and shoots.
    ASSERT_TRUE(StepUntil([&] { return model.Player()->IsTurn && GameIn<G::State::GameTurnState>(); }, 900));
    Step(2);
    // Must come before the pieces are placed, or a glide still running could carry them away
    // again.
    G::FlickDriver::FinishGlides(*Game()->View);
    Place(*Players().Ball(), {14, -3, 0});
    // The disc stands at x = 11.8, 2.2 units behind the ball and at the same y, so a shot along +x
    // meets the ball head on.
    Place(*Players()._localPlayers[0], {14 - 2.2f, -3, 0});
    Step();
    MouseFlick(*Players()._localPlayers[0], {1, 0, 0}, 2.5f);
    // Going on before the goal is counted would speed up the match in the middle of the shot.
    ASSERT_TRUE(StepUntil([&] { return model.Score.FirstTeam == 1; }, 300));
    // Nobody scores again before full time.
    ASSERT_TRUE(RunToResult(60 * 60 * 4));
    EXPECT_EQ(model.Score.FirstTeam, 1);
    EXPECT_EQ(model.Score.SecondTeam, 0);
    auto* result = Result();
    ASSERT_NE(result, nullptr);
    // The one goal scored by the shot decides the match, 1 to 0.
    EXPECT_EQ(result->_youWinText->GetText(), "The Winner: Player 1");
    SaveFrame("result-two-players.png");
    ASSERT_TRUE(result->_back->GetGameObject().ActiveInHierarchy());
    Click(result->_back.Get());
    ASSERT_TRUE(BackInTheIdleMenu());
}

TEST_F(JourneyTest, AWholeCupFromTheMenuThroughTheBracketWithTheComputerPlayingTheTurns) {
    // The computer plays the user's turns; every screen is worked with the mouse.
    // A seed whose first rounds include a won one, so that the way out and back is walked.
    G::GameRandom::Seed(3);
    auto run = std::make_shared<G::Scripted::ScriptedRun>();
    run->Autoplay = true;
    G::Scripted::InstallScriptedStrategies(run);
    LaunchToMenu();
    ConfigureFromMenu(MenuView().BtnTournament.Get());
    std::string user = AppConfig::Game()->GetTeams().front().Name;
    Click(ConfigView().Start.Get());
    ASSERT_TRUE(StepUntil([&] { return BracketReady(); }, 60));
    auto cup = AppModel::Instance()->UserTournament->Tournament;
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->UserTeam.Team.Name, user);
    bool leftAndCameBack = false;
    for (int match = 0; match < 3 && !cup->IsFinished(); ++match) {
        SCOPED_TRACE("match " + std::to_string(match + 1));
        Step(2);
        ASSERT_TRUE(Bracket()->View->Start->GetGameObject().ActiveInHierarchy());
        Click(Bracket()->View->Start.Get());
        ASSERT_TRUE(StepUntil([&] { return GameIn<G::State::GameTurnState>(); }, 600));
        EXPECT_EQ(Game()->StartArgs.OpponentTeam.Team.Name, cup->GetCurrentOpponentTeam().Name);
        ASSERT_TRUE(RunToResult(60 * 60 * 6));
        auto* result = Result();
        ASSERT_NE(result, nullptr);
        if (!leftAndCameBack && result->_back->GetGameObject().ActiveInHierarchy()) {
            // A won round: leave through the question, then come back to the cup from the menu.
            SaveFrame("result-won-round.png");
            // Both buttons show, side by side.
            Engine::Rect back =
                result->_back->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
            Engine::Rect next =
                result->_start->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_TRUE(result->_start->GetGameObject().ActiveInHierarchy());
            EXPECT_LE(back.X + back.Width, next.X);
            Click(result->_back.Get(), 10);
            auto* question = Find<PopUps::LiveTournamentPopupController>();
            ASSERT_NE(question, nullptr);
            Click(question->_confirmBtn.Get());
            ASSERT_TRUE(BackInTheIdleMenu());
            ASSERT_EQ(AppModel::Instance()->UserTournament->Tournament, cup);
            Click(MenuView().BtnTournament.Get());
            leftAndCameBack = true;
        } else {
            Click(result->_start.Get());
        }
        ASSERT_TRUE(StepUntil([&] { return BracketReady(); }, 600));
        EXPECT_EQ(cup->Rounds.size(), cup->IsFinished() ? 3u : static_cast<size_t>(match + 2));
    }
    ASSERT_TRUE(cup->IsFinished());
    EXPECT_TRUE(leftAndCameBack) << "the seed no longer gives a won round: the way out through the "
                                    "question and back from the menu was not walked";
    Step(2);
    EXPECT_FALSE(Bracket()->View->Start->GetGameObject().ActiveInHierarchy());
    // A finished cup leaves at once for a new cup's configuration, and from there home.
    Click(Bracket()->View->Back.Get());
    ASSERT_TRUE(StepUntil([&] { return ConfigReady(); }, 60));
    EXPECT_FALSE(AppModel::Instance()->UserTournament->Tournament);
    EXPECT_EQ(StateOf<Configuration::States::ConfigurationInitState>(Config())->GameType(),
              GameType::Tournament);
    Click(ConfigView().Back.Get());
    ASSERT_TRUE(BackInTheIdleMenu());
}

} // namespace

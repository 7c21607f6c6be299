/*
 * Brings the drawn tournament bracket and a two-player match to chosen moments, saves a picture of
 * each and checks what is on screen through pixel colours and component state. The bracket is
 * drawn from the cup held in the application model, so a test changes the cup first, loads the
 * bracket scene again, and then saves and samples the frame.
 */
#include "matchscene/MatchSceneFixture.h"

#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/Tournament.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "match/scene/ResultPopupController.h"
#include "modes/TournamentScene.h"
#include "modes/TournamentSceneController.h"

#include <filesystem>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Color;
using Engine::Vector2;
using Zolt::Enums::GameType;
using Zolt::UI::Tournament::TournamentSceneController;

// Channels run from 0 to 1. Green is bounded on both sides: (1.0, 0.7, 0.2) passes, while white
// and bright yellow have too much green and a pure red too little.
bool Gold(Color c) {
    return c.r > 0.8f && c.g > 0.5f && c.g < 0.85f && c.b < 0.35f;
}

/// Each case saves the frames it looks at (for people) and checks what they show.
class ModeScreenshotTest : public DrawnMatchSceneTest {
protected:
    void SetUp() override {
        DrawnMatchSceneTest::SetUp();
        Zolt::UI::Tournament::RegisterTournamentScene();
        Zolt::RegisterApplication();
        ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
    }
    // The assertion leaves this helper, not the calling test, so a failed save is reported and the
    // checks after it still run.
    void Save(const std::string& name) {
        std::string error;
        auto path = std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name;
        ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    }
    Engine::Rect Area(Engine::Component& ui) {
        return ui.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    int GoldIn(Engine::Rect r) { return CountFramePixels({r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}, Gold); }
    TournamentSceneController* Bracket() { return Engine::FindObjectOfType<TournamentSceneController>(); }
    std::shared_ptr<Zolt::Domain::Tournament> Cup() {
        return Zolt::AppModel::Instance()->UserTournament->Tournament;
    }
    // With InitArgs a new cup is begun; with no arguments the cup already in the model is shown.
    // The extra frames let the scene settle before its pixels are read.
    void ShowBracket(Quarnix::Core::Args args = {}) {
        Quarnix::UI::UIManager::Load<TournamentSceneController>(std::move(args));
        ASSERT_TRUE(StepUntil([&] { return Bracket() != nullptr; }, 1));
        Steps(5);
    }
    /// Per round, the slots whose first emblem has the gold ring round it (the ring is wider
    /// than the emblem, so its left edge shows beside it).
    std::vector<int> LitRounds() {
        std::vector<int> lit;
        for (auto& group : Bracket()->View->Groups) {
            int n = 0;
            for (auto& slot : group->_teams) {
                Engine::Rect r = Area(*slot->_localShining);
                // One pixel at mid height, 5 in from the left: a ring at X 100, Y 40 and height 60
                // is sampled at (105, 70). The bool adds 0 or 1.
                n += Gold(FramePixel({r.X + 5, r.Y + r.Height / 2}));
            }
            lit.push_back(n);
        }
        return lit;
    }
    int StartGold() { return GoldIn(Area(*Bracket()->View->Start)); }
};

TEST_F(ModeScreenshotTest, TheBracketAtTheStartAfterAWonRoundAfterEliminationAndAfterTheWonFinal) {
    GameModel::GameTeam user{Zolt::Domain::Team("tovo_flag_Brazil", 9, 6),
                             Zolt::UI::Configuration::Models::FormationModel("1-2-2")};
    ShowBracket({TournamentSceneController::InitArgs(user, Zolt::Domain::Duration(3), GameType::Tournament)});
    Save("bracket-start.png");
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 0, 0}));
    EXPECT_GT(StartGold(), 500);

    Cup()->PlayNextRound(2, 1);
    ShowBracket();
    Save("bracket-won-round.png");
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 1, 0}));
    EXPECT_GT(StartGold(), 500);

    // A copy taken before the defeat lets the same cup be carried on along the winning branch
    // below.
    auto won = std::make_shared<Zolt::Domain::Tournament>(*Cup());
    Cup()->PlayNextRound(0, 1);
    ShowBracket();
    Save("bracket-out.png");
    // The lost second round still lights its slot, because the user reached it; the final stays
    // dark.
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(Bracket()->View->Start->GetGameObject().ActiveInHierarchy());

    // From here Cup() returns the copy with one round won, so two more wins complete the three
    // rounds.
    Zolt::AppModel::Instance()->UserTournament->Tournament = won;
    Cup()->PlayNextRound(1, 0);
    Cup()->PlayNextRound(4, 2);
    ShowBracket();
    Save("bracket-won-cup.png");
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(Bracket()->View->Start->GetGameObject().ActiveInHierarchy());
}

TEST_F(ModeScreenshotTest, PlayerTwoAiming) {
    Start(GameType::TwoPlayers);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(2);
    Engine::Vector3 at = Local(4).GetTransform().Position();
    // Player one has to spend a turn first, as the second player can aim once the match has
    // reached the wait state.
    Local(4).DragTo(at - Engine::Vector3{0, 1, 0});
    Local(4).Release();
    ASSERT_TRUE(StepUntilIn<State::GameWaitState>(10));
    Steps(60);
    Engine::Vector3 from = Remote(2).GetTransform().Position();
    Remote(2).DragTo(from + Engine::Vector3{3, 1, 0});
    Steps(2);
    // Saved between the drag and the release, while the aiming arrow is still shown.
    Save("two-players-player2-aiming.png");
    auto* arrow = Remote(2).arrowPlane->GetComponentInChildren<Engine::SpriteRenderer>(true);
    EXPECT_TRUE(arrow->Enabled());
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    Remote(2).Release();
}

} // namespace

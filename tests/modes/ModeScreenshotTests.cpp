/*
 * Plays the cup bracket, two-player and single matches, result cards, pauses, first-match hints
 * and the goal banner on a drawn display, saving a frame of each and checking it. Texts are read
 * from the view's components, while pixel counts inside a component's screen rectangle show that
 * it is really drawn, and how brightly. The cup tests share the tournament held by the application
 * model: they play rounds on it directly and load the bracket again to see the result. Several
 * tests run through languages or cases in one scene, so each pass has to leave the scene as the
 * next one expects it.
 */
#include "ShippedLanguage.h"
#include "matchscene/MatchSceneFixture.h"

#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "app/LocalisedTextWithRTLSupport.h"
#include "app/TeamNames.h"
#include "app/Tournament.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "match/scene/FirstMatchHints.h"
#include "match/scene/ResultPopupController.h"
#include "modes/TournamentScene.h"
#include "modes/TournamentSceneController.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Color;
using Engine::Vector2;
using Zolt::Enums::GameType;
using Zolt::UI::Tournament::TournamentSceneController;

// Red and green must be strong, but green has an upper bound and blue a low one, which shuts out
// white and pure yellow: (0.95, 0.7, 0.2) passes, (1, 1, 1) and (1, 1, 0) do not.
bool Gold(Color c) {
    return c.r > 0.8f && c.g > 0.5f && c.g < 0.85f && c.b < 0.35f;
}

/// Each case saves the frames it looks at (for people) and checks what they show.
class ModeScreenshotTest : public DrawnMatchSceneTest {
protected:
    // The bracket scene is registered here because ShowBracket loads it later by its controller
    // type.
    void SetUp() override {
        DrawnMatchSceneTest::SetUp();
        Zolt::UI::Tournament::RegisterTournamentScene();
        Zolt::RegisterApplication();
        ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
    }
    // A failed save ends this helper only; the test is marked as failed and carries on with its
    // other checks.
    void Save(const std::string& name) {
        std::string error;
        auto path = std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name;
        ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    }
    // Goes through the game object, so texts, buttons, bars and emblems can all be measured alike.
    // The rectangle is used directly as frame coordinates by the pixel counts.
    Engine::Rect Area(Engine::Component& ui) {
        return ui.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    int GoldIn(Engine::Rect r) { return CountFramePixels({r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}, Gold); }
    TournamentSceneController* Bracket() { return Engine::FindObjectOfType<TournamentSceneController>(); }
    // Read from the model on each call, so a test that swaps the tournament gets the new one from
    // its next call.
    std::shared_ptr<Zolt::Domain::Tournament> Cup() {
        return Zolt::AppModel::Instance()->UserTournament->Tournament;
    }
    // With InitArgs a new cup is opened. Without them the bracket shows the model's cup as it
    // stands, which is how the tests look at rounds they have played by hand.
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
                // One pixel decides a slot: 5 pixels in from the ring's left edge, at half its
                // height. The bool adds 0 or 1, so {1, 1, 0} means one lit slot in each of the
                // first two rounds.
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
    // The title stands in the middle of the window, as every screen's title does.
    Engine::Rect title = Area(*Bracket()->View->TournamentText.Get());
    EXPECT_NEAR(title.X + title.Width / 2, display->Width() / 2.0f, 2);

    // Every slot names its teams; the matches not played yet stand "v".
    auto* opening = Bracket()->View->Groups[0]->_teams[0].Get();
    EXPECT_EQ(opening->_localName->GetText(), "Brazil");
    EXPECT_EQ(opening->_opponentName->GetText(),
              Zolt::Services::TeamNames::Display(Cup()->Rounds[0].Matchs[0].SecondTeam.Name));
    EXPECT_EQ(opening->_score->GetText(), "v");
    EXPECT_FALSE(Bracket()->View->OutText->GetGameObject().ActiveInHierarchy());

    // The user's score comes first, so this is a win and the slot reads "2 : 1".
    Cup()->PlayNextRound(2, 1);
    ShowBracket();
    Save("bracket-won-round.png");
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 1, 0}));
    EXPECT_GT(StartGold(), 500);
    // Fetched again because ShowBracket has loaded the bracket anew; the pointer from before
    // belongs to the earlier view.
    opening = Bracket()->View->Groups[0]->_teams[0].Get();
    EXPECT_EQ(opening->_score->GetText(), "2 : 1");
    // The beaten team fades beside the user's.
    EXPECT_LT(opening->_opponentTovo->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(opening->_localTovo->GetColor().a, 1);

    // The cup is copied at the point where the first round is won and the semi-final still open.
    // The loss is then played on the model's own cup, and the copy is kept for the winning path.
    auto won = std::make_shared<Zolt::Domain::Tournament>(*Cup());
    Cup()->PlayNextRound(0, 1);
    ShowBracket();
    Save("bracket-out.png");
    // Out in the semi-final: the ring goes out with the user, and the bracket says so.
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Bracket()->View->Groups[1]->_teams[0]->_score->GetText(), "0 : 1");
    EXPECT_FALSE(Bracket()->View->Start->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Bracket()->View->OutText->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Bracket()->View->OutText->GetText(), "YOU ARE OUT");
    EXPECT_FALSE(Bracket()->View->Champion->ActiveInHierarchy());

    // Back to the cup with one round won. Two more wins, 1 : 0 and 4 : 2, finish the semi-final
    // and the final, so all three rounds light up.
    Zolt::AppModel::Instance()->UserTournament->Tournament = won;
    Cup()->PlayNextRound(1, 0);
    Cup()->PlayNextRound(4, 2);
    ShowBracket();
    Steps(30); // the confetti falls
    Save("bracket-won-cup.png");
    EXPECT_EQ(LitRounds(), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(Bracket()->View->Start->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Bracket()->View->OutText->GetGameObject().ActiveInHierarchy());
    // The champion's moment: the title in gold over the user's emblem on the cup, and confetti.
    ASSERT_TRUE(Bracket()->View->Champion->ActiveInHierarchy());
    EXPECT_EQ(Bracket()->View->ChampionText->GetText(), "CHAMPIONS");
    EXPECT_EQ(Bracket()->View->ChampionTeamText->GetText(), "Brazil");
    EXPECT_NE(Bracket()->View->ChampionTovo->TexturePath.find("Brazil"), std::string::npos);
    EXPECT_GT(GoldIn(Area(*Bracket()->View->ChampionText)), 800);
    Engine::GameObject* confetti = Bracket()->View->Champion->FindChild("Confetti");
    ASSERT_NE(confetti, nullptr);
    // The child object alone would not prove that anything falls, so its pieces are counted too.
    EXPECT_GT(confetti->ChildCount(), 20u);
}

TEST_F(ModeScreenshotTest, PlayerTwoAiming) {
    Start(GameType::TwoPlayers);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(2);
    // Player one has to use up a flick before player two can aim. A short drag and its release do
    // that, and the steps after the wait state let the turn pass over.
    Engine::Vector3 at = Local(4).GetTransform().Position();
    Local(4).DragTo(at - Engine::Vector3{0, 1, 0});
    Local(4).Release();
    ASSERT_TRUE(StepUntilIn<State::GameWaitState>(10));
    Steps(60);
    Engine::Vector3 from = Remote(2).GetTransform().Position();
    Remote(2).DragTo(from + Engine::Vector3{3, 1, 0});
    Steps(2);
    // The drag is still held while the frame is saved and the arrow checked. Releasing comes last,
    // because it would end the aim.
    Save("two-players-player2-aiming.png");
    auto* arrow = Remote(2).arrowPlane->GetComponentInChildren<Engine::SpriteRenderer>(true);
    EXPECT_TRUE(arrow->Enabled());
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    Remote(2).Release();
}

TEST_F(ModeScreenshotTest, TwoPlayerAndCupResultsAfterAShootOutInEnglishGermanAndHebrew) {
    using Quarnix::Localisation::LocalisationLanguageType;
    struct Case {
        GameType type;
        LocalisationLanguageType language;
        int user, opponent; // after the shoot-out that followed 1 : 1
        const char* file;
    } cases[] = {
        {GameType::TwoPlayers, LocalisationLanguageType::English, 4, 5, "result-two-players-shootout.png"},
        {GameType::TwoPlayers, LocalisationLanguageType::Hebrew, 4, 5,
         "result-two-players-shootout-hebrew.png"},
        {GameType::TwoPlayers, LocalisationLanguageType::German, 4, 5,
         "result-two-players-shootout-german.png"},
        // The first round won, the second lost: the same cup.
        {GameType::Tournament, LocalisationLanguageType::German, 5, 4, "result-cup-shootout-german.png"},
        {GameType::Tournament, LocalisationLanguageType::Hebrew, 4, 5, "result-cup-shootout-hebrew.png"},
    };
    GameModel::GameTeam user{Zolt::Domain::Team("tovo_flag_Brazil", 9, 6),
                             Zolt::UI::Configuration::Models::FormationModel("1-2-2")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ShippedLanguage language(c.language);
        if (c.type == GameType::Tournament) {
            // Only the first cup row opens a bracket. The second finds the one its predecessor
            // returned to and plays the next round of the same cup. The order of the rows
            // therefore matters: the 5 : 4 win has to come before the 4 : 5 loss, since a beaten
            // user's bracket has no start button.
            if (!Bracket())
                ShowBracket({TournamentSceneController::InitArgs(user, Zolt::Domain::Duration(3),
                                                                 GameType::Tournament)});
            Bracket()->View->Start->OnClick.Invoke();
            // The match scene is loaded after the click, so both the controller and its model have
            // to be waited for before the state can be asked.
            ASSERT_TRUE(StepUntil([&] { return Controller() && Controller()->Model; }, 2));
        } else {
            Start(c.type);
        }
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
        // No shoot-out is played. The match is set to 1 : 1, switched to penalties, given its
        // final score and then put straight into the result state, which reads as a match decided
        // on penalties.
        Model().Score = {1, 1, true};
        Controller()->SetPenaltyStrategy();
        Steps(3);
        Model().Score = {c.user, c.opponent, true};
        Controller()->StateMachine.ApplyState<State::GameResultState>();
        ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<PopUps::ResultPopupController>(); }, 1));
        Steps(40);
        Save(c.file);
        // The line keeps inside its box (a long language's is drawn smaller): nothing light in the
        // card's margins beside it.
        auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
        Engine::Rect line = Area(*result->_scoreText);
        Engine::Rect card = Area(*result->_panel->FindChild("Panel")->GetComponent<Engine::RectTransform>());
        auto light = [](Color p) { return p.r > 0.6f && p.g > 0.6f && p.b > 0.6f; };
        // Looks at the strip between the card's edge and the text box, 6 pixels in from the card
        // and 2 short of the box. With the card at 100 and the box at 150 it spans 106 to 148.
        EXPECT_EQ(CountFramePixels({card.X + 6, line.Y}, {line.X - 2, line.Y + line.Height}, light), 0);
        EXPECT_EQ(CountFramePixels({line.X + line.Width + 2, line.Y},
                                   {card.X + card.Width - 6, line.Y + line.Height}, light),
                  0);
        // Without this a line that was not drawn at all would pass both margin checks.
        EXPECT_GT(CountFramePixels({line.X, line.Y}, {line.X + line.Width, line.Y + line.Height}, light),
                  300);
        // Leaves each row at a known place: the cup goes back to its bracket for the next round,
        // the other matches to the menu.
        if (c.type == GameType::Tournament) {
            result->_start->OnClick.Invoke();
            ASSERT_TRUE(StepUntil([&] { return Bracket() != nullptr; }, 2));
            Steps(3);
        } else {
            result->_back->OnClick.Invoke();
            ASSERT_TRUE(StepUntil(
                [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; },
                1));
        }
    }
}

TEST_F(ModeScreenshotTest, TheCupsPauseSaysTheMatchGoesOnAndKeepsTheClockAndTheTurnInViewInEveryLanguage) {
    using Quarnix::Localisation::LocalisationLanguageType;
    using Pause = PopUps::GamePausePopupController;
    GameModel::GameTeam user{Zolt::Domain::Team("tovo_flag_Brazil", 9, 6),
                             Zolt::UI::Configuration::Models::FormationModel("1-2-2")};
    ShowBracket({TournamentSceneController::InitArgs(user, Zolt::Domain::Duration(3), GameType::Tournament)});
    Bracket()->View->Start->OnClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Controller() && Controller()->Model; }, 2));
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    auto light = [](Color p) { return p.r > 0.75f && p.g > 0.75f && p.b > 0.75f; };
    auto lightIn = [&](Engine::Rect r) {
        return CountFramePixels({r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}, light);
    };
    // One match runs through all five languages, so this reference and the clock behind it serve
    // the whole loop.
    auto& clock = *Panel()._matchTimer->_timer.Get();
    for (LocalisationLanguageType language :
         {LocalisationLanguageType::English, LocalisationLanguageType::Hebrew,
          LocalisationLanguageType::Spanish, LocalisationLanguageType::German,
          LocalisationLanguageType::French}) {
        std::string name = Quarnix::Core::EnumName(language);
        SCOPED_TRACE(name);
        ShippedLanguage shown(language);
        const auto& texts = Zolt::AppConfig::Texts()->GameScene;
        // The user's turn, well before its end: the bar is gold and running down.
        auto* bar = Panel()._localPlayer->_turnTimer.Get();
        // The pass before may have ended in either side's turn. Waiting for a bar above 0.7 leaves
        // enough of the turn for the steps below, so that it does not run out during the pause.
        ASSERT_TRUE(StepUntil([&] { return In<State::GameTurnState>() && bar->Value() > 0.7f; }, 40));
        Steps(50);
        int clockLight = lightIn(Area(clock)), barGold = GoldIn(Area(*bar));
        // The later checks ask for a share of these counts, and a share of almost nothing would
        // prove nothing.
        ASSERT_GT(clockLight, 100);
        ASSERT_GT(barGold, 100);
        std::string before = clock.GetText();
        float barBefore = bar->Value();

        Controller()->OnPause();
        Steps(40); // the card rises in
        auto* pause = Engine::FindObjectOfType<Pause>();
        ASSERT_NE(pause, nullptr);
        Save("cup-pause-" + name + ".png");
        // A right-to-left text is shown turned for reading: its source is the language's text.
        auto source = [](Engine::Text& t) {
            auto* rtl = dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(&t);
            return rtl ? rtl->SourceText() : t.GetText();
        };
        EXPECT_EQ(source(*pause->_titleText), texts.MatchGoesOn);
        // If a language had the same words for both, the title check above could not tell the
        // right text from the wrong one.
        EXPECT_NE(texts.MatchGoesOn, texts.Paused);
        ASSERT_TRUE(pause->_noteText->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(source(*pause->_noteText), texts.ClockKeepsRunning);
        EXPECT_GT(lightIn(Area(*pause->_noteText)), 100) << "the line under the title is not drawn";
        // The clock and the turn bar are drawn as brightly as before, above the pop-up's glass,
        // and they go on: the clock shows less time, the bar has run further down.
        EXPECT_GT(lightIn(Area(clock)), clockLight * 8 / 10);
        // The bar may keep less gold than the clock keeps light, because it goes on shrinking
        // while the card rises: 200 gold pixels must leave more than 120, 200 light ones in the
        // clock more than 160.
        EXPECT_GT(GoldIn(Area(*bar)), barGold * 6 / 10);
        Steps(60);
        EXPECT_NE(clock.GetText(), before);
        EXPECT_LT(bar->Value(), barBefore);
        pause->_continueBtn->OnClick.Invoke();
        Steps(2);
        // The panel stands above the pop-ups only while the pause is open. It has to come down
        // again, or the next pass would start with it already raised.
        EXPECT_FALSE(Panel().IsAbovePopUps());
    }
    // A shoot-out has no clock: its pause says what goes on instead.
    Panel().StartPenaltyShot({1, 1, true});
    Controller()->OnPause();
    Steps(40);
    auto* pause = Engine::FindObjectOfType<Pause>();
    ASSERT_NE(pause, nullptr);
    const auto& texts = Zolt::AppConfig::Texts()->GameScene;
    EXPECT_EQ(pause->_titleText->GetText(), texts.MatchGoesOn);
    EXPECT_EQ(pause->_noteText->GetText(), texts.ShootoutGoesOn);
    EXPECT_EQ(texts.ShootoutGoesOn.find("clock"), std::string::npos);
}

TEST_F(ModeScreenshotTest, TheFirstMatchHintsShowOnceInTheLanguageAndGoWithGotItOrTheFirstFlick) {
    using Zolt::UI::Game::FirstMatchHints;
    using Language = Quarnix::Localisation::LocalisationLanguageType;
    // Offered is static and outlives the test. The destructor resets it even when an ASSERT leaves
    // the test early, so later tests do not get the hints by surprise.
    struct Restore {
        ~Restore() { FirstMatchHints::Offered = false; }
    } restore;
    auto settings = Zolt::AppModel::Instance()->Settings;
    // The test also needs the object while it is not showing, to ask it for Showing().
    auto hints = [] { return Engine::FindObjectOfType<FirstMatchHints>(true); };
    auto x = [this](Engine::Component& c) { return Area(c).X + Area(c).Width / 2; };
    auto startMatch = [&] {
        Start(GameType::Single);
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
        // Being in the turn state is not enough here: the user's own turn flag has to be set as
        // well before the hints are judged.
        ASSERT_TRUE(StepUntil([&] { return Controller()->Model->Player()->IsTurn; }, 20));
        Steps(20); // the card rises in
    };

    // A run that does not offer them (a scripted one, a test) never shows them.
    settings->FirstMatchHintsShown = false;
    startMatch();
    ASSERT_NE(hints(), nullptr);
    EXPECT_FALSE(hints()->Showing());
    // Hints that were not offered must not use up the one time they may be shown.
    EXPECT_FALSE(settings->FirstMatchHintsShown);

    FirstMatchHints::Offered = true;
    for (Language language : {Language::English, Language::Hebrew}) {
        std::string name = Quarnix::Core::EnumName(language);
        SCOPED_TRACE(name);
        ShippedLanguage shown(language);
        const auto& texts = Zolt::AppConfig::Texts()->FirstMatchHints;
        // The pass before has set this to true, so it is cleared to make the hints come once more.
        settings->FirstMatchHintsShown = false;
        startMatch();
        ASSERT_TRUE(hints()->Showing());
        Save("first-match-hints-" + name + ".png");
        auto* drag = dynamic_cast<Gorvane::Components::LocalisedTextWithRTLSupport*>(hints()->_drag.Get());
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->SourceText(), texts.Drag);
        EXPECT_EQ(drag->IsConverted(), language == Language::Hebrew);
        EXPECT_NE(texts.Keys.find("Tab"), std::string::npos);
        // Read from the right in Hebrew: the lines on the right, the button on the left.
        bool buttonLeft = x(*hints()->_gotIt.Get()) < x(*drag);
        // The comparison works both ways: in Hebrew the button has to be on the left, in English
        // it must not be.
        EXPECT_EQ(buttonLeft, language == Language::Hebrew);
        // Kept in the user's settings at once, so that they never come again.
        EXPECT_TRUE(settings->FirstMatchHintsShown);
        // The flag in memory would not show that it was saved, so the file itself is read. This
        // happens before the button is clicked, which proves that showing the hints is enough to
        // store it.
        std::ifstream file(dataFolder.Path() / "GameSettings.json");
        std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(saved.find("\"FirstMatchHintsShown\":true"), std::string::npos) << saved;
        hints()->_gotIt->OnClick.Invoke();
        Steps(1);
        EXPECT_FALSE(hints()->Showing());
    }

    // The next match has none.
    startMatch();
    // The flag is still true from the Hebrew pass, and Offered is still on, so the stored setting
    // alone keeps the hints away.
    EXPECT_FALSE(hints()->Showing());

    // Not put away by hand: the user's first flick does it.
    settings->FirstMatchHintsShown = false;
    startMatch();
    ASSERT_TRUE(hints()->Showing());
    FlickDriver::Flick(*Controller()->View->Players->_localPlayers[2].Get(), {1, 0, 0}, 2);
    Steps(2);
    EXPECT_FALSE(hints()->Showing());
}

TEST_F(ModeScreenshotTest, APauseThatStopsTheMatchSaysPausedAndDimsTheClock) {
    Start(GameType::Single);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
    Steps(30);
    auto light = [](Color p) { return p.r > 0.75f && p.g > 0.75f && p.b > 0.75f; };
    // The rectangle is taken once, so the same pixels are counted before and under the pop-up.
    Engine::Rect clock = Area(*Panel()._matchTimer->_timer.Get());
    auto lightIn = [&] {
        return CountFramePixels({clock.X, clock.Y}, {clock.X + clock.Width, clock.Y + clock.Height}, light);
    };
    int before = lightIn();
    Controller()->OnPause();
    Steps(40);
    auto* pause = Engine::FindObjectOfType<PopUps::GamePausePopupController>();
    ASSERT_NE(pause, nullptr);
    Save("single-pause.png");
    EXPECT_EQ(pause->_titleText->GetText(), "PAUSED");
    EXPECT_FALSE(pause->_noteText->GetGameObject().ActiveInHierarchy());
    // With no line under it the title stands close over the buttons: no empty row between them.
    auto gap = [](Engine::Rect a, Engine::Rect b) {
        // The larger difference is the free space between the two, whichever stands higher. For
        // spans of 300 to 340 and 200 to 250 the differences are -140 and 50, so the gap is 50;
        // overlapping ones give a negative number.
        return std::max(b.Y - (a.Y + a.Height), a.Y - (b.Y + b.Height));
    };
    Engine::Rect title = Area(*pause->_titleText.Get()), go = Area(*pause->_continueBtn.Get()),
                 back = Area(*pause->_backBtn.Get());
    // Measured against the buttons' own spacing instead of a fixed size: buttons 12 pixels apart
    // allow the title up to 24.
    EXPECT_LE(gap(title, go), 2 * gap(go, back));
    EXPECT_LT(lightIn(), before / 2) << "a stopped match's clock lies under the glass";
}

} // namespace

namespace {

// One language with both spellings of the same team. The banner has capitals where the script
// knows them, while in Hebrew the two are alike.
struct TeamNameCase {
    Quarnix::Localisation::LocalisationLanguageType language;
    const char* panel;  // the team's name in the top panel
    const char* banner; // and under GOAL
};

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; setup and helpers are those of the other mode tests.
class TeamNameScreenshotTest : public ModeScreenshotTest, public testing::WithParamInterface<TeamNameCase> {};

TEST_P(TeamNameScreenshotTest, AnEmblemTeamIsNamedInTheLanguageInThePanelAndUnderGoal) {
    const TeamNameCase& c = GetParam();
    Steps(10); // start-up's own texts have arrived
    ShippedLanguage language(c.language);
    auto args = DefaultInitArgs(GameType::Single);
    // The team is given by its emblem's key, not by a name to show. The names expected below
    // therefore have to come from the language.
    args.LocalTeam.Team = Zolt::Domain::Team("tovo_gold_ball", 9, 9);
    args.PhisicsType = Zolt::Enums::PhysicsType::Regular;
    StartWith(args);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    EXPECT_EQ(Panel()._localPlayer->_teamName->GetText(), c.panel);
    Model().RaoundWithOutGoal = 2;
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    // The notification can exist before its team row is shown, so both are waited for before the
    // name is read.
    ASSERT_TRUE(
        StepUntil([&] { return Notification() && Notification()->_teamRow->ActiveInHierarchy(); }, 3));
    EXPECT_EQ(Notification()->_teamName->GetText(), c.banner);
    // The name is already checked; these steps only give the banner time to come in fully before
    // the picture is taken.
    Steps(40);
    Save(std::string("team-name-") + Quarnix::Core::EnumName(c.language) + ".png");
}

using Language = Quarnix::Localisation::LocalisationLanguageType;
// The last argument names each case after its language. GoogleTest needs these names to be unique,
// so a second row for the same language would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Languages, TeamNameScreenshotTest,
                         testing::Values(TeamNameCase{Language::English, "Golden Ball", "GOLDEN BALL"},
                                         TeamNameCase{Language::German, "Goldener Ball", "GOLDENER BALL"},
                                         TeamNameCase{Language::French, "Ballon d'Or", "BALLON D'OR"},
                                         // Hebrew is turned for drawing: its letters stand reversed.
                                         TeamNameCase{Language::Hebrew, "בהזה רודכ", "בהזה רודכ"}),
                         [](const auto& p) { return Quarnix::Core::EnumName(p.param.language); });

} // namespace

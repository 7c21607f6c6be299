/*
 * Checks what the player sees at the marked moments of a match: the goal and foul banner, the turn
 * cue, the player blocks, the pause, the result and the feel of the buttons. Most tests start the
 * real scene, bring the moment about with a flick, a key, the pointer or a state applied directly,
 * step some frames and then read texts, alphas and rects from the components. A few also read
 * pixels of the last drawn frame or save a screenshot. Waits are counted in frames of 0.02 s, so
 * 45 steps are 0.9 s.
 */
#include "MatchSceneFixture.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "engine/render/Canvas.h"
#include "engine/render/InputDriver.h"
#include "engine/render/RectTransform.h"
#include "look/ButtonFeel.h"
#include "look/Theme.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TurnCueComponent.h"

#include <SDL2/SDL_keycode.h>

#include <filesystem>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Score = Zolt::Domain::MatchResult::Score;

class MomentTest : public DrawnMatchSceneTest {
protected:
    // Writes the current picture into the test output folder. A picture that can't be written
    // fails the test, but the ASSERT leaves only this helper and the test goes on.
    void Save(const std::string& name) {
        std::string error;
        ASSERT_TRUE(display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name, error))
            << error;
    }
    // Colour at the centre of the rect as 0xRRGGBB, from the last drawn frame; step at least one
    // frame after a change before asking. The centre must lie within the frame, as the index is
    // not checked.
    Uint32 PixelAtRect(const Engine::RectTransform& rt) {
        Engine::Rect r = rt.ScreenRect();
        Engine::SurfacePtr frame = display->LastFrame();
        // Screen rects count y upwards while the surface stores its top row first: in a frame 720
        // high, y 100 is row 619.
        int x = static_cast<int>(r.Center().x), y = frame->h - 1 - static_cast<int>(r.Center().y);
        // The pitch is in bytes and a pixel takes four, hence the division; the mask drops the top
        // byte.
        return static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] & 0xffffff;
    }
    TurnCueComponent& Cue() { return *Engine::FindObjectOfType<TurnCueComponent>(); }
    // An inactive cue and one without a group both read as 0, so a test need not know whether a
    // faded cue is also switched off.
    float CueAlpha() {
        auto* group = Cue()._cue->GetComponent<Engine::CanvasGroup>();
        return Cue()._cue->ActiveInHierarchy() && group ? group->Alpha : 0;
    }
    // Rounds each channel to the nearest byte, so 0.5 gives 128, written 80. Comparing the text
    // hides tiny float differences and makes a failure readable. Channels are expected within 0 to
    // 1.
    static std::string Hex(Engine::Color c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                      int(c.b * 255 + 0.5f));
        return buf;
    }
};

TEST_F(MomentTest, GoalBannerPunchesInAndNamesTheScoringTeam) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    // With the count left as the match starts it, this same shot is called a foul, as
    // FoulShowsNoTeam shows.
    Model().RaoundWithOutGoal = 2;
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 3));
    auto* banner = Notification();
    Engine::Text* word = banner->Shown();
    // The word starts small and overshoots its size before it settles.
    EXPECT_LT(word->FontSize, banner->FullSize() * 0.8f);
    // The overshoot may fall on any frame, so the largest size of the 45 frames is kept; the size
    // after the last one is then the settled size.
    float largest = 0;
    for (int i = 0; i < 45; ++i) {
        Steps(1);
        largest = std::max(largest, word->FontSize);
    }
    EXPECT_GT(largest, banner->FullSize() * 1.05f);
    EXPECT_NEAR(word->FontSize, banner->FullSize(), banner->FullSize() * 0.03f);
    ASSERT_TRUE(banner->_teamRow->ActiveInHierarchy());
    EXPECT_EQ(banner->_teamName->GetText(), "ARGENTINA");
    EXPECT_NE(banner->_teamEmblem->TexturePath.find("Argentina"), std::string::npos);
    // The emblem's ring stands before the name, on the band.
    auto* ring = banner->_teamEmblem->GetGameObject().Parent()->GetComponent<Engine::RectTransform>();
    auto* name = banner->_teamName->GetGameObject().GetComponent<Engine::RectTransform>();
    // The name's rect may be wider than the word in it, so the word's left edge is reckoned as the
    // rect's centre less half the preferred width. The 2 allows a slight overlap.
    EXPECT_LT(ring->ScreenRect().XMax(),
              name->ScreenRect().Center().x - banner->_teamName->PreferredSize(0).x / 2 + 2);
    Save("moment-goal.png");
    // The ring's white rim shows around the emblem.
    Engine::Rect r = ring->ScreenRect();
    Engine::SurfacePtr frame = display->LastFrame();
    // A point 2.5 below the ring's top edge, in the middle: on the rim, not on the emblem inside
    // it.
    int x = static_cast<int>(r.Center().x), y = frame->h - 1 - static_cast<int>(r.YMax() - 2.5f);
    // The mask keeps the top three bits of each channel, so red, green and blue must each be at
    // least 224: f5 becomes e0 and passes, d0 becomes c0 and fails. Smoothing at the edge is thus
    // tolerated.
    EXPECT_EQ(static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] & 0xe0e0e0, 0xe0e0e0u);
}

TEST_F(MomentTest, AnOpponentGoalNamesTheOpponent) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Model().RaoundWithOutGoal = 2;
    // With the direction along -x the disc is placed at (-11.8, 3), on the other side of the ball
    // from the goal test.
    FlickBallInto({-14, 3, 0}, {-1, 0, 0}); // an own goal counts for the other side
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 3));
    EXPECT_EQ(Notification()->_teamName->GetText(), "BRAZIL");
}

// The shot of the goal test without the raised round count. The banner then shows the word alone,
// so a team row left over from a goal would be caught here.
TEST_F(MomentTest, FoulShowsNoTeam) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    FlickBallInto({14, -3, 0}, {1, 0, 0}); // the kick-off move
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "FOUL"; }, 3));
    EXPECT_FALSE(Notification()->_teamRow->ActiveInHierarchy());
}

TEST_F(MomentTest, YourTurnCuePopsInHoldsAndFades) {
    Start();
    ASSERT_TRUE(StepUntil([&] { return Cue().Last() == TurnCueComponent::Cue::YourTurn; }, 1));
    // The division cuts off a part frame, and the cue may begin during a frame; two more steps
    // make sure that the pop-in is over while the hold still lasts.
    Steps(static_cast<int>(TurnCueComponent::InTime / Dt) + 2);
    EXPECT_FLOAT_EQ(CueAlpha(), 1);
    EXPECT_EQ(Cue()._text->GetText(), "YOUR TURN");
    // On the user's side: the left half, under the band.
    auto* rect = Cue()._cue->GetComponent<Engine::RectTransform>();
    EXPECT_LT(rect->ScreenRect().XMax(), 640.0f);
    auto* band = Panel().GetGameObject().FindPath("Band")->GetComponent<Engine::RectTransform>();
    // With y counted upwards, YMax is the cue's top edge and Y the band's bottom edge.
    EXPECT_LE(rect->ScreenRect().YMax(), band->ScreenRect().Y);
    Save("moment-your-turn.png");
    // Covers the whole hold and the fade, with three frames to spare for rounding.
    Steps(static_cast<int>((TurnCueComponent::HoldTime + TurnCueComponent::OutTime) / Dt) + 3);
    EXPECT_FLOAT_EQ(CueAlpha(), 0);
}

TEST_F(MomentTest, TimesUpOnlyWhenTheTurnRunsOutWithoutAFlick) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    // Read now to bound the wait below: the last seconds must come within one full turn.
    float turnTime = Model().Player()->TurnTime;
    // The bar turns red for the last seconds only.
    auto* bar = Panel()._localPlayer.Get();
    Steps(5);
    EXPECT_EQ(Hex(bar->_turnFill->GetColor()), Hex(Zolt::UI::Theme::Accent));
    // The seconds left may be absent, so they are tested before they are read; while they are
    // absent the wait simply goes on.
    ASSERT_TRUE(
        StepUntil([&] { return bar->TurnSecondsLeft() && *bar->TurnSecondsLeft() < 2.5f; }, turnTime));
    Steps(1);
    Engine::Color hurry = bar->_turnFill->GetColor();
    // Tested as a proportion, not as an exact colour: red has to be more than twice green.
    EXPECT_GT(hurry.r, hurry.g * 2) << "red in the last seconds, is " << Hex(hurry);
    Save("moment-turn-bar-hurry.png");
    // Fewer than 2.5 s are left at this point, so 3 s are enough for the turn to run out.
    ASSERT_TRUE(StepUntil([&] { return Cue().Last() == TurnCueComponent::Cue::TimesUp; }, 3));
    EXPECT_EQ(Cue()._text->GetText(), "TIME'S UP");
    Steps(6);
    Save("moment-times-up.png");
}

TEST_F(MomentTest, AFlickedTurnThatRunsPastItsTimeGetsNoTimesUp) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Model().RaoundWithOutGoal = 2;
    // A shorter drag than the default, from (0, 6) along +y, with the disc at (0, 3.8): the turn
    // is used up by a flick that is no shot along the pitch at a goal.
    FlickBallInto({0, 6, 0}, {0, 1, 0}, 1.5f);
    // Moving the start back by a full turn makes the time used at least the turn's length, without
    // stepping through it.
    Model().Player()->TurnStart -= Model().Player()->TurnTime; // its time runs out while the move is watched
    Steps(10);
    // Last() still names the cue shown last after that cue has begun to fade, so a TimesUp in
    // these frames would replace it.
    EXPECT_EQ(Cue().Last(), TurnCueComponent::Cue::YourTurn);
    Steps(15);
    EXPECT_FLOAT_EQ(CueAlpha(), 0) << "the flick faded the cue at once";
}

TEST_F(MomentTest, PlayerBlocksShowThePlayersThroughTheirInfo) {
    Start();
    auto& local = *Panel()._localPlayer;
    auto& remote = *Panel()._remotePlayer;
    ASSERT_TRUE(local._userInfo && remote._userInfo);
    EXPECT_EQ(local._userInfo->Model(), Model().Player()->Info);
    EXPECT_EQ(local._userInfo->_name->GetText(), Model().Player()->Info->Name);
    EXPECT_EQ(remote._userInfo->_name->GetText(), Model().Opponent()->Info->Name);
    // Both names could match their own info and still be equal; this makes sure that the two
    // blocks can be told apart.
    EXPECT_NE(local._userInfo->_name->GetText(), remote._userInfo->_name->GetText());
    EXPECT_EQ(local._teamName->GetText(), "Argentina");
    // A change of the player's info shows at once.
    Model().Player()->Info->Name = "Dana";
    // Announces the new name to whoever shows this info; the name is set first, so that the block
    // reads the new one.
    Model().Player()->Info->SetChanged();
    Steps(1);
    EXPECT_EQ(local._userInfo->_name->GetText(), "Dana");
    // Without a player the block shows no name.
    local.SetModel(nullptr);
    // Checked without a step in between: the name is hidden by SetModel itself, not on a later
    // frame.
    EXPECT_FALSE(local._userInfo->_name->GetGameObject().ActiveSelf());
}

// `final` includes the goals of the shoot-out, and `fullTime` is the score before it, absent when
// no such score is known. The line's penalties are the difference: 4 : 5 less 1 : 1 gives 3 : 4.
// Without a full-time score the whole of `final` counts as penalties. A false third value in
// `final` gives the bare score, whatever the other two fields say.
struct LineCase {
    Score final;
    bool shootOut;
    std::optional<Score> fullTime;
    const char* expected;
};

// A plain TEST, as ScoreLine is static and needs no scene.
TEST(ResultLine, KeepsTheFullTimeScoreAndTheShootOutApart) {
    const LineCase cases[] = {
        {{3, 1, true}, false, std::nullopt, "3 : 1 after full time"},
        {{0, 2, true}, false, std::nullopt, "0 : 2 after full time"},
        {{4, 5, true}, true, Score{1, 1, true}, "1 : 1 after full time, 3 : 4 on penalties"},
        {{2, 1, true}, true, Score{2, 0, true}, "2 : 0 after full time, 0 : 1 on penalties"},
        {{3, 4, true}, true, std::nullopt, "3 : 4 on penalties"},
        // A match given up for an absence ends on a set score, not on the clock or the penalties.
        {{0, 3, false}, false, std::nullopt, "0 : 3"},
        {{3, 0, false}, true, Score{1, 1, true}, "3 : 0"},
        {{0, 3, false}, true, std::nullopt, "0 : 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopUps::ResultPopupController::ScoreLine(c.final, c.shootOut, c.fullTime), c.expected);
}

TEST_F(MomentTest, TopPanelKeepsTheScoreAtWhichAShootOutFollowedAMatch) {
    Start();
    // The panel is driven directly here; no match is played up to a shoot-out.
    Panel().SetTime(12);
    Panel().StopTimer();
    Panel().StartPenaltyShot({2, 2, true});
    Panel().StartPenaltyShot({3, 2, true}); // a later round changes nothing
    // An ASSERT, since the lines below dereference the score.
    ASSERT_TRUE(Panel().FullTimeScore());
    EXPECT_EQ(Panel().FullTimeScore()->FirstTeam, 2);
    EXPECT_EQ(Panel().FullTimeScore()->SecondTeam, 2);
}

TEST_F(MomentTest, AShootOutOnItsOwnHasNoFullTime) {
    Start(Zolt::Enums::GameType::Penalty);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    // Makes sure that the shoot-out has begun; before that, a missing full-time score would prove
    // nothing.
    EXPECT_TRUE(Panel().IsPenaltyShot());
    EXPECT_FALSE(Panel().FullTimeScore());
}

TEST_F(MomentTest, ThePauseKeysOpenAndCloseThePauseAndOpenNothingAfterTheFinalWhistle) {
    using Zolt::Enums::GameType;
    using Pause = PopUps::GamePausePopupController;
    for (GameType type : {GameType::Single, GameType::TwoPlayers, GameType::Penalty}) {
        // Gives each game type a fresh world. The framework calls SetUp once before the body and
        // TearDown once after it, so the first pass drops an unused world and the last world is
        // taken down by the framework.
        TearDown();
        SetUp();
        SCOPED_TRACE(Quarnix::Core::EnumName(type));
        Start(type);
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
        // P and Escape (the back key) each open the pause and, pressed again, close it as CONTINUE.
        for (int key : {SDLK_p, SDLK_ESCAPE}) {
            SCOPED_TRACE(key);
            Engine::InputDriver::Key(key);
            Steps(3);
            // The number is compared, not mere presence, so that one key press opening two pop-ups
            // would fail.
            ASSERT_EQ(Engine::FindObjectsOfType<Pause>().size(), 1u);
            EXPECT_EQ(Engine::Time::TimeScale(), 0.0f) << "the match stands still";
            EXPECT_TRUE(Controller()->IsPaused());
            Engine::InputDriver::Key(key);
            // Three frames rather than one, so that a press which closes the pause and then opens
            // it again is noticed.
            Steps(3);
            EXPECT_EQ(Engine::FindObjectsOfType<Pause>().size(), 0u) << "closed, and not opened again";
            EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
            EXPECT_FALSE(Controller()->IsPaused());
        }
        // The button opens it; the key closes it all the same.
        dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get())
            ->_pauseBtn->OnClick.Invoke();
        Steps(3);
        ASSERT_EQ(Engine::FindObjectsOfType<Pause>().size(), 1u);
        Engine::InputDriver::Key(SDLK_p);
        Steps(3);
        EXPECT_EQ(Engine::FindObjectOfType<Pause>(), nullptr);
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        // Once the match is over the keys open nothing over the result.
        Model().Score = {2, 1, true};
        Controller()->StateMachine.ApplyState<State::GameResultState>();
        Steps(5);
        for (int key : {SDLK_p, SDLK_ESCAPE}) {
            Engine::InputDriver::Key(key);
            Steps(3);
            EXPECT_EQ(Engine::FindObjectOfType<Pause>(), nullptr);
        }
    }
}

TEST_F(MomentTest, ResultAndPauseTakeTheirTextsFromTheLanguage) {
    auto& texts = Zolt::AppConfig::Texts()->GameScene;
    // A copy, whereas `texts` refers to the shared configuration that other tests in the same
    // process read too.
    auto saved = texts;
    // The texts are changed before the scene starts, so the pop-ups find them when they are made.
    texts.Paused = "HALT";
    texts.Continue = "WEITER";
    texts.Menu = "ZURÜCK";
    texts.PlayAgain = "NOCHMAL";
    // {0} and {1} take the goals of the two teams, so 2 : 1 gives the "2–1 nach 90" expected
    // below.
    texts.AfterFullTime = "{0}–{1} nach 90";
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    auto* panel = dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get());
    panel->_pauseBtn->OnClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<PopUps::GamePausePopupController>(); }, 1));
    Steps(1);
    auto* pause = Engine::FindObjectOfType<PopUps::GamePausePopupController>();
    // Needs a child named "Text" with a text component on the button; neither is checked.
    auto caption = [](Engine::Button* b) {
        return b->GetGameObject().FindChild("Text")->GetComponent<Engine::Text>()->GetText();
    };
    EXPECT_EQ(pause->_titleText->GetText(), "HALT");
    EXPECT_EQ(caption(pause->_continueBtn.Get()), "WEITER");
    EXPECT_EQ(caption(pause->_backBtn.Get()), "ZURÜCK");
    // The pause is closed before the result state is applied, so that the match is no longer
    // standing still.
    pause->_continueBtn->OnClick.Invoke();
    Steps(2);
    Model().Score = {2, 1, true};
    Controller()->StateMachine.ApplyState<State::GameResultState>();
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<PopUps::ResultPopupController>(); }, 1));
    Steps(2);
    auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
    EXPECT_EQ(caption(result->_back.Get()), "ZURÜCK");
    EXPECT_EQ(caption(result->_start.Get()), "NOCHMAL");
    EXPECT_EQ(result->_scoreText->GetText(), "2–1 nach 90");
    texts = saved;
}

TEST_F(MomentTest, ResultPopUpShowsTheMessageAndTheLineUnderIt) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Model().Score = {3, 1, true};
    Controller()->StateMachine.ApplyState<State::GameResultState>();
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<PopUps::ResultPopupController>(); }, 1));
    auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
    Steps(1);
    auto* card = result->_panel->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(card);
    // Looked at soon after the pop-up is found, while the fade is still running; more steps before
    // this line could let it finish.
    EXPECT_LT(card->Alpha, 1); // it fades in
    // 0.6 s, by which the fade must be over.
    Steps(30);
    EXPECT_FLOAT_EQ(card->Alpha, 1);
    EXPECT_EQ(result->_youWinText->GetText(), "YOU WIN");
    EXPECT_EQ(result->_scoreText->GetText(), "3 : 1 after full time");
    auto message = result->_youWinText->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    auto line = result->_scoreText->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    // With y counted upwards, `message.Y` is the message's bottom edge; the line's top may reach
    // at most 1 unit above it.
    EXPECT_LT(line.YMax(), message.Y + 1) << "the line is beneath the message";
    Save("moment-result.png");
}

TEST_F(MomentTest, ButtonsLiftUnderThePointerAndSinkWhenPressed) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    auto* panel = dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get());
    panel->_pauseBtn->OnClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<PopUps::GamePausePopupController>(); }, 1));
    // 0.4 s of frames at a time scale of 0: the card can only come in if its fade does not depend
    // on scaled time.
    Steps(20);
    auto* pause = Engine::FindObjectOfType<PopUps::GamePausePopupController>();
    // The game stands still, yet the card has come in.
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    ASSERT_TRUE(pause->_panel->GetComponent<Engine::CanvasGroup>());
    EXPECT_FLOAT_EQ(pause->_panel->GetComponent<Engine::CanvasGroup>()->Alpha, 1);
    // Held as a Ref and tested again at the end, after the pointer is let go.
    Engine::Ref<Zolt::UI::Look::ButtonFeel> feel =
        pause->_continueBtn->GetGameObject().GetComponent<Zolt::UI::Look::ButtonFeel>();
    ASSERT_TRUE(feel);
    auto* face = feel->Face.Get();
    // Taken once from the button's own rect, not from its face, which moves as the button lifts
    // and sinks.
    Engine::Vector2 centre =
        pause->_continueBtn->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    // Read before the pointer comes near, as the measure for the pressed colour below.
    Uint32 restPixel = PixelAtRect(*face);
    EXPECT_EQ(restPixel, 0xf6b426u) << "the primary face shows in the accent colour";
    EXPECT_EQ(feel->Current(), Zolt::UI::Look::ButtonFeel::State::Normal);
    Engine::InputDriver::PointerMove(centre, Engine::PointSpace::Screen);
    Steps(2);
    EXPECT_EQ(feel->Current(), Zolt::UI::Look::ButtonFeel::State::Hover);
    // Up is positive: the face is lifted above its rest position, and below 0 it has sunk.
    EXPECT_GT(face->AnchoredPosition.y, 0);
    Save("moment-button-hover.png");
    Engine::InputDriver::PointerDown(centre, Engine::PointSpace::Screen);
    Steps(2);
    EXPECT_EQ(feel->Current(), Zolt::UI::Look::ButtonFeel::State::Pressed);
    EXPECT_LT(face->AnchoredPosition.y, 0);
    Uint32 pressedPixel = PixelAtRect(*face);
    // The sum of the three channels, 0 to 765. The rest colour f6b426 gives 246 + 180 + 38 = 464,
    // so the pressed one must stay below 424.
    auto brightness = [](Uint32 p) { return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff); };
    EXPECT_LT(brightness(pressedPixel) + 40, brightness(restPixel)) << "pressed looks clearly darker";
    Save("moment-button-pressed.png");
    // Sliding off before letting go leaves the button as it was, without a click.
    Engine::InputDriver::PointerMove({centre.x, centre.y - 200}, Engine::PointSpace::Screen);
    // Let go at the same point 200 below the centre, so that press and release do not meet on the
    // button.
    Engine::InputDriver::PointerUp({centre.x, centre.y - 200}, Engine::PointSpace::Screen);
    Steps(2);
    // A click on this button would have closed the pause; the feel still being there shows that
    // none was made.
    ASSERT_TRUE(feel);
    EXPECT_EQ(feel->Current(), Zolt::UI::Look::ButtonFeel::State::Normal);
    EXPECT_EQ(face->AnchoredPosition.y, 0);
}

} // namespace

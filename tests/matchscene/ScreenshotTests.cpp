#include "MatchSceneFixture.h"

#include "engine/render/InputDriver.h"
#include "engine/render/RectTransform.h"
#include "match/TargetComponent.h"
#include "match/scene/ResultPopupController.h"

#include <cmath>
#include <filesystem>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Color;
using Engine::Vector2;

bool Gold(Color c) {
    return c.r > 0.8f && c.g > 0.5f && c.g < 0.85f && c.b < 0.35f;
}
float Brightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}

/// Each case saves the frames it looks at (for people) and checks what they show.
class MatchScreenshotTest : public DrawnMatchSceneTest {
protected:
    void Save(const std::string& name) {
        std::string error;
        auto path = std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name;
        ASSERT_TRUE(display->SaveScreenshot(path, error)) << error;
    }
    Vector2 OnScreen(Engine::Vector3 world) {
        Engine::Vector3 s = Controller()->View->FieldCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 CentreOf(Engine::Component& ui) {
        auto r = ui.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        return {r.X + r.Width / 2, r.Y + r.Height / 2};
    }
    int GoldIn(Vector2 min, Vector2 max) { return CountFramePixels(min, max, Gold); }
};

TEST_F(MatchScreenshotTest, MatchUnderWayGoalAndResult) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(200); // the user's turn bar runs down
    Save("matchscene-underway.png");
    // The pitch is open: no banner across the middle, a disc drawn where it stands.
    const Vector2 bandSpot{120, 330};
    Color open = FramePixel(bandSpot);
    int goldBefore = GoldIn({300, 300}, {980, 420}); // the selection rings of the user's discs
    Vector2 disc = OnScreen(Local(3).GetTransform().Position());
    Color discColor = FramePixel(disc),
          beside = FramePixel(OnScreen(Local(3).GetTransform().Position() + Engine::Vector3{0, 2.5f, 0}));
    EXPECT_GT(std::abs(Brightness(discColor) - Brightness(beside)) + std::abs(discColor.r - beside.r), 0.05f);

    Model().RaoundWithOutGoal = 2;
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 3));
    Steps(20);
    Save("matchscene-goal.png");
    // The banner darkens the band across the pitch and spells the word in gold.
    EXPECT_LT(Brightness(FramePixel(bandSpot)), Brightness(open) * 0.8f);
    EXPECT_GT(GoldIn({300, 300}, {980, 420}), goldBefore + 3000);

    ASSERT_TRUE(StepUntilIn<State::GameWaitState>(8));
    Model().Score = {3, 1, true};
    Controller()->StateMachine.ApplyState<State::GameResultState>();
    ASSERT_TRUE(
        StepUntil([] { return Engine::FindObjectOfType<PopUps::ResultPopupController>() != nullptr; }, 1));
    Steps(40);
    Save("matchscene-result.png");
    // "YOU WIN" in gold on the result panel.
    auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
    Vector2 win = CentreOf(*result->_youWinText.Get());
    EXPECT_GT(GoldIn({win.x - 250, win.y - 35}, {win.x + 250, win.y + 35}), 1500);
}

struct SameTeamCase {
    Zolt::Enums::PhysicsType pitch;
    bool sameTeam;
};

/// A match whose two sides play one team: the other side's discs wear a blue rim with white studs
/// round it at all times, on every pitch; the user's discs, and both sides of a match of two teams,
/// wear none.
class SameTeamScreenshotTest : public MatchScreenshotTest,
                               public ::testing::WithParamInterface<SameTeamCase> {
protected:
    /// Starts a single match on `pitch`, both sides on the first team when `sameTeam`, and
    /// draws a frame with both sides' discs in place and neither side flickable.
    void StartAndFreeze(Zolt::Enums::PhysicsType pitch, bool sameTeam) {
        auto args = DefaultInitArgs(Zolt::Enums::GameType::Single);
        if (sameTeam) args.OpponentTeam = args.LocalTeam;
        args.PhisicsType = pitch;
        Quarnix::UI::UIManager::Load<GameSceneController>({args});
        ASSERT_TRUE(StepUntil([&] { return Controller() && Controller()->Model; }, 2));
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
        Steps(2);
        FlickDriver::FinishGlides(*Controller()->View);
        Players().SetActivePlayerTurn(false);
        Players().SetActiveOpponentTurn(false);
        Steps(1);
    }
    /// How many of 24 points of the frame on a circle just outside the disc's white edge are blue.
    int BlueRim(Components::PlayerComponent& disc) {
        Engine::Vector3 at = disc.GetTransform().Position();
        int blue = 0;
        for (int i = 0; i < 24; ++i) {
            float a = static_cast<float>(i) * 6.2831853f / 24;
            Color c = FramePixel(OnScreen(at + Engine::Vector3{1.08f * std::cos(a), 1.08f * std::sin(a), 0}));
            if (c.b > 0.7f && c.r < 0.45f && c.b - c.g > 0.25f) ++blue;
        }
        return blue;
    }
    /// How many of 72 points of the frame on a circle round the disc's rim are near white: what
    /// stands out of the rim, seen without its colours (as eyes that tell no blue or red do).
    int LightOutline(Components::PlayerComponent& disc) {
        Engine::Vector3 at = disc.GetTransform().Position();
        int light = 0;
        for (int i = 0; i < 72; ++i) {
            float a = static_cast<float>(i) * 6.2831853f / 72;
            Color c = FramePixel(OnScreen(at + Engine::Vector3{1.33f * std::cos(a), 1.33f * std::sin(a), 0}));
            if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.85f) ++light;
        }
        return light;
    }
};

TEST_P(SameTeamScreenshotTest, TheOtherSidesDiscsAreMarkedOnlyWhenBothPlayOneTeam) {
    const SameTeamCase& c = GetParam();
    const std::string name = Quarnix::Core::EnumName(c.pitch) + (c.sameTeam ? "-sameteam" : "-twoteams");
    StartAndFreeze(c.pitch, c.sameTeam);
    Save("matchscene-" + name + ".png");
    for (int i = 0; i < 5; ++i) {
        // Most of the rim; a pitch line or the ball may cross a few points.
        if (c.sameTeam)
            EXPECT_GE(BlueRim(Remote(i)), 18) << name << " remote disc " << i;
        else
            EXPECT_LE(BlueRim(Remote(i)), 2) << name << " remote disc " << i;
        EXPECT_LE(BlueRim(Local(i)), 2) << name << " local disc " << i;
        // The mark differs in shape too: light studs stand round the rim, where a plain disc's
        // outline is round (a pitch line may cross a few points).
        if (c.sameTeam)
            EXPECT_GE(LightOutline(Remote(i)), 5) << name << " remote disc " << i;
        else
            EXPECT_LE(LightOutline(Remote(i)), 2) << name << " remote disc " << i;
        EXPECT_LE(LightOutline(Local(i)), 2) << name << " local disc " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, SameTeamScreenshotTest,
                         ::testing::Values(SameTeamCase{Zolt::Enums::PhysicsType::Regular, true},
                                           SameTeamCase{Zolt::Enums::PhysicsType::Mud, true},
                                           SameTeamCase{Zolt::Enums::PhysicsType::Sand, true},
                                           SameTeamCase{Zolt::Enums::PhysicsType::Neon, true},
                                           SameTeamCase{Zolt::Enums::PhysicsType::Regular, false},
                                           SameTeamCase{Zolt::Enums::PhysicsType::Neon, false}),
                         [](const auto& param) {
                             return Quarnix::Core::EnumName(param.param.pitch) +
                                    (param.param.sameTeam ? "SameTeam" : "TwoTeams");
                         });

TEST_F(MatchScreenshotTest, ShootOutMarksAndPause) {
    Start(Zolt::Enums::GameType::Penalty);
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Panel()._localPenaltyPlayer->UpdateScore(1);
    Panel()._remotePenaltyPlayer->UpdateScore(0);
    Steps(30);
    Save("matchscene-shootout.png");
    // A scored kick marks the local row green, a missed one the other row red; the rest stay white.
    Color scored = FramePixel(CentreOf(*Panel()._localPenaltyPlayer->_targets[0].Get()));
    Color missed = FramePixel(CentreOf(*Panel()._remotePenaltyPlayer->_targets[0].Get()));
    Color empty = FramePixel(CentreOf(*Panel()._localPenaltyPlayer->_targets[1].Get()));
    EXPECT_TRUE(scored.g > 0.8f && scored.r < 0.3f && scored.b < 0.3f) << scored.r << " " << scored.g;
    EXPECT_TRUE(missed.r > 0.8f && missed.g < 0.3f && missed.b < 0.3f) << missed.r << " " << missed.g;
    EXPECT_GT(Brightness(empty), 0.85f);
    // Only the right goal counts in a shoot-out, but the left one keeps its frame: the sides and
    // the back of its net are drawn white, as on the right.
    namespace L = Zolt::UI::Game::PitchLayout;
    for (float sign : {-1.0f, 1.0f}) {
        for (float y : {L::GoalHalfWidth + L::NetThickness / 2, -L::GoalHalfWidth - L::NetThickness / 2}) {
            Color side = FramePixel(OnScreen({sign * (L::HalfLength + L::GoalDepth / 2), y, 0}));
            EXPECT_GT(Brightness(side), 0.8f) << "side net at " << sign << ", " << y;
        }
        Color back =
            FramePixel(OnScreen({sign * (L::HalfLength + L::GoalDepth + L::NetThickness / 2), 0, 0}));
        EXPECT_GT(Brightness(back), 0.8f) << "back net at " << sign;
    }

    Color before = FramePixel({640, 360});
    auto* panel = dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get());
    panel->_pauseBtn->OnClick.Invoke();
    Steps(20); // the pause card fades in over its first frames
    Save("matchscene-pause.png");
    // The pause panel with its gold CONTINUE button covers the middle of the pitch.
    auto* pause = Engine::FindObjectOfType<PopUps::GamePausePopupController>();
    ASSERT_NE(pause, nullptr);
    Vector2 resume = CentreOf(*pause->_continueBtn.Get());
    EXPECT_GT(GoldIn({resume.x - 150, resume.y - 25}, {resume.x + 150, resume.y + 25}), 3000);
    EXPECT_FALSE(Gold(before));
}

} // namespace

#include "MatchSceneFixture.h"

#include "engine/render/Input.h"
#include "engine/render/InputDriver.h"
#include "engine/render/InputSystem.h"
#include "match/KeyAimComponent.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Components::PlayerComponent;
using Engine::InputDriver;
using Engine::Vector3;
using Zolt::Enums::GameType;

constexpr float RadToDeg = 57.29578f;

struct Flick {
    bool local;
    int disc;
    Vector3 force;
};

/// The match scene played with keys and a game controller through SDL's events; every flick the
/// players controller reports is kept.
class KeyAimTest : public DrawnMatchSceneTest {
protected:
    void SetUp() override {
        DrawnMatchSceneTest::SetUp();
        ASSERT_TRUE(world->GetSystem<Engine::InputSystem>()->Controllers().Enable()) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void StartMatch(GameType type) {
        Start(type);
        Players().OnMoveCompleted.Add([this](const Zolt::Domain::MoveData& m) {
            flicks.push_back({true, m.PlayerIndex, m.Force});
        });
        Players().OnMoveRemoteCompleted.Add([this](const Zolt::Domain::MoveData& m) {
            flicks.push_back({false, m.PlayerIndex, m.Force});
        });
    }
    /// Into the user's turn, with the turn command running.
    void ToUsersTurn() {
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(10));
        Steps(2);
        FlickDriver::FinishGlides(*Controller()->View);
        Steps(1);
    }
    KeyAimComponent& Keys() { return *Engine::FindObjectOfType<KeyAimComponent>(); }
    /// One key pressed and let go, then one frame.
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            InputDriver::Key(key);
            Steps(1);
        }
    }
    /// Degrees from the disc to the ball, anticlockwise from +x.
    float TowardBall(const PlayerComponent& disc) {
        Vector3 d = Ball().GetTransform().Position() - disc.GetTransform().Position();
        return std::atan2(d.y, d.x) * RadToDeg;
    }
    static float Degrees(Vector3 v) { return std::atan2(v.y, v.x) * RadToDeg; }
    /// The impulse of a drag of `drag` units for a team factor (strong flicks are damped).
    static float Impulse(float drag, float teamPower) {
        float f = drag * PlayerComponent::PowerPerUnit * teamPower;
        return f >= PlayerComponent::DampingThreshold ? f * PlayerComponent::DampingFactor : f;
    }
    static float AngleBetween(float a, float b) { return std::remainder(a - b, 360.0f); }

    std::vector<Flick> flicks;
};

TEST_F(KeyAimTest, KeysPickADiscTurnTheAimSetTheStrengthAndFlickAsADragWould) {
    StartMatch(GameType::Single);
    ToUsersTurn();
    // An arrow key picks the disc nearest the ball, aimed at the ball; the arrow shows.
    Press(SDLK_LEFT);
    PlayerComponent* nearest = nullptr;
    for (auto& d : Players()._localPlayers)
        if (!nearest ||
            (d->GetTransform().Position() - Ball().GetTransform().Position()).Magnitude() <
                (nearest->GetTransform().Position() - Ball().GetTransform().Position()).Magnitude())
            nearest = d.Get();
    ASSERT_EQ(Keys().Picked(), nearest);
    EXPECT_NEAR(AngleBetween(Keys().AimDegrees(), TowardBall(*nearest)), 0, 0.01f);
    EXPECT_NEAR(nearest->currentDistance, KeyAimComponent::StartStrength, 1e-3);
    EXPECT_TRUE(nearest->arrowPlane->GetComponentInChildren<Engine::SpriteRenderer>(true)->Enabled());
    EXPECT_TRUE(flicks.empty()) << "picking flicks nothing";

    // Tab goes round the discs of the side; Shift+Tab back.
    std::vector<PlayerComponent*> order = Keys().Flickable();
    ASSERT_EQ(order.size(), Players()._localPlayers.size());
    size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), nearest) - order.begin());
    Press(SDLK_TAB);
    EXPECT_EQ(Keys().Picked(), order[(at + 1) % order.size()]);
    EXPECT_FALSE(nearest->arrowPlane->GetComponentInChildren<Engine::SpriteRenderer>(true)->Enabled())
        << "the disc left keeps no arrow";
    InputDriver::KeyDown(SDLK_LSHIFT);
    Press(SDLK_TAB);
    InputDriver::KeyUp(SDLK_LSHIFT);
    Steps(1);
    ASSERT_EQ(Keys().Picked(), nearest);

    // Five presses of Left turn 15 degrees anticlockwise, two of Right back 6; Up twice is half a
    // unit stronger, Down once a quarter weaker.
    float start = Keys().AimDegrees();
    Press(SDLK_LEFT, 5);
    Press(SDLK_RIGHT, 2);
    Press(SDLK_UP, 2);
    Press(SDLK_DOWN);
    EXPECT_NEAR(AngleBetween(Keys().AimDegrees(), start), 9, 0.01f);
    EXPECT_NEAR(Keys().Strength(), 2.25f, 1e-4);
    EXPECT_NEAR(nearest->currentDistance, 2.25f, 1e-3) << "the aim is shown as a drag of that length";

    Press(SDLK_SPACE);
    ASSERT_EQ(flicks.size(), 1u);
    EXPECT_TRUE(flicks[0].local);
    EXPECT_EQ(flicks[0].disc, nearest->Index());
    EXPECT_NEAR(AngleBetween(Degrees(flicks[0].force), start + 9), 0, 0.05f);
    EXPECT_NEAR(flicks[0].force.Magnitude(), Impulse(2.25f, nearest->TeamPower()), 0.01f);
    // The turn ended as after a drag: the play state watches the move, nothing is flickable.
    Steps(2);
    EXPECT_TRUE(In<State::GamePlayState>());
    EXPECT_TRUE(Keys().Flickable().empty());
    Press(SDLK_SPACE);
    EXPECT_EQ(flicks.size(), 1u);
}

TEST_F(KeyAimTest, HeldKeysTurnAndStrengthenOnAndTheStrengthStaysInTheRangeThatFlicks) {
    StartMatch(GameType::Single);
    ToUsersTurn();
    Press(SDLK_TAB);
    float start = Keys().AimDegrees();
    // Held for a second: one step, then on at the held speed after the delay.
    InputDriver::KeyDown(SDLK_LEFT);
    Steps(50);
    InputDriver::KeyUp(SDLK_LEFT);
    Steps(1);
    float turned =
        KeyAimComponent::TurnStep + (1.0f - KeyAimComponent::HoldDelay) * KeyAimComponent::TurnSpeed;
    EXPECT_NEAR(AngleBetween(Keys().AimDegrees(), start), turned, 2.5f);
    InputDriver::KeyDown(SDLK_UP);
    Steps(150);
    InputDriver::KeyUp(SDLK_UP);
    Steps(1);
    EXPECT_EQ(Keys().Strength(), PlayerComponent::MaxDragDistance);
    Press(SDLK_DOWN, 30);
    EXPECT_EQ(Keys().Strength(), PlayerComponent::MinShootDistance);
    Press(SDLK_SPACE);
    ASSERT_EQ(flicks.size(), 1u) << "the weakest flick by keys still flicks";
    EXPECT_NEAR(flicks[0].force.Magnitude(), Impulse(PlayerComponent::MinShootDistance, Local(0).TeamPower()),
                0.01f);
}

TEST_F(KeyAimTest, KeysAndControllerDoNothingOutOfTurnOrUnderAPopUp) {
    enum class When { ComputersTurn, Pause, PopUpOverTheTurn };
    for (When when : {When::ComputersTurn, When::Pause, When::PopUpOverTheTurn}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(static_cast<int>(when));
        StartMatch(GameType::Single);
        ToUsersTurn();
        switch (when) {
        case When::ComputersTurn: // the user's turn runs out
            ASSERT_TRUE(StepUntilIn<State::GameWaitState>(20));
            break;
        case When::Pause:
            Controller()->OnPause();
            Steps(2);
            break;
        case When::PopUpOverTheTurn: // a pop-up that leaves the match running, as a cup's pause does
            Quarnix::UI::UIManager::OpenPopUp<PopUps::GamePausePopupController>();
            Steps(2);
            ASSERT_GT(Engine::Time::TimeScale(), 0);
            ASSERT_FALSE(Keys().Flickable().empty());
            break;
        }
        if (HasFatalFailure()) return;
        size_t before = flicks.size();
        for (int key : {SDLK_TAB, SDLK_LEFT, SDLK_UP, SDLK_SPACE}) {
            Press(key);
            EXPECT_EQ(Keys().Picked(), nullptr) << SDL_GetKeyName(key);
        }
        InputDriver::ControllerAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 1);
        Steps(1);
        EXPECT_EQ(Keys().Picked(), nullptr) << "the stick";
        InputDriver::ControllerPress(0, SDL_CONTROLLER_BUTTON_A);
        Steps(1);
        for (size_t i = before; i < flicks.size(); ++i)
            EXPECT_FALSE(flicks[i].local) << "a flick of the user's side";
        for (auto& d : Players()._localPlayers)
            EXPECT_EQ(d->currentDistance, 0) << "an aim shown";
        InputDriver::ControllerAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 0);
        Steps(1);
    }
}

TEST_F(KeyAimTest, TwoPlayersOnOneDeviceKeysActForTheSideWhoseTurnItIs) {
    StartMatch(GameType::TwoPlayers);
    ToUsersTurn();
    Press(SDLK_TAB);
    ASSERT_NE(Keys().Picked(), nullptr);
    for (auto& d : Players()._remotePlayers)
        EXPECT_NE(Keys().Picked(), d.Get());
    Press(SDLK_SPACE);
    ASSERT_EQ(flicks.size(), 1u);
    EXPECT_TRUE(flicks[0].local);

    // Player 2's turn: the keys pick and flick the other side's discs.
    ASSERT_TRUE(StepUntil([&] { return !Players()._remotePlayers.empty() && Remote(0).CanShoot(); }, 20));
    Steps(2);
    FlickDriver::FinishGlides(*Controller()->View);
    Steps(1);
    Press(SDLK_TAB);
    PlayerComponent* picked = Keys().Picked();
    ASSERT_NE(picked, nullptr);
    bool remote = false;
    for (auto& d : Players()._remotePlayers)
        remote = remote || d.Get() == picked;
    EXPECT_TRUE(remote);
    Press(SDLK_SPACE);
    ASSERT_EQ(flicks.size(), 2u);
    EXPECT_FALSE(flicks[1].local);
    EXPECT_EQ(flicks[1].disc, picked->Index());
}

TEST_F(KeyAimTest, TheStickAimsATriggerSetsTheStrengthAFlicksAndAPulledOutPadLeavesNothingStuck) {
    StartMatch(GameType::Single);
    ToUsersTurn();
    // The stick pushed up: the disc nearest the ball is picked and aimed up the pitch.
    InputDriver::ControllerAxis(5, SDL_CONTROLLER_AXIS_LEFTY, -1);
    Steps(1);
    PlayerComponent* disc = Keys().Picked();
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(Keys().AimDegrees(), 90, 0.01f);
    InputDriver::ControllerAxis(5, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.5f);
    Steps(1);
    float half = PlayerComponent::MinShootDistance +
                 0.5f * (PlayerComponent::MaxDragDistance - PlayerComponent::MinShootDistance);
    EXPECT_NEAR(disc->currentDistance, half, 1e-3);
    // The shoulder buttons go round the discs.
    std::vector<PlayerComponent*> order = Keys().Flickable();
    size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), disc) - order.begin());
    InputDriver::ControllerPress(5, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Steps(1);
    EXPECT_EQ(Keys().Picked(), order[(at + 1) % order.size()]);
    InputDriver::ControllerPress(5, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    Steps(1);
    ASSERT_EQ(Keys().Picked(), disc);

    // Pulled out with the stick pushed right and the trigger down: the aim stays where it was last
    // set, the strength goes back to the keys', and nothing flicks.
    InputDriver::ControllerAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 1);
    InputDriver::ControllerAxis(5, SDL_CONTROLLER_AXIS_LEFTY, 0);
    InputDriver::ControllerAxis(5, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    Steps(1);
    EXPECT_NEAR(Keys().AimDegrees(), 0, 0.01f);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 5;
    InputDriver::Push(removed);
    Steps(5);
    EXPECT_TRUE(flicks.empty());
    EXPECT_EQ(Keys().Picked(), disc);
    EXPECT_NEAR(Keys().AimDegrees(), 0, 0.01f);
    EXPECT_NEAR(disc->currentDistance, KeyAimComponent::StartStrength, 1e-3);

    // Plugged in again (a new instance): the stick turns the aim up, the trigger full, A flicks.
    InputDriver::ControllerAxis(6, SDL_CONTROLLER_AXIS_LEFTY, -1);
    InputDriver::ControllerAxis(6, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    Steps(1);
    InputDriver::ControllerPress(6, SDL_CONTROLLER_BUTTON_A);
    Steps(1);
    ASSERT_EQ(flicks.size(), 1u);
    EXPECT_EQ(flicks[0].disc, disc->Index());
    EXPECT_NEAR(Degrees(flicks[0].force), 90, 0.05f);
    EXPECT_NEAR(flicks[0].force.Magnitude(), Impulse(PlayerComponent::MaxDragDistance, disc->TeamPower()),
                0.01f);
}

} // namespace

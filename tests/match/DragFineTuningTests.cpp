/*
 * Sends scripted mouse, wheel and finger input to a single disc and checks the drag length it
 * holds and the force its flick reports. The fixture leaves that disc alone on the pitch, gives
 * the local team the turn and keeps the last reported force in an optional, which stays empty
 * while no flick has happened. Places on the pitch go through the field camera to become screen
 * points, and a step follows the input before any result is read.
 */
#include "MatchFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/InputDriver.h"
#include "engine/render/InputSystem.h"

#include <cmath>
#include <optional>

namespace {

using namespace Zolt::UI::Game;
using Components::PlayerComponent;
using Engine::Vector3;

/// A disc dragged as a player does (mouse or finger), the flick it gave seen on the players'
/// notification.
class DragFineTuningTest : public ZoltTest::DisplayMatchTest {
protected:
    void SetUp() override {
        ZoltTest::DisplayMatchTest::SetUp();
        ASSERT_TRUE(world->GetSystem<Engine::InputSystem>()->Controllers().Enable());
        // Drops what SDL has already queued, so that leftover events cannot mix with the ones a
        // test sends.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        LayOut();
        Only({&Local(0)});
        Players().SetActivePlayerTurn(true);
        Players().OnMoveCompleted.Add([this](const Zolt::Domain::MoveData& m) { flick = m.Force; });
    }
    Engine::Vector2 Screen(Vector3 w) {
        Vector3 s = view->FieldCamera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    /// Presses on disc 0 and drags it `drag` units to its left, in steps.
    void MouseDragLeft(float drag) {
        // Every move is reckoned from this one starting place, so the offsets do not add up: a
        // drag of 1.5 passes 0.375, 0.75 and 1.125 on its way.
        Vector3 at = Local(0).GetTransform().Position();
        Engine::InputDriver::PointerDown(Screen(at), Engine::PointSpace::Screen);
        Steps(1);
        for (int i = 1; i <= 4; ++i) {
            Engine::InputDriver::PointerMove(Screen(at - Vector3{drag * static_cast<float>(i) / 4, 0, 0}),
                                             Engine::PointSpace::Screen);
            Steps(1);
        }
    }
    void MouseUp() {
        Vector3 at = Local(0).GetTransform().Position();
        // Reads the field `drag`, not the length given to MouseDragLeft, so the two agree only
        // while the caller passes that field. The release is where the pointer already was,
        // whatever the wheel did, so the wheel's change has to survive it.
        Engine::InputDriver::PointerUp(Screen(at - Vector3{drag, 0, 0}), Engine::PointSpace::Screen);
        Steps(1);
    }
    std::optional<Vector3> flick;
    float drag = 1.5f;
};

// At 12 of impulse per unit, 5 notches take 1.5 to 2.0 and so 24; 40 notches would reach 5.5 but
// stop at 3 and 36.
struct WheelCase {
    int notches;
    float drag;    // after the wheel
    float impulse; // 0: the drag was cancelled
};

TEST_F(DragFineTuningTest, TheWheelLengthensOrShortensTheDragUnderWay) {
    // One notch is a tenth of a unit of drag, 1.2 of strength; the drag stays between none and 3.
    const WheelCase cases[] = {{5, 2.0f, 24}, {-5, 1.0f, 12}, {40, 3.0f, 36}, {-40, 0, 0}, {0, 1.5f, 18}};
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.notches);
        // The cases share one disc, so the force, place, speed and turn left by the previous flick
        // are all reset.
        flick.reset();
        Place(Local(0), {-4, 0, 0});
        Local(0).GetBody()->SetVelocity({});
        Local(0).GetBody()->SetAngularVelocity({});
        Players().SetActivePlayerTurn(true);
        Steps(1);
        MouseDragLeft(drag);
        ASSERT_NEAR(Local(0).currentDistance, drag, 0.03f);
        // All notches are sent before the one step below, so they have to add up within it.
        for (int n = 0; n < std::abs(c.notches); ++n)
            Engine::InputDriver::Scroll(c.notches > 0 ? 1.0f : -1.0f);
        Steps(1);
        EXPECT_NEAR(Local(0).currentDistance, c.drag, 0.03f);
        MouseUp();
        if (c.impulse == 0) {
            EXPECT_FALSE(flick) << "a drag shortened to nothing is cancelled";
            continue;
        }
        // Stops the test here, since reading an empty optional below would be undefined.
        ASSERT_TRUE(flick);
        EXPECT_NEAR(flick->Magnitude(), c.impulse, 0.4f);
        EXPECT_GT(flick->x, 0); // away from the pointer, as the drag
        EXPECT_NEAR(flick->y, 0, 0.2f);
    }
    // Without a drag under way the wheel changes nothing.
    Players().SetActivePlayerTurn(true);
    // The pointer rests on the disc but nothing is pressed, so hovering alone must not let the
    // wheel start a drag.
    Engine::InputDriver::PointerMove(Screen(Local(0).GetTransform().Position()), Engine::PointSpace::Screen);
    Engine::InputDriver::Scroll(3);
    Steps(1);
    EXPECT_EQ(Local(0).currentDistance, 0);
}

TEST_F(DragFineTuningTest, AFingerDragsAsThePointerAndASecondFingerTurnsTheAim) {
    Vector3 at = Local(0).GetTransform().Position();
    Engine::InputDriver::FingerDown(1, Screen(at), Engine::PointSpace::Screen);
    Steps(1);
    for (int i = 1; i <= 4; ++i) {
        Engine::InputDriver::FingerMove(1, Screen(at - Vector3{0.5f * static_cast<float>(i), 0, 0}),
                                        Engine::PointSpace::Screen);
        Steps(1);
    }
    EXPECT_NEAR(Local(0).currentDistance, 2, 0.03f);
    // A second finger 300 pixels to the right: 30 degrees clockwise.
    Engine::Vector2 second{200, 200};
    Engine::InputDriver::FingerDown(2, second, Engine::PointSpace::Screen);
    Steps(1);
    for (int i = 1; i <= 3; ++i) {
        // Three moves of 100 pixels make the 300, at a tenth of a degree each pixel.
        Engine::InputDriver::FingerMove(2, second + Engine::Vector2{100.0f * static_cast<float>(i), 0},
                                        Engine::PointSpace::Screen);
        Steps(1);
    }
    EXPECT_NEAR(Local(0).currentDistance, 2, 0.03f) << "turning keeps the strength";
    Engine::InputDriver::FingerUp(2, second + Engine::Vector2{300, 0}, Engine::PointSpace::Screen);
    Steps(1);
    ASSERT_FALSE(flick) << "the second finger leaving flicks nothing";
    // The first finger lifts where it stopped, straight to the left of the disc, so the turn must
    // be held apart from the finger's own place.
    Engine::InputDriver::FingerUp(1, Screen(at - Vector3{2, 0, 0}), Engine::PointSpace::Screen);
    Steps(1);
    ASSERT_TRUE(flick);
    EXPECT_NEAR(flick->Magnitude(), 24, 0.4f);
    // The factor turns radians into degrees. Without the turn a drag to the left flicks along +x,
    // at 0 degrees; clockwise is negative here.
    EXPECT_NEAR(std::atan2(flick->y, flick->x) * 57.29578f, -30, 1);
}

} // namespace

/*
 * Checks how rigid bodies move over fixed steps: drag, sleeping, forces, frozen axes, teleports
 * and switching off. Tests place balls, discs and a pitch through the fixture, then call Steps for
 * a number of physics steps or Step for frames, where time scale and the cap on steps apply. Fifty
 * steps make one second, and most expected numbers follow from that. Gravity is turned off where
 * free motion is measured, and negative z points away from the pitch.
 */
#include "PhysicsFixture.h"

#include "engine/Time.h"

#include <cmath>

using namespace Engine;
using ZoltTest::PhysicsTest;

namespace {

struct DragCase {
    float drag;
    float angularDrag;
    int steps;
};

class DragLaw : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

} // namespace

// Each step divides the velocity by 1 + drag * dt, so n steps divide it by that factor to the
// power n. With drag 2, a step of 0.02 s and 50 steps the factor is 1.04^50, about 7.11, and a
// speed of 10 falls to about 1.41.
TEST_P(DragLaw, VelocityDividesByOnePlusDragTimesDtEachStep) {
    DragCase c = GetParam();
    physics->SetGravity({});
    Rigidbody* body = Ball({0, 0});
    body->SetDrag(c.drag);
    body->SetAngularDrag(c.angularDrag);
    body->SetVelocity({10, -4, 0});
    body->SetAngularVelocity({0, 0, 3});
    Steps(c.steps);
    float f = std::pow(1 + c.drag * StepDt, static_cast<float>(c.steps));
    float g = std::pow(1 + c.angularDrag * StepDt, static_cast<float>(c.steps));
    // Tolerances are a thousandth of the expected size. The y line uses 4 instead of -4 there
    // because a tolerance must not be negative.
    EXPECT_NEAR(body->Velocity().x, 10 / f, 1e-3f * 10 / f);
    EXPECT_NEAR(body->Velocity().y, -4 / f, 1e-3f * 4 / f);
    EXPECT_NEAR(body->AngularVelocity().z, 3 / g, 1e-3f * 3 / g);
}

// The case without drag has a factor of 1, so the velocity must come through unchanged.
INSTANTIATE_TEST_SUITE_P(Physics, DragLaw,
                         ::testing::Values(DragCase{0, 0, 25}, DragCase{0.9f, 0.05f, 50}, DragCase{2, 1, 50},
                                           DragCase{10, 5, 10}));

TEST_F(PhysicsTest, FixedStepsFollowScaledTimeAndScaleZeroFreezes) {
    physics->SetGravity({});
    Rigidbody* body = Ball({0, 0});
    body->SetVelocity({1, 0, 0});
    Step(60, 1.0f / 60.0f); // one second of frames
    EXPECT_EQ(physics->StepCount(), 50);
    EXPECT_NEAR(body->Position().x, 1.0f, 1e-3f);

    // At scale zero frames go by but no step runs, which is why the position can be compared
    // exactly.
    Time::SetTimeScale(0);
    Vector3 before = body->Position();
    Step(30, 1.0f / 60.0f);
    EXPECT_EQ(physics->StepCount(), 50);
    EXPECT_EQ(body->Position(), before);

    // Sixty frames at half speed are half a second of game time, so 25 steps are added to the 50.
    Time::SetTimeScale(0.5f);
    Step(60, 1.0f / 60.0f);
    EXPECT_EQ(physics->StepCount(), 75);
}

// A quarter of a second asks for 12 steps and gets 5. If the rest were kept, the next short frame
// would run up to the cap again and the count would be 10, not 6.
TEST_F(PhysicsTest, StepsPerFrameAreCapped) {
    physics->SetMaxStepsPerFrame(5);
    Step(1, 0.25f); // would need 12 steps
    EXPECT_EQ(physics->StepCount(), 5);
    Step(1, 0.02f); // the dropped time does not come back later
    EXPECT_EQ(physics->StepCount(), 6);
}

TEST_F(PhysicsTest, BodyAtRestSleepsAndAnImpulseWakesIt) {
    Pitch();
    Rigidbody* disc = Disc({0, 0});
    // Five steps are too short a rest for sleep; the 40 that follow are enough.
    Steps(5);
    EXPECT_FALSE(disc->IsSleeping());
    Steps(40);
    EXPECT_TRUE(disc->IsSleeping());
    EXPECT_EQ(disc->Velocity(), Vector3{});

    disc->AddForce({20, 0, 0}, ForceMode::Impulse);
    EXPECT_FALSE(disc->IsSleeping());
    // Read before any step: an impulse changes the velocity in the call itself.
    EXPECT_NEAR(disc->Velocity().x, 20, 1e-4f);
    float x = disc->Position().x;
    // Five steps at 20 cover 2 units without friction, so asking for more than 1 leaves room for
    // braking.
    Steps(5);
    EXPECT_GT(disc->Position().x, x + 1);
}

TEST_F(PhysicsTest, MovingBodyWakesTheSleepingBodyItHits) {
    Pitch();
    Rigidbody* target = Disc({5, 0}, 1, "Target");
    Rigidbody* striker = Disc({0, 0}, 1, "Striker");
    Steps(40);
    // If the target were still awake, the later check would say nothing about being woken.
    ASSERT_TRUE(target->IsSleeping());
    // Ten steps at 30 cover at most 6 units, enough to bridge the 5 between the centres.
    striker->AddForce({30, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_FALSE(target->IsSleeping());
    EXPECT_GT(target->Position().x, 5.5f);
}

TEST_F(PhysicsTest, SleepForcesSleepAndVelocityWriteWakes) {
    Pitch();
    Rigidbody* disc = Disc({0, 0});
    disc->SetVelocity({3, 0, 0});
    Steps(1);
    // Sleeping drops the velocity at once, so the body must not move at all in the steps that
    // follow.
    disc->Sleep();
    EXPECT_TRUE(disc->IsSleeping());
    EXPECT_EQ(disc->Velocity(), Vector3{});
    float x = disc->Position().x;
    Steps(3);
    EXPECT_EQ(disc->Position().x, x);
    disc->SetVelocity({2, 0, 0});
    EXPECT_FALSE(disc->IsSleeping());
}

TEST_F(PhysicsTest, ForceModes) {
    physics->SetGravity({});
    struct Case {
        // With mass 2, a vector of 4 and a step of 0.02 s: Force gives 0.04, Acceleration 0.08,
        // Impulse 2 and VelocityChange 4. The first two depend on the step length, and Force and
        // Impulse are divided by the mass.
        ForceMode mode;
        float expected; // velocity after one step with mass 2 and a vector of 4
    } cases[] = {{ForceMode::Force, 4 * StepDt / 2},
                 {ForceMode::Acceleration, 4 * StepDt},
                 {ForceMode::Impulse, 2},
                 {ForceMode::VelocityChange, 4}};
    float y = 0;
    for (auto& c : cases) {
        // Each ball starts 10 further along y, so the earlier ones, moving along x, stay out of
        // its way.
        Rigidbody* body = Ball({0, y += 10});
        body->SetMass(2);
        body->SetAngularDrag(0);
        body->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        Steps(1); // a continuous force lasts one step only
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, TorqueSpinsTheDiscAboutZOnly) {
    Pitch();
    Rigidbody* disc = Disc({0, 0});
    // The torque is equal on all three axes, so the exact zeros below show that x and y were
    // removed and not merely small.
    disc->AddTorque({5, 5, 5}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(disc->AngularVelocity().z, 0);
    EXPECT_EQ(disc->AngularVelocity().x, 0);
    EXPECT_EQ(disc->AngularVelocity().y, 0);
}

TEST_F(PhysicsTest, FrozenZStaysExactAndTheSurfaceStillBrakes) {
    Pitch();
    Rigidbody* free = Disc({0, 0}, 1, "Free");
    Rigidbody* frozen = Disc({0, 10}, 1, "Frozen");
    // Rotation about z stays free; height and tilting are locked.
    frozen->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY);
    free->SetVelocity({10, 0, 0});
    frozen->SetVelocity({10, 0, -3}); // even a kick off the pitch does not lift it
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // Compared exactly after each step, since a frozen axis must not drift even for a moment.
        ASSERT_EQ(frozen->Position().z, -0.25f);
    }
    EXPECT_LT(frozen->Velocity().SqrMagnitude(), 0.005f); // friction stopped it
    // The free disc is the yardstick: locking z must not take away the friction of the surface.
    EXPECT_NEAR(frozen->Position().x, free->Position().x, 0.5f);
    EXPECT_NEAR(free->Position().z, -0.25f, 0.02f); // standing on the pitch keeps z as well
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    physics->SetGravity({});
    Rigidbody* body = Ball({0, 0});
    body->SetVelocity({5, 0, 0});
    Steps(1);
    // Writing the transform moves the body but leaves its speed of 5, so the next step adds 0.1 to
    // the new x.
    body->GetTransform().SetPosition({100, 0, -0.8f});
    Steps(1);
    EXPECT_NEAR(body->Position().x, 100 + 5 * StepDt, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 5, 1e-4f);

    body->MovePosition({-50, 0, -0.8f});
    EXPECT_NEAR(body->Position().x, 100 + 5 * StepDt, 1e-4f); // not before the next step
    Steps(1);
    EXPECT_NEAR(body->Position().x, -50 + 5 * StepDt, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Pitch();
    Rigidbody* pusher = Disc({-3, 0}, 1, "Pusher");
    pusher->SetIsKinematic(true);
    Rigidbody* disc = Disc({0, 0}, 1);
    // 25 moves of 0.2 take the pusher from -3 to 2, through the place where the disc stood.
    for (int i = 0; i < 25; ++i) {
        pusher->MovePosition(pusher->Position() + Vector3{0.2f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->Position().x, 2, 1e-4f);
    EXPECT_GT(disc->Position().x, 3.5f);
}

TEST_F(PhysicsTest, DisablingTheBodyKeepsItsVelocityForLater) {
    physics->SetGravity({});
    Rigidbody* body = Ball({0, 0});
    body->SetVelocity({2, 0, 0});
    Steps(1);
    // The five steps while disabled must add nothing: one step before and one after give two steps
    // of travel at speed 2, which is 4 * StepDt.
    body->SetEnabled(false);
    Steps(5);
    EXPECT_NEAR(body->Position().x, 2 * StepDt, 1e-4f);
    body->SetEnabled(true);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 2, 1e-4f);
    EXPECT_NEAR(body->Position().x, 4 * StepDt, 1e-4f);
}

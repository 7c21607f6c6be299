/*
 * Checks what touching does to bodies and what is reported to the components on both sides. Tests
 * drive balls and discs into walls, triggers and each other, while Recorder components count the
 * enter, stay and exit reports and keep details of them. A Recorder has to be attached before the
 * steps whose contacts it should count. The later tests leave the reports aside and measure how
 * materials set rebound and sliding.
 */
#include "PhysicsFixture.h"

#include "engine/World.h"

using namespace Engine;
using ZoltTest::PhysicsTest;
using ZoltTest::Recorder;

TEST_F(PhysicsTest, BallAgainstWallReportsEnterStayExitWithTagAndNormal) {
    Pitch();
    Wall({10, 0, -1}, {1, 20, 2}); // face at x = 9.5
    Rigidbody* ball = Ball({0, 0});
    auto* rec = ball->GetGameObject().AddComponent<Recorder>();
    Collider<SphereCollider>(ball)->SetMaterial({0.6f, 0.6f, 0.8f});
    auto* wallRec = FindObject("Wall")->AddComponent<Recorder>();
    ball->SetVelocity({20, 0, 0});
    // At speed 20 the wall is reached in under half a second; the rest of the 1.2 seconds lets the
    // ball come away, so that the exit is counted too.
    Steps(60);
    EXPECT_EQ(rec->Enters, 1);
    EXPECT_EQ(rec->Exits, 1);
    ASSERT_FALSE(rec->FirstEnter.Contacts.empty());
    EXPECT_EQ(rec->FirstEnter.Tag, "Border");
    EXPECT_EQ(rec->FirstEnter.Object.Get(), FindObject("Wall"));
    // Each side gets the normal pointing towards itself: along -x for the ball, along +x for the
    // wall further down.
    EXPECT_LT(rec->FirstEnter.Contacts[0].Normal.x, -0.99f); // off the wall, towards the ball
    // The relative velocity is the one of the approach: about (20, 0, 0) against a normal of (-1,
    // 0, 0) gives roughly -20. After the bounce the sign would be the other way round.
    EXPECT_LT(Vector3::Dot(rec->FirstEnter.RelativeVelocity, rec->FirstEnter.Contacts[0].Normal), -10);
    EXPECT_EQ(wallRec->Enters, 1);
    EXPECT_EQ(wallRec->FirstEnter.Tag, "ball");
    EXPECT_GT(wallRec->FirstEnter.Contacts[0].Normal.x, 0.99f);
    EXPECT_LT(ball->Velocity().x, -2); // bounced

    // Pressed against the wall: one Stay per step.
    ball->GetTransform().SetPosition({8.75f, 0, -0.8f});
    // Motion left over from the bounce would carry the ball off the wall again.
    ball->SetVelocity({});
    ball->SetAngularVelocity({});
    int stays = rec->Stays;
    for (int i = 0; i < 10; ++i) {
        // A force acts for one step, so it is given again before each one to keep the ball
        // pressed.
        ball->AddForce({50, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(rec->Enters, 2);
    // Nine and not ten, because the step that starts the contact reports an enter.
    EXPECT_GE(rec->Stays - stays, 9);
    EXPECT_LT(rec->LastStay.Contacts[0].Normal.x, -0.99f);
}

TEST_F(PhysicsTest, DisabledColliderNeitherBlocksNorReports) {
    Pitch();
    auto* wall = Wall({10, 0, -1}, {1, 20, 2});
    Rigidbody* ball = Ball({0, 0});
    auto* rec = ball->GetGameObject().AddComponent<Recorder>();
    wall->SetEnabled(false);
    ball->SetVelocity({20, 0, 0});
    Steps(40);
    // The wall ends at x = 10.5, so the ball went through and did not merely push into it.
    EXPECT_GT(ball->Position().x, 11);
    EXPECT_EQ(rec->Enters, 0);

    // Switching it off while touching ends the contact.
    wall->SetEnabled(true);
    ball->GetTransform().SetPosition({8.7f, 0, -0.8f});
    ball->SetVelocity({});
    Steps(3);
    ASSERT_EQ(rec->Enters, 1);
    // Here the whole object is deactivated, not just the collider, and the next step must still
    // report the exit.
    wall->GetGameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(rec->Exits, 1);
}

TEST_F(PhysicsTest, GlidingPieceWithColliderOffPassesThroughOthers) {
    Pitch();
    Rigidbody* disc = Disc({0, 0});
    Rigidbody* other = Disc({3, 0});
    // With its collider off nothing holds the piece up: a frozen z keeps it on the pitch.
    disc->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    Collider<CylinderCollider>(disc)->SetEnabled(false);
    // 30 glides of 0.2 carry the piece from x = 0 to 6, straight through the other one at 3.
    for (int i = 0; i < 30; ++i) {
        Vector3 p = disc->Position();
        disc->GetTransform().SetPosition({p.x + 0.2f, 0, -0.25f}); // glides keep the piece's z
        Steps(1);
    }
    EXPECT_NEAR(other->Position().x, 3, 1e-3f);
    EXPECT_EQ(disc->Position().z, -0.25f);
}

TEST_F(PhysicsTest, TriggerReportsBothSidesAndDoesNotBlock) {
    Pitch();
    // The volume reaches from x = 9 to 11. At speed 15 the ball covers at most 9 units in 30
    // steps, enough to enter from x = 4; the next 60 steps take it out.
    auto* goal = Wall({10, 0, -1}, {2, 6, 2}, "Gate");
    goal->SetIsTrigger(true);
    auto* goalRec = goal->GetGameObject().AddComponent<Recorder>();
    Rigidbody* ball = Ball({4, 0});
    auto* ballRec = ball->GetGameObject().AddComponent<Recorder>();
    ball->SetVelocity({15, 0, 0});
    Steps(30);
    EXPECT_EQ(goalRec->TriggerEnters, 1);
    EXPECT_EQ(ballRec->TriggerEnters, 1);
    EXPECT_EQ(goalRec->TriggerOthers, std::vector<std::string>{"Ball"});
    // These are object names: the third argument of Wall does not alter the name "Wall".
    EXPECT_EQ(ballRec->TriggerOthers, std::vector<std::string>{"Wall"});
    // A trigger sends trigger reports in place of collision reports.
    EXPECT_EQ(goalRec->Enters, 0);
    Steps(60);
    EXPECT_GT(ball->Position().x, 12);
    EXPECT_GE(goalRec->TriggerStays, 1);
    EXPECT_EQ(goalRec->TriggerExits, 1);
    EXPECT_EQ(ballRec->TriggerExits, 1);
}

TEST_F(PhysicsTest, TriggerIgnoresStaticCollidersAndItsOwnBody) {
    Pitch();
    auto* goal = Wall({10, 0, -1}, {2, 6, 2}, "Gate");
    goal->SetIsTrigger(true);
    auto* goalRec = goal->GetGameObject().AddComponent<Recorder>();
    Wall({10, 0, -1}, {0.5f, 0.5f, 2}); // a static post inside the goal volume
    // Ten units to the side, while the goal volume reaches 3 either way in y, so the ball cannot
    // be what the goal reports.
    Rigidbody* ball = Ball({0, 10});
    // As a child of the ball, the sensor belongs to the same body and overlaps the ball's own
    // sphere from the start.
    auto* sensor = GameObject::Create("Sensor", &ball->GetGameObject());
    auto* s = sensor->AddComponent<SphereCollider>();
    s->SetRadius(0.5f); // inside the ball, clear of the pitch
    s->SetIsTrigger(true);
    auto* ballRec = ball->GetGameObject().AddComponent<Recorder>();
    Steps(5);
    EXPECT_EQ(goalRec->TriggerEnters, 0);
    EXPECT_EQ(ballRec->TriggerEnters, 0);          // not with its own sphere
    EXPECT_NEAR(ball->Position().z, -0.8f, 0.02f); // the trigger does not hold it up
}

namespace {
/// Destroys whatever it touches, at once.
class Destroyer : public Component, public ICollisionHandler {
public:
    void OnCollisionEnter(const Collision& c) override {
        // The handle may already be empty when the other object was destroyed earlier in the same
        // round of reports. Destroying at once is the hard case, since reports may still be
        // waiting.
        if (c.Object) DestroyImmediate(c.Object.Get());
    }
};
} // namespace

TEST_F(PhysicsTest, HandlerMayDestroyTheOtherObjectDuringReports) {
    Pitch();
    Rigidbody* a = Disc({0, 0}, 1, "A");
    Rigidbody* b = Disc({2.5f, 0}, 1, "B");
    // Both carry the component, so whichever report comes first removes the other object, and the
    // test does not depend on the order.
    a->GetGameObject().AddComponent<Destroyer>();
    b->GetGameObject().AddComponent<Destroyer>();
    auto* rec = b->GetGameObject().AddComponent<Recorder>();
    Ref<Recorder> recRef(rec);
    a->SetVelocity({20, 0, 0});
    Steps(10);
    // One of them went first; the other never ran (or ran on an empty handle) and nothing crashed.
    EXPECT_TRUE(!FindObject("A") || !FindObject("B"));
    // Later steps must also cope with the contact whose object is gone.
    Steps(10);
}

// The arm reaches from 2.5 to 3.5 ahead of the body's centre and the wall's face is at x = 5.5, so
// the body is stopped near x = 2. The report must reach both the child that touched and the object
// that holds the body.
TEST_F(PhysicsTest, ChildCollidersFormOneCompoundReportingThePartThatTouched) {
    Pitch();
    Rigidbody* body = Disc({0, 0}, 1, "Body");
    auto* arm = GameObject::Create("Arm", &body->GetGameObject());
    arm->GetTransform().SetLocalPosition({3, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    armBox->SetSize({1, 1, 0.5f});
    auto* armRec = arm->AddComponent<Recorder>();
    auto* bodyRec = body->GetGameObject().AddComponent<Recorder>();
    Wall({6, 0, -1}, {1, 20, 2});
    body->SetVelocity({10, 0, 0});
    Steps(30);
    EXPECT_LT(body->Position().x, 2.6f); // the arm hit the wall first
    EXPECT_EQ(armRec->Enters, 1);
    EXPECT_GE(bodyRec->Enters, 1);
    ASSERT_FALSE(bodyRec->FirstEnter.Contacts.empty());
    // The body also rests on the pitch, so the wall may be any of its reports, not necessarily the
    // first.
    bool armTouched = false;
    for (auto& c : bodyRec->EnterTags)
        armTouched |= c == "Border";
    EXPECT_TRUE(armTouched);
}

namespace {
struct BounceCase {
    float bounciness;
    float minRebound, maxRebound; // fraction of the approach speed
};
class Bounce : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};
} // namespace

TEST_P(Bounce, BouncinessSetsTheReboundSpeed) {
    BounceCase c = GetParam();
    // Without gravity or friction, the bounciness is what decides the speed after the hit.
    physics->SetGravity({});
    auto* wall = Wall({10, 0, 0}, {1, 20, 4});
    PhysicsMaterial m{0, 0, c.bounciness};
    wall->SetMaterial(m);
    Rigidbody* ball = Ball({0, 0});
    ball->SetAngularDrag(0);
    Collider<SphereCollider>(ball)->SetMaterial(m);
    ball->SetVelocity({20, 0, 0});
    Steps(40);
    // The ball comes back along -x, so the sign is turned: returning at -10 after arriving at 20
    // gives 0.5. The slightly negative lower limit for no bounce allows a small remaining push
    // into the wall.
    float rebound = -ball->Velocity().x / 20;
    EXPECT_GE(rebound, c.minRebound);
    EXPECT_LE(rebound, c.maxRebound);
}

INSTANTIATE_TEST_SUITE_P(Physics, Bounce,
                         ::testing::Values(BounceCase{0, -0.01f, 0.05f}, BounceCase{0.5f, 0.4f, 0.6f},
                                           BounceCase{1, 0.9f, 1.01f}));

// When the two modes differ, the stronger one is used for both values. The cases give the order
// Average, Minimum, Multiply, Maximum from weakest to strongest: Multiply against Minimum gives
// 0.2 * 0.8 = 0.16.
TEST(PhysicsMaterialCombine, ModesAndTheirPriority) {
    using M = PhysicsMaterialCombine;
    struct Case {
        M a, b;
        float expected; // of 0.2 and 0.8
    } cases[] = {{M::Average, M::Average, 0.5f},   {M::Minimum, M::Average, 0.2f},
                 {M::Average, M::Multiply, 0.16f}, {M::Maximum, M::Minimum, 0.8f},
                 {M::Multiply, M::Maximum, 0.8f},  {M::Minimum, M::Multiply, 0.16f}};
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected);
}

TEST_F(PhysicsTest, SurfaceFrictionDecidesHowFarADiscSlides) {
    struct Case {
        float friction;
        // From speed 10 this is about 51 units for friction 0.1 and 12.7 for 0.4.
        float expected; // v² / (2 μ g)
    } cases[] = {{0.1f, 100.0f / (2 * 0.1f * 9.81f)}, {0.4f, 100.0f / (2 * 0.4f * 9.81f)}};
    float y = 0;
    for (auto& c : cases) {
        // Minimum lets the pitch's friction decide as long as the disc's own is not lower and its
        // mode does not rank higher.
        auto* pitch = Pitch({c.friction, c.friction, 0, PhysicsMaterialCombine::Minimum});
        pitch->GetTransform().SetPosition({0, y, 0.5f});
        Rigidbody* disc = Disc({0, y});
        disc->SetAngularDrag(0);
        disc->SetVelocity({10, 0, 0});
        // 400 steps are 8 seconds. With friction 0.1 a full stop takes about 10.2, but by then the
        // disc has covered about 48.6 of the 51 units, which the 8 percent tolerance takes in.
        Steps(400);
        EXPECT_NEAR(disc->Position().x, c.expected, c.expected * 0.08f) << c.friction;
        // The old pitch is switched off and the next case starts 500 further on, so the cases do
        // not share a surface.
        pitch->SetEnabled(false);
        y += 500;
    }
}

TEST_F(PhysicsTest, MaterialChangeActsOnContactsGoingOn) {
    auto* pitch = Pitch({0, 0, 0, PhysicsMaterialCombine::Minimum});
    Rigidbody* disc = Disc({0, 0});
    disc->SetAngularDrag(0);
    // Lets the contact settle first, so the change of material below meets one that already
    // exists.
    Steps(5);
    disc->SetVelocity({5, 0, 0});
    Steps(10);
    EXPECT_NEAR(disc->Velocity().x, 5, 0.01f); // ice
    pitch->SetMaterial({1, 1, 0, PhysicsMaterialCombine::Minimum});
    // The disc has to change as well, because Minimum would otherwise hold the friction down to
    // the disc's own value.
    Collider<CylinderCollider>(disc)->SetMaterial({1, 1, 0});
    Steps(10);
    // Full friction over ten steps takes off 9.81 * 0.2, about 1.96. Asking for 0.15 seconds'
    // worth, about 1.47, means the new material must take hold within the first few steps.
    EXPECT_LT(disc->Velocity().x, 5 - 9.81f * 0.15f);
}

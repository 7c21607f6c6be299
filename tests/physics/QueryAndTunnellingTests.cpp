/*
 * Checks what rays hit and that fast pieces stay on their side of thin obstacles. The query tests
 * build a small scene and cast along +z from z = -10 without taking a step, so they see the
 * colliders exactly as they were just placed. The parameterized test flicks randomized balls and
 * discs at a wall or a post and checks the position after each frame.
 */
#include "PhysicsFixture.h"

#include "engine/Picking.h"

#include <random>

using namespace Engine;
using ZoltTest::PhysicsTest;

TEST_F(PhysicsTest, RaycastFindsTheFirstColliderWithPointNormalAndDistance) {
    Pitch();
    Rigidbody* disc = Disc({2, 3});
    // The disc's upper face is at z = -0.5, so a ray from -10 travels 9.5 to reach it.
    auto hit = physics->Raycast({2, 3, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->HitCollider, Collider<CylinderCollider>(disc));
    EXPECT_EQ(hit->HitRigidbody, disc);
    EXPECT_NEAR(hit->Point.z, -0.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.z, -1, 1e-3f);
    EXPECT_NEAR(hit->Distance, 9.5f, 1e-3f);
    EXPECT_FALSE(physics->Raycast({2, 3, -10}, {0, 0, 1}, 5)); // too short
    // At x = 20 the ray is well clear of the disc at x = 2 and reaches the pitch, which has no
    // body to report.
    auto pitch = physics->Raycast({20, 3, -10}, {0, 0, 1});
    ASSERT_TRUE(pitch);
    EXPECT_EQ(pitch->HitRigidbody, nullptr);
    EXPECT_EQ(pitch->HitCollider->GetGameObject().Name(), "Pitch");
}

TEST_F(PhysicsTest, RaycastSkipsTriggersUnlessAskedAndSeesMovedAndDisabledColliders) {
    Pitch();
    Rigidbody* disc = Disc({0, 0});
    // The zone spans z -3.5 to -2.5, in front of the disc, so a ray that did not skip triggers
    // would stop there first.
    auto* zone = Wall({0, 0, -3}, {4, 4, 1}, "Gate");
    zone->SetIsTrigger(true);
    EXPECT_EQ(physics->Raycast({0, 0, -10}, {0, 0, 1})->HitRigidbody, disc);
    EXPECT_EQ(physics->Raycast({0, 0, -10}, {0, 0, 1}, 100, QueryTriggers::Collide)->HitCollider, zone);

    disc->GetTransform().SetPosition({30, 0, -0.25f}); // no step in between
    EXPECT_EQ(physics->Raycast({30, 0, -10}, {0, 0, 1})->HitRigidbody, disc);
    // The pitch reaches x = 200, so the ray still has something to hit and the result can be
    // dereferenced.
    Collider<CylinderCollider>(disc)->SetEnabled(false);
    EXPECT_EQ(physics->Raycast({30, 0, -10}, {0, 0, 1})->HitRigidbody, nullptr); // the pitch
}

TEST_F(PhysicsTest, PickerFindsTheObjectUnderThePointerAndTheCompoundPart) {
    Pitch();
    Rigidbody* disc = Disc({0, 0});
    // The arm has a collider but no Rigidbody of its own, making it a part of the disc's compound.
    // At x = 4 it is clear of the disc's 1.2 radius, and the pick must name the arm rather than
    // the disc that carries it.
    auto* arm = GameObject::Create("Arm", &disc->GetGameObject());
    arm->GetTransform().SetLocalPosition({4, 0, 0});
    arm->AddComponent<SphereCollider>();
    auto pick = Picking::Pick({0, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Object, &disc->GetGameObject());
    auto armPick = Picking::Pick({4, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(armPick);
    EXPECT_EQ(armPick->Object, arm);
    EXPECT_NEAR(armPick->Point.z, -0.75f, 1e-3f); // the arm's ball, radius 0.5, around z = -0.25
}

namespace {
struct ShotCase {
    const char* name;
    bool ball; // else a disc
    bool post; // else a thin wall
};
class NoTunnelling : public PhysicsTest, public ::testing::WithParamInterface<ShotCase> {};
} // namespace

// Randomized strong flicks (up to 72 units/s, the strongest flick) at a wall 0.1 thick or a post of
// radius 0.15: the piece's centre must stay well on its side (a fast piece may overlap the obstacle by
// up to one internal step's travel, 0.36 units, before it is pushed back).
TEST_P(NoTunnelling, FastPiecesNeverPassThroughThinWallsOrPosts) {
    ShotCase c = GetParam();
    // The fixed seed repeats the same sequence on each run, so a reported shot number can be found
    // again.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0, 1);
    Pitch();
    if (c.post)
        Post({0, 0, -1}, 0.15f);
    else
        Wall({0, 0, -1}, {0.1f, 200, 2});
    for (int shot = 0; shot < 60; ++shot) {
        float radius = c.ball ? 0.6f + 0.4f * unit(random) : 1 + 0.5f * unit(random);
        Rigidbody* piece = c.ball ? Ball({-6, 0}, radius) : Disc({-6, 0}, radius);
        if (c.ball) Collider<SphereCollider>(piece)->SetMaterial({0.6f, 0.6f, unit(random)});
        // From 40 to 72 units/s; at 72 a piece covers 1.44 units per frame, many times the wall's
        // thickness.
        float speed = 40 + 32 * unit(random);
        float y = c.post ? (unit(random) - 0.5f) * 2 * (radius + 0.1f) : (unit(random) - 0.5f) * 20;
        // Keeps the z the helper chose for this radius, so the piece still rests on the pitch
        // after the move.
        Vector3 start{-3 - 4 * unit(random), y, piece->Position().z};
        piece->GetTransform().SetPosition(start);
        Vector3 aim = c.post ? Vector3{0, 0, 0} : Vector3{0, y + (unit(random) - 0.5f) * 8, 0};
        Vector3 dir = Vector3{aim.x - start.x, aim.y - start.y, 0}.Normalized();
        piece->SetVelocity(dir * speed);
        // 40 frames are 0.8 s, while even 7 units at 40 units/s take only 0.175 s, leaving time to
        // watch the rebound.
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            Vector3 p = piece->Position();
            if (c.post) {
                // Measured in all directions because a piece may glance off the post's side. With
                // radius 1, touching is at 1.15 and the check fails at 0.65.
                float d = std::sqrt(p.x * p.x + p.y * p.y);
                ASSERT_GT(d, 0.15f + radius * 0.5f) << "shot " << shot << " step " << i;
            } else {
                // The wall's near face is at x = -0.05. With radius 1 the centre touches at -1.05
                // and the check fails from -0.55 on.
                ASSERT_LT(p.x, -0.05f - radius * 0.5f) << "shot " << shot << " step " << i;
            }
        }
        // Removed at once so that the next shot meets only the obstacle and the pitch.
        DestroyImmediate(&piece->GetGameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, NoTunnelling,
                         ::testing::Values(ShotCase{"BallAtWall", true, false},
                                           ShotCase{"DiscAtWall", false, false},
                                           ShotCase{"BallAtPost", true, true},
                                           ShotCase{"DiscAtPost", false, true}),
                         [](const auto& shot) { return std::string(shot.param.name); });

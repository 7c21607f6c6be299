#include "MatchSceneFixture.h"

#include "match/scene/AIPlayerComponent.h"

#include <cmath>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;

class ComputerLevelTest : public MatchSceneTest {
protected:
    /// Every body's place and speed, in the scene's order.
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> Bodies() {
        std::vector<std::pair<Engine::Vector3, Engine::Vector3>> out;
        for (auto* body : Engine::FindObjectsOfType<Engine::Rigidbody>())
            out.emplace_back(body->Position(), body->Velocity());
        return out;
    }
    Engine::Rigidbody& BodyOf(Components::GameComponent& piece) { return *piece.GetBody(); }
};

TEST_F(ComputerLevelTest, TheCopyStepsAsTheWorldDoesAndLeavesTheWorldAsItWas) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(3));
    Steps(2);
    G::FlickDriver::FinishGlides(*Controller()->View);
    Steps(30); // everything at rest
    auto before = Bodies();
    Engine::Vector3 start = BodyOf(Local(2)).Position();
    long steps = Engine::PhysicsSystem::Current().StepCount();
    auto copy = Engine::PhysicsSystem::Current().Copy();
    Engine::Vector3 impulse{30, 3, 0};
    copy->AddImpulse(BodyOf(Local(2)), impulse);
    copy->Step(75);
    // The world has not moved.
    EXPECT_EQ(Bodies(), before);
    EXPECT_EQ(Engine::PhysicsSystem::Current().StepCount(), steps);

    // The same flick in the world, 75 fixed steps of 0.02 s: the pieces end where the copy's did.
    BodyOf(Local(2)).AddForce(impulse, Engine::ForceMode::Impulse);
    Steps(75);
    for (auto* piece : {static_cast<Components::GameComponent*>(&Local(2)),
                        static_cast<Components::GameComponent*>(&Ball()),
                        static_cast<Components::GameComponent*>(&Remote(0))}) {
        Engine::Vector3 world = BodyOf(*piece).Position(), ahead = copy->Position(BodyOf(*piece));
        EXPECT_NEAR(world.x, ahead.x, 0.05f) << piece->GetGameObject().Name();
        EXPECT_NEAR(world.y, ahead.y, 0.05f) << piece->GetGameObject().Name();
    }
    EXPECT_GT(std::fabs(BodyOf(Local(2)).Position().x - start.x), 1.0f); // the flick went somewhere
}

TEST_F(ComputerLevelTest, EasyAimsWorseAndWeakerAndHardTriesItsCandidates) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(3));
    G::FlickDriver::FinishGlides(*Controller()->View);
    Steps(30);
    auto* ai = Controller()->AIPlayerComponent.Get();
    ASSERT_NE(ai, nullptr);
    float normal = Components::AIPlayerComponent::ShotStrength(1, ai->shootPower);
    std::vector<float> easy;
    Controller()->AIPlayerComponent->OnMoveFinished.Add(
        [&](const Zolt::Domain::MoveData& m) { easy.push_back(std::hypot(m.Force.x, m.Force.y)); });
    ai->Level = ComputerLevel::Easy;
    for (int i = 0; i < 20; ++i)
        ai->Shoot(1);
    ASSERT_EQ(easy.size(), 20u);
    for (float f : easy) {
        EXPECT_LE(f, normal * Components::AIPlayerComponent::EasyMaxStrength + 1e-3f);
        EXPECT_GE(f, normal * Components::AIPlayerComponent::EasyMinStrength - 1e-3f);
    }

    Steps(200); // the pitch rests again
    ai->Level = ComputerLevel::Hard;
    ai->Shoot(1);
    EXPECT_EQ(ai->LastCandidates, Components::AIPlayerComponent::SearchCandidates);
}

TEST_F(ComputerLevelTest, HardScoresFromAShotTheNormalComputerWouldNotTake) {
    // The computer's disc 0 beside the ball near the user's goal, the straight line to the goal
    // open; its other discs far behind. A goal is worth more than any other outcome.
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(3));
    G::FlickDriver::FinishGlides(*Controller()->View);
    Place(Ball(), {-11, 2, 0});
    Place(Remote(0), {-9, 2, 0});
    for (int i = 1; i < 5; ++i)
        Place(Remote(i), {10, -6.0f + 3 * static_cast<float>(i), 0});
    for (int i = 0; i < 5; ++i)
        Place(Local(i), {-3, -8.0f + 4 * static_cast<float>(i), 0});
    Model().RaoundWithOutGoal = 3; // not the kick-off
    Steps(10);
    auto* ai = Controller()->AIPlayerComponent.Get();
    ai->Level = ComputerLevel::Hard;
    Engine::GameObject* shooter = nullptr;
    ai->SearchShot(Remote(0).GetGameObject(), 1, shooter);
    EXPECT_GE(ai->LastScore, 1000.0f);

    // On the kick-off the same goal would be a foul: the search takes something else.
    Model().RaoundWithOutGoal = 1;
    ai->SearchShot(Remote(0).GetGameObject(), 1, shooter);
    EXPECT_LT(ai->LastScore, 1000.0f);
}

} // namespace

#include "MatchFixture.h"

#include "app/GameConfig.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameScene.h"

#include <cmath>

namespace {

using namespace Zolt::UI::Game;
using Zolt::Enums::PhysicsType;

class KickOffTest : public ZoltTest::MatchTest, public ::testing::WithParamInterface<PhysicsType> {};

// The computer kicks off at full strength, and a ball in a goal on that move is a foul: on every
// pitch the kick-off must stop short of the goal, or every kick-off after a goal is a foul.
TEST_P(KickOffTest, TheComputersFullStrengthKickOffStopsShortOfTheGoal) {
    LayOut(GetParam());
    Steps(3);
    auto* computer = MakeComputer(root, "Computer", Players()._remotePlayers, &Ball().GetGameObject(), -1);
    Steps(1);
    computer->Shoot(Zolt::Configs::GameConfig::GetTovoTeamPower(5));
    float nearest = 0; // the ball's furthest run toward the goal the computer attacks (-x)
    for (int i = 0; i < 1000; ++i) {
        Steps(1);
        nearest = std::fmin(nearest, Ball().GetTransform().Position().x);
        if (i > 10 && !Players().IsGameMoved()) break;
    }
    // The 1-2-2 forwards stand close together 4.5 from the centre: the kick-off at least runs
    // into them, and on some pitches glances off one of them there.
    EXPECT_LT(nearest, -5) << "the kick-off hardly moves the ball";
    EXPECT_GT(nearest, -PitchLayout::HalfLength + 1) << "the kick-off reaches the goal";
}

INSTANTIATE_TEST_SUITE_P(Pitches, KickOffTest,
                         ::testing::Values(PhysicsType::Regular, PhysicsType::Mud, PhysicsType::Sand,
                                           PhysicsType::Neon),
                         [](const auto& param) { return Quarnix::Core::EnumName(param.param); });

} // namespace

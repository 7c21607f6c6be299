/*
 * Loads a match whose teams name formations that the config does not hold, and checks that play
 * still starts, with the bad name logged and no exception.
 */
#include "MatchSceneFixture.h"

#include "app/AppConfig.h"

namespace ZoltTest {
namespace {

using namespace Zolt::UI::Game::State;

TEST_F(MatchSceneTest, AnUnknownOrEmptyFormationFallsBackToTheFirstOneAndTheMatchStarts) {
    // Start() builds its own arguments, so the scene is loaded directly here to get the two bad
    // names in.
    auto args = G::DefaultInitArgs(Zolt::Enums::GameType::Single);
    args.LocalTeam.Formation.Name = "9-9-9";
    args.OpponentTeam.Formation.Name = "";
    args.PhisicsType = Zolt::Enums::PhysicsType::Regular;
    Quarnix::UI::UIManager::Load<G::GameSceneController>({args});
    ASSERT_TRUE(StepUntilIn<GameTurnState>(3)) << "the match starts";
    const auto& first = Zolt::AppConfig::Game()->TeamFormations.begin()->second;
    G::FlickDriver::FinishGlides(*Controller()->View);
    Engine::Vector3 at = Local(0).GetTransform().Position();
    EXPECT_NEAR(at.x, first[0].x, 0.5f);
    EXPECT_NEAR(at.y, first[0].y, 0.5f);
    EXPECT_TRUE(Logged("9-9-9"));
    EXPECT_TRUE(Lines(Engine::LogType::Exception).empty());
}

} // namespace
} // namespace ZoltTest

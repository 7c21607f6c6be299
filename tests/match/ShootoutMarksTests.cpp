/*
 * Checks how a row of five marks records a penalty shoot-out from the running score alone. A score
 * above the last one marks the kick as scored, an unchanged one as missed.
 */
#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "match/PenaltyComponent.h"
#include "match/TargetComponent.h"

namespace ZoltTest {
namespace {

using Zolt::Enums::TargetType;
using Zolt::UI::Game::Components::PenaltyComponent;
using Zolt::UI::Game::Components::TargetComponent;

class ShootoutMarksTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Engine::GameObject* rowObject = Engine::GameObject::Create("Row");
        row = rowObject->AddComponent<PenaltyComponent>();
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject* mark = Engine::GameObject::Create("Mark" + std::to_string(i), rowObject);
            row->_targets.push_back(mark->AddComponent<TargetComponent>());
        }
        // A step runs between adding the components and Init, which sets the score that the first
        // kick is compared with.
        Step();
        row->Init(0);
    }
    // Writes the row as text: a dot for an open mark, o for a goal and x for a miss.
    std::string Marks() const {
        std::string s;
        for (const auto& t : row->_targets)
            s += t->TargetType() == TargetType::Empty     ? '.'
                 : t->TargetType() == TargetType::Catched ? 'o'
                                                          : 'x';
        return s;
    }
    PenaltyComponent* row = nullptr;
};

TEST_F(ShootoutMarksTest, KicksFillTheRowInTurn) {
    // Starting from 0, the score rises to 1 (o), stays (x), rises to 2 and 3 (o, o) and stays (x).
    for (int score : {1, 1, 2, 3, 3})
        row->UpdateScore(score);
    EXPECT_EQ(Marks(), "oxoox");
    row->ClearTargets();
    EXPECT_EQ(Marks(), ".....");
}

TEST_F(ShootoutMarksTest, AKickAfterAFullRowStartsItAgainAndTheMatchGoesOn) {
    for (int score : {1, 2, 3, 4, 5})
        row->UpdateScore(score);
    ASSERT_EQ(Marks(), "ooooo");
    // The sixth kick clears the full row and takes the first mark. The last score survives the
    // restart: 5 after 5 is a miss, and 6 is then a goal.
    EXPECT_NO_THROW(row->UpdateScore(5));
    EXPECT_EQ(Marks(), "x....");
    EXPECT_NO_THROW(row->UpdateScore(6));
    EXPECT_EQ(Marks(), "xo...");
    EXPECT_EQ(row->LastScore(), 6);
}

} // namespace
} // namespace ZoltTest

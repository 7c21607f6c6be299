/*
 * Checks the match clock's text, the top panel, the short notifications and the computer player's
 * shot. The panel and notification cases run a loaded match and move it on by fixed steps, 50 to
 * the second, so step counts stand for game time. The shot cases use no match scene: AIShotTest
 * builds one computer player, a ball and a goal marker, and each case places its own discs before
 * asking for a shooter or an impulse.
 */
#include "MatchSceneFixture.h"

#include "match/scene/AIPlayerComponent.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TimerComponent.h"

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Engine::Vector3;

// The text drops fractions of a second instead of rounding, so 179.99 reads 02:59 and 0.5 reads
// 00:00. Negative and NaN times read 00:00 too.
TEST(TimerFormat, ShowsWholeMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {{180, "03:00"},   {179.99f, "02:59"}, {125, "02:05"},
                                                   {59.9f, "00:59"}, {0.5f, "00:00"},    {0, "00:00"},
                                                   {-3, "00:00"},    {NAN, "00:00"},     {600, "10:00"}};
    for (auto& [time, text] : cases)
        EXPECT_EQ(TimerComponent::Format(time), text) << time;
}

TEST_F(MatchSceneTest, TopPanelClockTurnBarsAndKickMarks) {
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    Steps(2);
    auto& panel = Panel();
    EXPECT_EQ(panel._localPlayer->_teamName->GetText(), "Argentina");
    EXPECT_FALSE(panel._localPlayer->_emblem->TexturePath.empty());
    // The user's bar runs down over the turn, the other stays full.
    Steps(375); // 7.5 s of 15
    EXPECT_NEAR(panel._localPlayer->_turnTimer->Value(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(panel._remotePlayer->_turnTimer->Value(), 1);
    // A stopped bar has to hold its value. The 50 steps are one second, which would move a running
    // 15 s bar by about 0.067, well outside the 0.02 tolerance.
    panel.StopTimer();
    Steps(50);
    EXPECT_NEAR(panel._localPlayer->_turnTimer->Value(), 0.5f, 0.02f);
    panel.SetTime(42);
    EXPECT_EQ(panel._matchTimer->_timer->GetText(), "00:00");
    // Kick marks only once a shoot-out began.
    panel.SetLocalTeamPenaltyGoal(1);
    EXPECT_EQ(panel._localPenaltyPlayer->_targets[0]->TargetType(), Zolt::Enums::TargetType::Empty);
    EXPECT_FALSE(panel._localPenaltyPlayer->GetGameObject().ActiveInHierarchy());
}

TEST_F(MatchSceneTest, NotificationsCloseThemselvesAndAnEmptyOneAtOnce) {
    Start();
    using N = PopUps::GameNotificationPopupController;
    auto* empty = Quarnix::UI::UIManager::OpenPopUp<N>();
    ASSERT_NE(empty, nullptr);
    // The check below accepts either outcome of closing, a null ref or an inactive object. The raw
    // pointer is not used again after the steps.
    Engine::Ref<N> emptyRef = empty;
    Steps(3);
    EXPECT_FALSE(emptyRef && emptyRef->GetGameObject().ActiveInHierarchy());
    auto* penalty = Quarnix::UI::UIManager::OpenPopUp<N>({N::OpenArgs{N::ResultType::Penalty, {}}});
    Engine::Ref<N> penaltyRef = penalty;
    Steps(3);
    ASSERT_TRUE(penaltyRef && penaltyRef->Shown());
    EXPECT_EQ(penaltyRef->Shown()->GetText(), "PENALTY KICKS");
    Steps(100); // 2 s
    EXPECT_FALSE(penaltyRef && penaltyRef->GetGameObject().ActiveInHierarchy());
}

/// The computer's side on a bare pitch of objects.
class AIShotTest : public TestWorld {
protected:
    // Adds the disc to the computer's team in call order, which decides ties in ChooseShooter. It
    // needs ai, so call it only after SetUp.
    Engine::GameObject* Disc(const std::string& name, Vector3 at) {
        auto* o = Engine::GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        ai->myTeam.emplace_back(o);
        return o;
    }
    void SetUp() override {
        TestWorld::SetUp();
        // A fixed seed makes the random choices repeat from run to run.
        GameRandom::Seed(3);
        auto* holder = Engine::GameObject::Create("AI");
        ai = holder->AddComponent<Components::AIPlayerComponent>();
        ball = Engine::GameObject::Create("Ball");
        ai->target = ball;
        auto* basket = Engine::GameObject::Create("Basket");
        // The goal lies at negative x, so a disc is behind the ball when its x is greater than the
        // ball's.
        basket->GetTransform().SetPosition({-15.6f, 0, -0.5f});
        ai->PlayerBasketCenter = basket;
    }
    Components::AIPlayerComponent* ai = nullptr;
    Engine::GameObject* ball = nullptr;
};

TEST_F(AIShotTest, StrengthByTeamPower) {
    // Strength is not linear in team power: 1, 3 and 4 give 8 per point, while 5 and 10 give 6.56
    // per point (5 * 6.56 = 32.8).
    const std::pair<int, float> cases[] = {{5, 32.8f}, {10, 65.6f}, {3, 24}, {1, 8}, {4, 32}};
    for (auto& [teamPower, strength] : cases) {
        float power = Zolt::Configs::GameConfig::GetTovoTeamPower(teamPower);
        EXPECT_NEAR(Components::AIPlayerComponent::ShotStrength(power), strength, 1e-3f) << teamPower;
    }
}

// InFront is closest, at distance 1, but stands on the goal side and is passed over. TieA and TieB
// are both sqrt(13), about 3.61, from the ball and beat Far at 8, so list order decides.
TEST_F(AIShotTest, ShooterIsTheNearestDiscBehindTheBallAndTheLaterOnATie) {
    ball->GetTransform().SetPosition({0, 0, -0.5f});
    Disc("InFront", {-1, 0, -0.5f});
    Disc("Far", {8, 0, -0.5f});
    auto* first = Disc("TieA", {3, 2, -0.5f});
    auto* later = Disc("TieB", {3, -2, -0.5f});
    (void)first;
    EXPECT_EQ(ai->ChooseShooter(), later);
}

TEST_F(AIShotTest, WithNoDiscBehindTheBallARandomOneStillShootsAtTheBall) {
    ball->GetTransform().SetPosition({5, 0, -0.5f});
    Disc("A", {6, 0, -0.5f});
    Disc("B", {0, 0.3f, -0.5f});
    Engine::GameObject* shooter = ai->ChooseShooter();
    ASSERT_NE(shooter, nullptr);
    Vector3 f = ai->ShotImpulse(*shooter, 1);
    Vector3 toBall = ball->GetTransform().Position() - shooter->GetTransform().Position();
    // Level with the ball or in line with the goal: straight at its centre.
    float cross = f.x * toBall.y - f.y * toBall.x;
    // The cross product is zero when the impulse runs along the line to the ball, so the check
    // holds whichever disc was chosen.
    EXPECT_NEAR(cross, 0, 1e-3f);
    EXPECT_NEAR(f.Magnitude(), 32.8f, 1e-3f);
}

TEST_F(AIShotTest, AShooterAboveTheBallStrikesItBelowTheCentre) {
    ball->GetTransform().SetPosition({0, 0, -0.5f});
    auto* shooter = Disc("Above", {4, 2.5f, -0.5f}); // |d| in (2, 3]: offset s / 1.6
    Vector3 f = ai->ShotImpulse(*shooter, 1);
    // Adding the shooter's position turns the stored direction back into the point aimed at. With
    // the ball at y = 0 that point is at -0.625, on the far side of the centre from the shooter.
    Vector3 aim = ai->directionToTarget + shooter->GetTransform().Position();
    EXPECT_NEAR(aim.y, -1 / 1.6f, 1e-4f);
    EXPECT_NEAR(f.Magnitude(), 32.8f, 1e-3f);
}

TEST_F(AIShotTest, StopDuringTheWaitMeansNoShot) {
    ball->GetTransform().SetPosition({0, 0, -0.5f});
    Disc("A", {4, 0, -0.5f});
    int moves = 0;
    ai->OnMoveFinished.Add([&](const Zolt::Domain::MoveData&) { ++moves; });
    ai->StartShoot(1);
    Step(30);
    ai->StopAIShoot();
    Step(400);
    EXPECT_EQ(moves, 0);
    // Stopping cancels only the pending shot. A new StartShoot must still lead to exactly one
    // finished move.
    ai->StartShoot(1);
    Step(400); // at most 5 s
    EXPECT_EQ(moves, 1);
}

} // namespace

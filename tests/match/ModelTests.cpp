/*
 * Checks the match's data without building a pitch: whose turn it is and how long it lasts, the
 * pause clock, the score value and the pictures and physics of the pitch types. The clock tests
 * move the world's time with Step and compare the stored start times with it. Turn changes are
 * also watched through observers, which count the notifications.
 */
#include "support/TestWorld.h"

#include "app/AppStyleController.h"
#include "match/GameModel.h"
#include "match/PauseTimer.h"
#include "match/ScoreValue.h"

#include <set>

namespace {

using namespace Zolt;
using UI::Game::GameModel;

// Teams from here differ only in their time, which decides the length of the player's turn.
GameModel::GameTeam TeamWithTime(int time) {
    return GameModel::GameTeam(Domain::Team("tovo_flag_A", 5, time),
                               UI::Configuration::Models::FormationModel("1-2-2"));
}

// Counts notifications without looking at who sent them, so a test needs one counter for each
// object it watches.
class Counter : public Quarnix::Core::IObserver {
public:
    void OnObjectChanged(Quarnix::Core::Observable&) override { ++Count; }
    int Count = 0;
};

class ModelTest : public ZoltTest::TestWorld {};

TEST_F(ModelTest, NewOfflineModelStartsWithTheLocalPlayerAtTheSceneTime) {
    // Time runs first so that a turn start left at zero could not pass for the scene time.
    Step(30);
    float now = Engine::Time::TimeSinceLevelLoad();
    GameModel model(TeamWithTime(5), TeamWithTime(10), Domain::Duration(3));
    EXPECT_EQ(model.CurrentPlayer().Info->Id, "1");
    EXPECT_EQ(model.Player()->Info->Name, "Player 1");
    EXPECT_EQ(model.NextPlayer().Info->Id, "2");
    EXPECT_FLOAT_EQ(model.Player()->TurnStart, now);
    EXPECT_EQ(model.Score.FirstTeam, 0);
    EXPECT_EQ(model.Score.SecondTeam, 0);
    EXPECT_TRUE(model.Score.IsRealScore);
    EXPECT_EQ(model.PenaltyRound, 0);
    EXPECT_EQ(model.RaoundWithOutGoal, 0);
    EXPECT_EQ(model.Game->OwnerId, "1");
    // A team time of 10 gives a turn of 16 s, while a time of 5 gives 15 s, so the two players'
    // turns can differ in length.
    EXPECT_FLOAT_EQ(model.Opponent()->TurnTime, 16);
    // Three minutes are 180 s, and at 10,000,000 ticks a second that makes 1,800,000,000.
    EXPECT_EQ(model.PauseTimer->MatchTimeTicks, 1800000000);
}

TEST_F(ModelTest, OnlineModelLetsTheOwnerPlayFirst) {
    auto game = std::make_shared<Domain::GameInfo>();
    game->Opponent = std::make_shared<Domain::PlayerInfo>("remote", "Rival");
    // The owner is the opponent here, so the first turn goes to him and not to the local player.
    game->OwnerId = "remote";
    GameModel model(TeamWithTime(5), TeamWithTime(5), Domain::Duration(5),
                    std::make_shared<Domain::PlayerInfo>("me", "Me"), game);
    EXPECT_EQ(model.CurrentPlayer().Info->Id, "remote");
    EXPECT_EQ(model.GetPlayer("me").Info->Name, "Me");
    EXPECT_THROW(model.GetPlayer("nobody"), std::logic_error);
}

TEST_F(ModelTest, SetCurrentPlayerRestartsTheTurnAndNotifiesAgain) {
    GameModel model(TeamWithTime(5), TeamWithTime(5), Domain::Duration(3));
    Counter player, whole;
    model.Player()->AddObserver(&player);
    model.AddObserver(&whole);
    Step(60);
    // Player 1 already has the turn. Setting him again must still take over the given start time
    // and notify both the player's and the model's observers.
    model.SetCurrentPlayer("1", 7.5f);
    EXPECT_FLOAT_EQ(model.Player()->TurnStart, 7.5f);
    EXPECT_EQ(player.Count, 1);
    EXPECT_EQ(whole.Count, 1);
    // An unknown id does not throw here but leaves nobody with the turn. The failure only shows
    // when the current player is asked for.
    model.SetCurrentPlayer("nobody", 8);
    EXPECT_FALSE(model.Player()->IsTurn);
    EXPECT_FALSE(model.Opponent()->IsTurn);
    EXPECT_THROW(model.CurrentPlayer(), std::logic_error);
    // The counters are declared after the model and die before it, so they are detached first;
    // otherwise the model would be left holding pointers to dead observers.
    model.Player()->RemoveObserver(&player);
    model.RemoveObserver(&whole);
}

TEST_F(ModelTest, TimeLeftFallsLinearlyOverTheTurn) {
    GameModel model(TeamWithTime(5), TeamWithTime(5), Domain::Duration(3));
    ASSERT_FLOAT_EQ(model.Player()->TurnTime, 15);
    // Restarting the turn at the present time makes the elapsed time zero before the steps begin.
    model.SetCurrentPlayer("1", Engine::Time::TimeSinceLevelLoad());
    // 375 steps of 0.02 s are half of the 15 s turn, so 0.5 is left; the same again leaves
    // nothing. The tolerance covers the rounding that adds up over the steps.
    Step(375, 0.02f); // 7.5 s
    EXPECT_NEAR(model.Player()->TimeLeftPercents(), 0.5f, 1e-3f);
    Step(375, 0.02f);
    EXPECT_NEAR(model.Player()->TimeLeftPercents(), 0.0f, 1e-3f);
}

TEST_F(ModelTest, PauseAndResumeKeepTheRunTime) {
    Step(50, 0.02f); // 1 s
    Domain::PauseTimer timer{Domain::Duration(3)};
    float start = timer.RunStartTime;
    Step(100, 0.02f); // ran 2 s
    timer.Pause();
    Step(150, 0.02f); // paused 3 s
    timer.Resume();
    float now = Engine::Time::TimeSinceLevelLoad();
    // Resume moves the run start forward by the length of the pause. Five seconds have passed
    // since the old start, three of them paused, so the new start lies three seconds later and the
    // run time is still 2 s.
    EXPECT_NEAR(now - timer.RunStartTime, 2.0f, 1e-3f);
    EXPECT_GT(timer.RunStartTime, start);
    // Resume without a pause: the pause time lies before the run start, so the run starts now.
    Domain::PauseTimer fresh{Domain::Duration(3)};
    fresh.Resume();
    EXPECT_FLOAT_EQ(fresh.RunStartTime, Engine::Time::TimeSinceLevelLoad());
    fresh.Stop();
    // With the pause time equal to the run start there is no run time to keep, so the dynamic
    // start moves along with the clock: one second later it lies one second after the run start.
    fresh.PauseStartTime = fresh.RunStartTime;
    Step(50, 0.02f);
    EXPECT_NEAR(fresh.GetDynamicStartTime(), fresh.RunStartTime + 1, 1e-3f);
}

TEST_F(ModelTest, ScoreAndScoreValue) {
    using Score = Domain::MatchResult::Score;
    EXPECT_EQ(Score(1, 3, true).GoalsDifference(), -2);
    EXPECT_TRUE(Score(2, 2, true).IsDraw());
    EXPECT_FALSE(Score(2, 2, true).FirstTeamWin());
    // The channels are switched on first because the refused subtraction is recognised by its log
    // message.
    ZoltTest::EnableAllLogChannels();
    Domain::ScoreValue value(5);
    // Taking more than the value holds is refused as a whole: 5 stays 5 and does not drop to 0 or
    // -2.
    value.Subtract(7);
    EXPECT_EQ(value.ToString(), "5");
    EXPECT_TRUE(Logged("Trying to subtract 7 points from a ScoreValue that containts 5 points"));
    value.Add(2.5f);
    // The conversion rounds instead of cutting off: 5 + 2.5 = 7.5 becomes 8.
    EXPECT_EQ(static_cast<int>(value), 8);
    // The hash is the Base64 form of the value's text, so it keeps the fraction that the
    // conversion to int loses.
    EXPECT_EQ(value.Hash, "Ny41"); // "7.5"
}

TEST_F(ModelTest, StyleServiceNamesPicturesAndDrawsPitchTypes) {
    auto* style = UI::AppStyleController::Instance();
    EXPECT_EQ(style->GetGameStyle(Enums::PhysicsType::Sand), "Quarnix/Game/FieldSand");
    EXPECT_EQ(style->GetGameBG(Enums::PhysicsType::Neon), "Quarnix/Game/BGNeon");
    // The fixed seed makes the draws the same on every run. Two hundred of them must hit the four
    // pitch types, whose enum values are single bits, and nothing else.
    std::mt19937 random(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(static_cast<int>(UI::AppStyleController::GetRandomGamePhysic(random)));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 8}));
    std::string first = style->GetTeamTovo("tovo_club_Barcelona");
    EXPECT_EQ(first, "Tovos/tovo_club_Barcelona");
    // Asking for the same team twice gives the same path and adds no second cache entry. The count
    // of 1 also relies on no other team having been looked up before.
    EXPECT_EQ(style->GetTeamTovo("tovo_club_Barcelona"), first);
    EXPECT_EQ(style->CachedTovoCount(), 1u);
    // A name from outside never leaves the pictures folder; an unknown team has no emblem.
    EXPECT_TRUE(style->GetTeamTovo("../Quarnix/Game/Ball").empty());
    EXPECT_TRUE(style->GetTeamTovo("tovo_club_Somewhere").empty());
    EXPECT_TRUE(style->GetTeamTovo("").empty());
    // Mud is slower and deader than grass, neon faster and livelier, sand grips more than grass.
    auto mud = style->GetGamePhysics(Enums::PhysicsType::Mud),
         grass = style->GetGamePhysics(Enums::PhysicsType::Regular),
         neon = style->GetGamePhysics(Enums::PhysicsType::Neon),
         sand = style->GetGamePhysics(Enums::PhysicsType::Sand);
    EXPECT_GT(mud.Earth.DynamicFriction, grass.Earth.DynamicFriction);
    EXPECT_LT(mud.Player.Bounciness, grass.Player.Bounciness);
    EXPECT_LT(neon.Earth.DynamicFriction, grass.Earth.DynamicFriction);
    EXPECT_GT(neon.Ball.Bounciness, grass.Ball.Bounciness);
    EXPECT_GT(sand.Earth.DynamicFriction, grass.Earth.DynamicFriction);
}

} // namespace

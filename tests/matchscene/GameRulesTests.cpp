/*
 * Plays whole matches in simulated time and checks the rules: goals and fouls, turn and match
 * time, pausing, the shoot-out, the result screen and the strength of the computer's shot. Most
 * tests start a match, wait for the user's turn, write the score or a counter straight into the
 * model, and then cause the change by a flick, a goal call or a new state. They step until a state
 * or a notification shows up, with a limit in seconds. The kick-off counter RaoundWithOutGoal runs
 * through many of them: at 1 a goal is a foul, and from 2 on it counts.
 */
#include "MatchSceneFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/MatchTimerCommand.h"
#include "match/scene/ResultPopupController.h"
#include "modes/GameStrategies.h"
#include "modes/UpdateLeaderBoardsCommand.h"

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using namespace Zolt::UI::Game::State;
using Engine::Vector3;

// Follows the kick-off counter through three moves: 1 on the user's kick-off, where the goal is a
// foul, 2 after the computer has passed, where the same flick scores, and 1 again for the kick-off
// that follows the goal.
TEST_F(MatchSceneTest, TheFirstFlickIntoAGoalIsAFoulAndTheSecondMoveCanScore) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    EXPECT_EQ(Model().RaoundWithOutGoal, 1);
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "FOUL"; }, 3));
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, 0);
    // Back to the kick-off layout, and the other side plays.
    ASSERT_TRUE(StepUntilIn<GameWaitState>(8));
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    EXPECT_NEAR(Ball().GetTransform().Position().x, 0, 0.2f);
    // The computer's kick-off move, then the user's move is not a kick-off any more.
    Steps(2); // the wait command starts on the frame after the wait state
    Controller()->AIPlayerComponent->myTeam.clear(); // the computer passes: its wait ends only by its shot
    // Reports an empty move as the computer's shot, which ends its wait without moving a piece.
    Controller()->AIPlayerComponent->OnMoveFinished.Invoke(Zolt::Domain::MoveData::zero);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(4));
    EXPECT_EQ(Model().RaoundWithOutGoal, 2);
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return Model().Score.FirstTeam == 1; }, 3));
    EXPECT_TRUE(StepUntil([&] { return NotificationText() == "GOAL"; }, 0.5f));
    // The side that conceded kicks off.
    ASSERT_TRUE(StepUntilIn<GameWaitState>(8));
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    // The goal started the count afresh, so a goal straight from this kick-off would be a foul
    // again.
    EXPECT_EQ(Model().RaoundWithOutGoal, 1);
}

TEST_F(MatchSceneTest, AnOwnGoalCountsForTheOtherSideWhoThenConcedesTheKickOff) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    // With the counter left at 1 the own goal would be a foul and the score would stay at 0:0.
    Model().RaoundWithOutGoal = 2; // not a kick-off move
    FlickBallInto({-14, -3, 0}, {-1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return Model().Score.SecondTeam == 1; }, 3));
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    // The user conceded and kicks off.
    ASSERT_TRUE(StepUntilIn<GamePlayState>(0.1f) || StepUntilIn<GameRedirectState>(8));
    // The line above first sees the match out of the turn in which the goal fell; otherwise that
    // old turn could satisfy this wait.
    ASSERT_TRUE(StepUntilIn<GameTurnState>(8));
    EXPECT_TRUE(Model().Player()->IsTurn);
}

// Calls the goal handlers directly, with no ball involved, so that only the counter and the
// scoring side decide. The rule is the same for both sides: 1 is a foul, anything above is a goal.
// The largest int is in the table because the shoot-out runs with that value.
TEST_F(MatchSceneTest, GoalRuleByKickOffCounter) {
    struct Case {
        int roundWithoutGoal;
        bool local;
        int first, second;
        const char* shown;
    } cases[] = {{1, true, 0, 0, "FOUL"},
                 {2, true, 1, 0, "GOAL"},
                 {1, false, 0, 0, "FOUL"},
                 {5, false, 0, 1, "GOAL"},
                 {2147483647, true, 1, 0, "GOAL"}};
    Start();
    for (const Case& c : cases) {
        // Waits until the last row's notification has gone. The fourth and fifth rows both show
        // GOAL, so a leftover text would let the fifth pass without a notification of its own.
        ASSERT_TRUE(StepUntil([&] { return Notification() == nullptr; }, 4));
        Model().Score = {0, 0, true};
        Model().RaoundWithOutGoal = c.roundWithoutGoal;
        if (c.local)
            Controller()->GoalForLocal();
        else
            Controller()->GoalForRemote();
        EXPECT_EQ(Model().Score.FirstTeam, c.first) << c.roundWithoutGoal;
        EXPECT_EQ(Model().Score.SecondTeam, c.second) << c.roundWithoutGoal;
        EXPECT_TRUE(StepUntil([&] { return NotificationText() == c.shown; }, 0.5f)) << c.roundWithoutGoal;
        // Foul or goal, the counter drops to 0, and the next move then counts as 1, the kick-off.
        EXPECT_EQ(Model().RaoundWithOutGoal, 0);
        Controller()->TakeGoalForLocal();
        Controller()->TakeGoalForRemote();
    }
}

/// How the ball gets into a goal during a move.
struct GoalCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    bool computer; // the computer's shot (watched by the spectate state), else the user's flick
    int round;     // the kick-off counter during the move (1: the kick-off move)
    Vector3 ball;  // where the ball is when the move begins
    /// The ball's speed toward the goal as the move begins; zero: a disc behind the ball is flicked
    /// into it with this drag.
    float speed, drag;
    /// Physics steps run in the frame of the flick itself, before the move can be watched (a long
    /// frame in a window runs many).
    int stepsInTheFlickFrame;
    const char* shown;
    // The score after the move, which starts from 0:0.
    int first, second;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// GoalCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const GoalCase& c, std::ostream* os) {
    *os << c.name;
}

class GoalCaseTest : public MatchSceneTest, public ::testing::WithParamInterface<GoalCase> {};

// Each row sets up a position, makes the move, may run physics before the match gets a frame to
// watch it, and then expects the notification, the score and the return to the kick-off layout. A
// ball that is in the goal only briefly, or only within the flick's own frame, must still be
// judged.
TEST_P(GoalCaseTest, ABallThatEntersAGoalEndsAsAGoalOrAFoul) {
    const GoalCase& c = GetParam();
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Model().RaoundWithOutGoal = c.round;
    if (c.computer) {
        // The turn is handed to the computer before the wait state is applied, so that the state
        // begins with the right player.
        Model().SetCurrentPlayer("2", Zolt::Domain::GameTime::GetCurrentSceneTime());
        Controller()->StateMachine.ApplyState<GameWaitState>();
    }
    Steps(2); // the turn or wait command starts on the frame after its state
    // Glides are finished before any piece is placed by hand, or one still under way could carry a
    // piece off its place.
    FlickDriver::FinishGlides(*Controller()->View);
    // Both keepers out of the way.
    Place(Local(0), {-10, 7, 0});
    Place(Remote(0), {10, 7, 0});
    // The sign of the ball's x picks the goal: 15.2 gives 1, the goal the user attacks, and -15.2
    // gives -1, the user's own.
    float toward = c.ball.x > 0 ? 1.0f : -1.0f;
    Place(Ball(), c.ball);
    auto& pusher = c.computer ? Remote(3) : Local(3);
    // If the ball gets its own speed, the disc waits out of the way at (0, -6). Otherwise it
    // stands 1.6 behind the ball on the line to the goal: for a ball at 14.9 that is x = 13.3, for
    // one at -14.9 it is -13.3.
    Place(pusher, c.speed > 0 ? Vector3{0, -6, 0} : Vector3{c.ball.x - toward * 1.6f, c.ball.y, 0});
    Steps(1);
    if (c.computer) {
        auto* ai = Controller()->AIPlayerComponent.Get();
        // Stops the computer's own shot, so that the row alone decides what moves.
        ai->StopAIShoot();
        if (c.speed == 0) FlickDriver::Flick(pusher, {toward, 0, 0}, c.drag);
        ai->OnMoveFinished.Invoke(Zolt::Domain::MoveData::zero); // the computer's shot is made
    } else {
        // The user's move begins only with a flick, so the disc is flicked even in rows where the
        // ball has its own speed. There it starts far from the ball and merely opens the move.
        FlickDriver::Flick(pusher, {toward, 0, 0}, c.drag);
    }
    // Set after the flick, so the ball is not under way before the move has begun.
    if (c.speed > 0) Ball().GetBody()->SetVelocity({toward * c.speed, 0, 0});
    auto* physics = world->GetSystem<Engine::PhysicsSystem>();
    // These steps run before the match sees another frame. At speed 25 and 0.02 s a step the ball
    // covers about 0.5 each time, so two steps take it from 15.2 to about 16.2 before anything can
    // watch it.
    for (int i = 0; i < c.stepsInTheFlickFrame; ++i)
        physics->Simulate();
    EXPECT_TRUE(StepUntil([&] { return NotificationText() == c.shown; }, 3))
        << "ball at " << Ball().GetTransform().Position().x << ", notification \"" << NotificationText()
        << "\"";
    EXPECT_EQ(Model().Score.FirstTeam, c.first);
    EXPECT_EQ(Model().Score.SecondTeam, c.second);
    // The pieces go back to the kick-off layout and the match goes on.
    EXPECT_TRUE(StepUntil([&] { return In<GameTurnState>() || In<GameWaitState>(); }, 8));
    // Back at the centre after a foul as well as after a goal.
    EXPECT_NEAR(Ball().GetTransform().Position().x, 0, 0.2f);
}

// Several rows come in pairs that differ only in the counter: the ball from 15.2 at speed 25 is a
// FOUL in round 1 and a GOAL in round 2, and so is the ball pushed in from 14.9. The computer's
// rows use negative x, and their goal counts for the second team.
const GoalCase goalCases[] = {
    {"KickOffFlickInAStalledFrame", false, 1, {8, 0, 0}, 0, 3, 40, "FOUL", 0, 0},
    {"KickOffFlickCrossesInTheFlickFrame", false, 1, {15.2f, 0, 0}, 25, 0.8f, 2, "FOUL", 0, 0},
    {"FlickCrossesInTheFlickFrame", false, 2, {15.2f, 0, 0}, 25, 0.8f, 2, "GOAL", 1, 0},
    {"InAndStraightOutInTheFlickFrame", false, 2, {15.2f, 1, 0}, 40, 0.8f, 3, "GOAL", 1, 0},
    {"InAndStraightOutFast", false, 2, {15.2f, 1, 0}, 70, 0.8f, 0, "GOAL", 1, 0},
    {"InAndStraightOutWhileWatched", false, 2, {9, -1, 0}, 45, 0.8f, 0, "GOAL", 1, 0},
    {"PushedInByADisc", false, 2, {14.9f, 2, 0}, 0, 0.8f, 0, "GOAL", 1, 0},
    {"KickOffPushedInByADisc", false, 1, {14.9f, 2, 0}, 0, 0.8f, 0, "FOUL", 0, 0},
    {"ComputerShotCrosses", true, 2, {-15.2f, 0, 0}, 25, 0.8f, 2, "GOAL", 0, 1},
    {"ComputerKickOffPushedInByADisc", true, 1, {-14.9f, -2, 0}, 0, 0.8f, 0, "FOUL", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Moves, GoalCaseTest, ::testing::ValuesIn(goalCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Lets the turn time run out while a disc is being aimed. The turn must end without a flick, the
// aim must be dropped, and the play state that follows must pass on to the computer, as nothing is
// moving.
TEST_F(MatchSceneTest, ATurnWithoutAFlickEndsAfterTheTurnTimeThenThePlayEndsWhenStill) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    float start = Zolt::Domain::GameTime::GetCurrentSceneTime();
    auto now = [] { return Zolt::Domain::GameTime::GetCurrentSceneTime(); };
    // The user is still aiming when the time runs out.
    ASSERT_TRUE(StepUntil([&] { return now() - start > 14.5f; }, 15));
    Vector3 at = Local(3).GetTransform().Position();
    // Pulls the disc back by three units and holds it there; nothing is released until the turn is
    // over. The arrow checked below proves that the aim was really on when time ran out.
    Local(3).DragTo(at - Vector3{3, 0, 0});
    auto* arrow = Local(3).arrowPlane->GetComponentInChildren<Engine::SpriteRenderer>(true);
    ASSERT_TRUE(arrow->Enabled());
    ASSERT_TRUE(StepUntilIn<GamePlayState>(20));
    EXPECT_NEAR(now() - start, 15, 0.1f); // team time 5
    // The turn has ended: no disc takes a flick any more, not even the one being aimed.
    for (auto& disc : Players()._localPlayers) {
        EXPECT_FALSE(disc->CanShoot()) << disc->GetGameObject().Name();
        EXPECT_FALSE(disc->selectionCircle->ActiveSelf()) << disc->GetGameObject().Name();
    }
    EXPECT_FALSE(arrow->Enabled());
    int flicks = 0;
    // Counts completed moves from here on, so the late release below would show up as 1.
    Players().OnMoveCompleted.Add([&](const Zolt::Domain::MoveData&) { ++flicks; });
    Local(3).Release();
    EXPECT_EQ(flicks, 0);
    // A move could go unreported and still push the disc, so its speed is checked as well.
    EXPECT_LT(Local(3).GetBody()->Velocity().SqrMagnitude(), 0.01f);
    ASSERT_TRUE(StepUntilIn<GameWaitState>(2));
}

// Runs a one-minute match to its end and checks the clock's text on the way. The text drops
// fractions: just under 60 s left reads 00:59, and less than 0.6 s reads 00:00 while the match is
// still running.
TEST_F(MatchSceneTest, TheClockEndsTheMatchMidMove) {
    Start(Zolt::Enums::GameType::Single, 1);
    auto* timer = Engine::FindObjectOfType<Commands::MatchTimerCommand>();
    ASSERT_NE(timer, nullptr);
    Controller()->AIPlayerComponent->shootPower = 0; // keep the computer's shots harmless
    ASSERT_TRUE(StepUntil([&] { return timer->TimeLeft() > 59.9f && timer->TimeLeft() < 60; }, 1));
    EXPECT_EQ(Panel()._matchTimer->_timer->GetText(), "00:59");
    ASSERT_TRUE(StepUntil([&] { return timer->TimeLeft() < 0.6f; }, 61));

    EXPECT_EQ(Panel()._matchTimer->_timer->GetText(), "00:00");
    // A fast ball when the time runs out.
    Place(Ball(), {0, 5, 0});
    // At speed 6 the ball is still rolling when the last 0.6 s are up, so the match has to end in
    // the middle of a movement and not wait for the pieces to rest.
    Ball().GetBody()->SetVelocity({0, -6, 0});
    ASSERT_TRUE(StepUntilIn<GameResultState>(1));
    EXPECT_NEAR(Zolt::Domain::GameTime::GetCurrentSceneTime(), 60, 0.2f);
    Steps(1);
    // The result state brings the ball to rest within one step.
    EXPECT_LT(std::abs(Ball().GetBody()->Velocity().y), 0.01f);
    EXPECT_FALSE(Local(0).CanShoot());
    EXPECT_EQ(Panel()._matchTimer->_timer->GetText(), "00:00");
}

// Both the match clock and the turn clock must stand still during a pause, and the match must go
// on in the same turn afterwards.
TEST_F(MatchSceneTest, PausingStopsTheClockAndTheTurn) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Steps(50);
    auto* timer = Engine::FindObjectOfType<Commands::MatchTimerCommand>();
    float left = timer->TimeLeft();
    float turn = Model().Player()->TimeLeftPercents();
    // The pause button belongs to this kind of top panel, so the cast has to succeed before the
    // button can be pressed.
    auto* panel = dynamic_cast<PopUps::LocalTopPanelPopupController*>(Controller()->TopPanel.Get());
    ASSERT_NE(panel, nullptr);
    panel->_pauseBtn->OnClick.Invoke();
    Steps(2); // the pause command starts on the next frame
    // The values to compare with are read once the pause has taken hold, since both clocks may
    // still run in the frames before that.
    left = timer->TimeLeft();
    turn = Model().Player()->TimeLeftPercents();
    // 3000 steps of 0.02 s are 60 s, far more than a turn lasts, so a turn clock that kept running
    // would have ended the turn by now.
    Steps(3000); // a minute
    EXPECT_FLOAT_EQ(timer->TimeLeft(), left);
    EXPECT_FLOAT_EQ(Model().Player()->TimeLeftPercents(), turn);
    EXPECT_TRUE(In<GameTurnState>());
    auto* pause = Engine::FindObjectOfType<PopUps::GamePausePopupController>();
    ASSERT_NE(pause, nullptr);
    pause->_continueBtn->OnClick.Invoke();
    Steps(2);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    // Two steps after the button the clock is already running again, so the pause did not just
    // freeze it for good.
    EXPECT_LT(timer->TimeLeft(), left);
    EXPECT_TRUE(In<GameTurnState>());
}

// A level result does not end the match: the same controller changes its strategy to the
// shoot-out, keeps the 2:2, starts at kick 1 and runs no match clock.
TEST_F(MatchSceneTest, ADrawGoesThroughDrawAndPenaltyKicksToTheShootOutWithTheSameScore) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Model().Score = {2, 2, true};
    Controller()->StateMachine.ApplyState<GameResultState>();
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "DRAW"; }, 1));
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "PENALTY KICKS"; }, 3));
    ASSERT_TRUE(StepUntilIn<GameTurnState>(4));
    EXPECT_NE(dynamic_cast<Strategy::PenaltyGameStrategy*>(Controller()->Strategy.get()), nullptr);
    EXPECT_EQ(Model().Score.FirstTeam, 2);
    EXPECT_EQ(Model().Score.SecondTeam, 2);
    EXPECT_EQ(Model().PenaltyRound, 1);
    EXPECT_TRUE(Panel().IsPenaltyShot());
    // The shoot-out's own panel has to take over the 2 goals from the match rather than start at
    // 0.
    EXPECT_EQ(Panel()._localPenaltyPlayer->LastScore(), 2);
    EXPECT_FALSE(Panel().IsTimerRunning());
}

// A goal whose kick-off was not yet handed out when the clock ran out: the shoot-out still starts
// with the user's kick, from the shooting spot, and the sides then take turns.
TEST_F(MatchSceneTest, AGoalJustBeforeTheFinalWhistleLeavesNoKickOffForTheShootOut) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    // Makes the goal below count, as it would be a foul on the kick-off move.
    Model().RaoundWithOutGoal = 2;
    // One goal behind, so that the user's goal makes it 1:1 and the final whistle leads to the
    // shoot-out.
    Model().Score = {0, 1, true};
    FlickBallInto({14, -3, 0}, {1, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return Model().Score.FirstTeam == 1; }, 3));
    Controller()->StateMachine.ApplyState<GameResultState>(); // the clock runs out during the goal
    ASSERT_TRUE(StepUntil([&] { return NotificationText() == "PENALTY KICKS"; }, 4));
    // Waits for either side's turn, so that a wrong first kicker fails at the next line with its
    // message and not here as a timeout.
    ASSERT_TRUE(StepUntil([&] { return In<GameTurnState>() || In<GameWaitState>(); }, 4));
    EXPECT_TRUE(In<GameTurnState>()) << "the computer took the first kick";
    EXPECT_TRUE(Model().Player()->IsTurn);
    auto* kicker = Players().LocalPenaltyPlayer();
    ASSERT_NE(kicker, nullptr);
    EXPECT_EQ(kicker->StartPosition(), PitchLayout::PenaltyShotStart);
    // The user's kick goes wide, and the computer kicks next.
    Steps(30);
    // Flicked straight along y, across the pitch, so the kick cannot head for the goal.
    FlickDriver::Flick(*kicker, {0, 1, 0}, 1.5f);
    ASSERT_TRUE(StepUntilIn<GameWaitState>(10));
    EXPECT_EQ(Model().PenaltyRound, 2);
    EXPECT_TRUE(Model().Opponent()->IsTurn);
}

// The shoot-out's standing just before the redirect state decides whether another kick follows.
struct EndCase {
    int roundBefore; // kicks started before the redirect
    int first, second;
    bool ends;
};

// Names the kick that would come next: a row with 10 kicks behind it prints as "kick 11".
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << "kick " << c.roundBefore + 1 << " at " << c.first << ":" << c.second;
}

class ShootOutEndTest : public MatchSceneTest, public ::testing::WithParamInterface<EndCase> {};

// The redirect state is applied by hand with the kicks and score of the row, so no kick has to be
// played. The counter goes up by one even when the shoot-out ends there.
TEST_P(ShootOutEndTest, TheShootOutEndsOnlyAfterAPairFromTheFifthOnThatIsNotLevel) {
    const EndCase& c = GetParam();
    Start(Zolt::Enums::GameType::Penalty);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Model().PenaltyRound = c.roundBefore;
    Model().Score = {c.first, c.second, true};
    Controller()->StateMachine.ApplyState<GameRedirectState>();
    Steps(3);
    EXPECT_EQ(In<GameResultState>(), c.ends);
    EXPECT_EQ(Model().PenaltyRound, c.roundBefore + 1);
}

// After 9 kicks the fifth pair is incomplete, so 3:2 goes on; after 10 kicks 4:3 ends it and 4:4
// does not. After 11 the computer still has its reply, so 5:4 goes on, and after 12 the pair is
// complete and 6:5 ends it.
INSTANTIATE_TEST_SUITE_P(Kicks, ShootOutEndTest,
                         ::testing::Values(EndCase{9, 3, 2, false}, EndCase{10, 4, 3, true},
                                           EndCase{10, 4, 4, false}, EndCase{11, 5, 4, false},
                                           EndCase{12, 6, 5, true}));

TEST_F(MatchSceneTest, ShootOutFromTheMenuStartsAtNilWithoutAClockAndTheUserKicksFirst) {
    Start(Zolt::Enums::GameType::Penalty);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().PenaltyRound, 1);
    // The largest int keeps the counter away from 1, so no goal in the shoot-out is taken for a
    // kick-off foul.
    EXPECT_EQ(Model().RaoundWithOutGoal, 2147483647);
    EXPECT_EQ(Engine::FindObjectOfType<Commands::MatchTimerCommand>(), nullptr);
    EXPECT_TRUE(Model().Player()->IsTurn);
    EXPECT_FALSE(Controller()->View->OponentGate->GetGameObject().ActiveInHierarchy());
    // A kick into the goal counts for the local team, and is no foul.
    auto* kicker = Players().LocalPenaltyPlayer();
    ASSERT_NE(kicker, nullptr);
    Steps(30);
    FlickDriver::Flick(*kicker, {1, 0.25f, 0}, 3);
    // Stops at the first notification or once the computer's turn has come. The kick need not
    // score: the test only requires that it is no foul and that it is recorded.
    StepUntil([&] { return !NotificationText().empty() || In<GameWaitState>(); }, 8);
    EXPECT_NE(NotificationText(), "FOUL");
    ASSERT_TRUE(StepUntilIn<GameWaitState>(10));
    EXPECT_EQ(Model().PenaltyRound, 2);
    // The first marker must be filled after the kick, whatever came of it.
    EXPECT_EQ(Panel()._localPenaltyPlayer->_targets[0]->TargetType() != Zolt::Enums::TargetType::Empty, true);
}

// Sets the score and applies the result state directly, then reads what was handed to the
// leaderboard command and what the pop-up shows.
TEST_F(MatchSceneTest, AWinOfThreeToOneShowsTheWinAndReportsTheDifferences) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Model().Score = {3, 1, true};
    Controller()->StateMachine.ApplyState<GameResultState>();
    Steps(5);
    auto* board = Engine::FindObjectOfType<Zolt::Net::Commands::UpdateLeaderBoardsCommand>(true);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetArgs().size(), 1u);
    // The argument is held as std::any, so a command started with another type would throw here
    // and fail the test.
    const auto& reported = std::any_cast<const Zolt::Net::Commands::UpdateLeaderBoardsCommand::InitArgs&>(
        board->GetArgs().at(0));
    // 3:1 is reported as a difference of 3 - 1 = 2 goals and as one win.
    EXPECT_EQ(reported.GoalsDifference, 2);
    EXPECT_EQ(reported.WinsDifference, 1);
    auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->_youWinText->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(result->_youWinText->GetText(), "YOU WIN");
    EXPECT_TRUE(result->_confetti->ActiveInHierarchy());
    EXPECT_TRUE(result->_start->GetGameObject().ActiveInHierarchy()) << "PLAY AGAIN";
    // Back goes to the menu.
    result->_back->OnClick.Invoke();
    ASSERT_TRUE(StepUntil(
        [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; }, 1));
}

TEST_F(MatchSceneTest, ALostMatchShowsNoConfetti) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Model().Score = {0, 1, true};
    Controller()->StateMachine.ApplyState<GameResultState>();
    Steps(5);
    auto* result = Engine::FindObjectOfType<PopUps::ResultPopupController>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_youLoseText->GetText(), "LOSE");
    EXPECT_FALSE(result->_confetti->ActiveInHierarchy());
}

// The back click must neither leave nor pause the match. The camera check needs no scene, as the
// size follows from the aspect ratio alone.
TEST_F(MatchSceneTest, TheBackKeyDoesNothingAndTheCameraFitsTheScreen) {
    Start();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(1));
    Controller()->OnBackClick();
    Steps(2);
    EXPECT_TRUE(In<GameTurnState>());
    EXPECT_NEAR(PitchLayout::PerfectCameraOrthographicSize(16.0f / 9.0f), 11.3f, 0.05f);
}

} // namespace

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;

struct ShotCase {
    int round; // the kick-off counter of the computer's move (1: its kick-off)
    int power; // the computer team's power rating
    // The expected length of the shot's force vector.
    float strength;
};

class ComputerShotTest : public MatchSceneTest, public ::testing::WithParamInterface<ShotCase> {};

// Hands the computer the turn with the given rating and counter, lets it shoot by itself and
// measures the force it reports. The counter must make no difference: rating 5 gives 32.8 in round
// 1 as in round 2.
TEST_P(ComputerShotTest, TheComputerShootsAtFullStrengthKickOffOrNot) {
    const ShotCase& c = GetParam();
    Start();
    ASSERT_TRUE(StepUntilIn<State::GameTurnState>(1));
    // A vector's length is not negative, so -1 stands for "no shot yet" and the wait below ends
    // with the first one reported.
    float force = -1;
    Controller()->AIPlayerComponent->OnMoveFinished.Add(
        [&](const Zolt::Domain::MoveData& m) { force = m.Force.Magnitude(); });
    // Rating and counter are written before the wait state is applied, so they are in place when
    // the computer prepares its shot.
    Model().OponentTeam.Team.Power = c.power;
    Model().RaoundWithOutGoal = c.round;
    Model().SetCurrentPlayer("2", Zolt::Domain::GameTime::GetCurrentSceneTime());
    Controller()->StateMachine.ApplyState<State::GameWaitState>();
    ASSERT_TRUE(StepUntil([&] { return force >= 0; }, 6));
    EXPECT_NEAR(force, c.strength, 1e-3f);
}

// From rating 5 to 10 the strength doubles, from 32.8 to 65.6, but it is not proportional all the
// way down: rating 3 gives 24.0, where 6.56 a point would give only 19.68.
INSTANTIATE_TEST_SUITE_P(Shots, ComputerShotTest,
                         ::testing::Values(ShotCase{1, 5, 32.8f}, ShotCase{2, 5, 32.8f},
                                           ShotCase{1, 10, 65.6f}, ShotCase{2, 3, 24.0f}),
                         [](const auto& param) {
                             // The name is built from round and power alone, as in Round1Power5,
                             // so two rows must not share both values.
                             return "Round" + std::to_string(param.param.round) + "Power" +
                                    std::to_string(param.param.power);
                         });

} // namespace

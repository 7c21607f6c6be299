/*
 * Checks the rules of the pieces in a match: what impulse a drag gives, who may flick and who is
 * told, glides, formations, goals, shoot-outs and the feel of each pitch. Most tests call a disc's
 * drag and release directly or set a speed, step the world and read the outcome; one goes through
 * pointer input and so needs the offscreen display. Tests that reuse pieces in a loop have to undo
 * what the last round left, such as speeds, subscriptions and inactive pieces.
 */
#include "MatchFixture.h"

#include "engine/render/InputDriver.h"
#include "match/GoalKeeperController.h"

#include <cmath>
#include <random>

namespace {

using namespace Zolt::UI::Game;
using Components::PlayerComponent;
using Engine::Vector3;
using Zolt::Enums::PhysicsType;

class PiecesTest : public ZoltTest::MatchTest {};
class PointerTest : public ZoltTest::DisplayMatchTest {};

// The impulse is 12 per unit of drag, counted up to 3 units, times the team factor, and large
// results are cut to 0.85. So 3 units at factor 1.2 give 43.2, cut to 36.72, which is less than
// the uncut 39.6 of factor 1.1; factor 2 gives 72, cut to 61.2. A drag of 0.75 is long enough to
// flick, 0.74 is not.
struct DragCase {
    float drag;
    float teamPower;
    float impulse; // 0: cancelled
};

TEST_F(PiecesTest, DragLengthAndTeamFactorGiveTheImpulse) {
    const DragCase cases[] = {
        {0.74f, 1, 0},     {0.75f, 1, 9},    {3, 1, 36},    {5, 1, 36},
        {3, 1.2f, 36.72f}, {3, 1.1f, 39.6f}, {3, 2, 61.2f}, {1.5f, 2, 36},
    };
    LayOut();
    for (const DragCase& c : cases) {
        PlayerComponent& disc = Local(3);
        disc.SetTeamPower(c.teamPower);
        disc.SetTurn(true);
        int raised = 0;
        // The callback holds a reference to this round's `raised`, so it is removed by its id
        // before the round ends.
        auto id = disc.OnMoveCompleted.Add([&](const Zolt::Domain::MoveData&) { ++raised; });
        Vector3 at = disc.GetTransform().Position();
        disc.DragTo(at + Vector3{-c.drag, 0, 0});
        // The end marker follows the pointer all the way, even to 5 units, while the arrow checked
        // below stops at 3.
        EXPECT_NEAR(Vector3::Distance(disc.helperEnd->GetTransform().Position(), at), c.drag, 1e-3f);
        Vector3 arrow = disc.arrowPlane->GetTransform().Position();
        EXPECT_NEAR(std::hypot(arrow.x - at.x, arrow.y - at.y), std::min(c.drag, 3.0f), 1e-3f) << c.drag;
        EXPECT_FLOAT_EQ(arrow.z, -1.5f);
        disc.Release();
        disc.OnMoveCompleted.Remove(id);
        // Read straight after the release with no step between, so nothing has slowed the disc yet
        // and speed times mass is the impulse itself.
        Vector3 v = disc.GetBody()->Velocity();
        if (c.impulse == 0) {
            EXPECT_EQ(raised, 0) << c.drag;
            // A cancelled drag does not use up the turn.
            EXPECT_TRUE(disc.CanShoot());
            EXPECT_FLOAT_EQ(v.Magnitude(), 0);
        } else {
            EXPECT_EQ(raised, 1) << c.drag;
            EXPECT_NEAR(v.x * disc.GetBody()->Mass(), c.impulse, 1e-3f) << c.drag << " " << c.teamPower;
        }
        // Stops the disc and puts it back, so that the next case starts from rest at the same
        // place.
        disc.GetBody()->SetVelocity({});
        Place(disc, at);
        Steps(1);
    }
}

TEST_F(PiecesTest, ArrowAndCircleGrowWithTheDragAndHideOnRelease) {
    LayOut();
    PlayerComponent& disc = Local(3);
    disc.SetTurn(true);
    Vector3 at = disc.GetTransform().Position();
    disc.DragTo(at + Vector3{0, 3, 0});
    auto arrow = disc.arrowPlane->GetTransform();
    EXPECT_NEAR(arrow.LocalScale().x, 3.91f, 0.01f);
    EXPECT_NEAR(disc.shootCircle->GetTransform().LocalScale().x, 9.73f, 0.02f);
    EXPECT_NEAR(arrow.Rotation().ZDegrees(), 90, 1e-3f); // the pointer is above the disc
    auto* sprite = disc.arrowPlane->GetComponentInChildren<Engine::SpriteRenderer>(true);
    EXPECT_TRUE(sprite->Enabled());
    disc.DragTo(at + Vector3{0, -2, 0});
    EXPECT_NEAR(disc.arrowPlane->GetTransform().Rotation().ZDegrees(), -90, 1e-3f);
    // The drag was 2 units, so this is a real flick and not a cancelled drag.
    disc.Release();
    EXPECT_FALSE(sprite->Enabled());
}

TEST_F(PiecesTest, LocalFlickIsReportedOnceAndTheTeamBecomesUnflickable) {
    LayOut();
    int reported = 0, remote = 0;
    Zolt::Domain::MoveData last;
    Players().OnMoveCompleted.Add([&](const Zolt::Domain::MoveData& d) {
        ++reported;
        last = d;
    });
    Players().OnMoveRemoteCompleted.Add([&](const Zolt::Domain::MoveData&) { ++remote; });
    Players().SetActivePlayerTurn(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Local(i).selectionCircle->ActiveSelf());
    PlayerComponent& disc = Local(2);
    // Two units to the left at 12 a unit give the force of 24 to the right expected below.
    disc.DragTo(disc.GetTransform().Position() + Vector3{-2, 0, 0});
    disc.Release();
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(remote, 0);
    EXPECT_EQ(last.PlayerIndex, 2);
    EXPECT_NEAR(last.Force.x, 24, 1e-3f);
    // One flick takes the turn from the whole team, not just from the disc that moved.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Local(i).CanShoot());
        EXPECT_FALSE(Local(i).selectionCircle->ActiveSelf());
    }
    // A tap afterwards (the team flickable again, no drag) does not flick with the old drag.
    Players().SetActivePlayerTurn(true);
    disc.Release();
    EXPECT_EQ(reported, 1);
    // Remote discs report on their own notification.
    Players().SetActiveOpponentTurn(true);
    Remote(1).DragTo(Remote(1).GetTransform().Position() + Vector3{2, 0, 0});
    Remote(1).Release();
    EXPECT_EQ(remote, 1);
    // Unlike a local flick, a remote one leaves the rest of its team able to shoot.
    EXPECT_TRUE(Remote(0).CanShoot());
}

TEST_F(PointerTest, PointerDragOnADiscFlicksIt) {
    LayOut();
    Only({&Local(0)});
    PlayerComponent& disc = Local(0);
    Players().SetActivePlayerTurn(true);
    int reported = 0;
    Players().OnMoveCompleted.Add([&](const Zolt::Domain::MoveData&) { ++reported; });
    Engine::Camera& camera = *view->FieldCamera;
    auto screen = [&](Vector3 w) {
        Vector3 s = camera.WorldToScreenPoint(w);
        return Engine::Vector2{s.x, s.y};
    };
    Vector3 at = disc.GetTransform().Position();
    Engine::InputDriver::PointerDown(screen(at), Engine::PointSpace::Screen);
    Steps(1);
    for (int i = 1; i <= 5; ++i) {
        // Each move is reckoned from the starting place, so the fifth ends 2.5 units to the left.
        Engine::InputDriver::PointerMove(screen(at + Vector3{-0.5f * static_cast<float>(i), 0, 0}),
                                         Engine::PointSpace::Screen);
        Steps(1);
    }
    // The tolerance is wider than in the direct tests because the length has passed through screen
    // points.
    EXPECT_NEAR(disc.currentDistance, 2.5f, 0.05f);
    Engine::InputDriver::PointerUp(screen(at + Vector3{-2.5f, 0, 0}), Engine::PointSpace::Screen);
    Steps(1);
    EXPECT_EQ(reported, 1);
    EXPECT_GT(disc.GetBody()->Velocity().x, 10);
}

TEST_F(PiecesTest, StillnessFollowsSleepAndTheSquaredSpeed) {
    LayOut();
    Only({&Local(0)});
    PlayerComponent& disc = Local(0);
    Steps(1);
    Engine::Rigidbody& body = *disc.GetBody();
    // The limit lies at a squared speed of 0.005, a speed of about 0.0707: 0.07 still counts as
    // still, and the next value is just over it.
    body.SetVelocity({0.07f, 0, 0}); // squared speed 0.0049
    EXPECT_FALSE(disc.IsMoving());
    body.SetVelocity({std::sqrt(0.005f) + 1e-5f, 0, 0});
    EXPECT_TRUE(disc.IsMoving());
    body.Sleep();
    EXPECT_FALSE(disc.IsMoving());
    // Waiting counts as moving even while the body sleeps. The glide started below ends the
    // waiting but counts as moving in its turn.
    disc.StartWaiting();
    EXPECT_TRUE(disc.IsMoving());
    disc.MoveToStartPosition(10);
    EXPECT_FALSE(disc.IsWaiting());
    EXPECT_TRUE(disc.IsMoving());
}

TEST_F(PiecesTest, GlideEndsNearItsTargetWithTheColliderOn) {
    LayOut();
    PlayerComponent& disc = Local(0);
    Vector3 at = disc.GetTransform().Position();
    // The target is nearer than the 0.1 at which a glide ends, so the first step finishes it
    // without moving the disc. The collider still goes off at the call and comes back at the end.
    disc.MoveToPosition(at + Vector3{0.05f, 0, 0}, 10);
    EXPECT_FALSE(disc.GetCollider()->Enabled());
    Steps(1);
    EXPECT_FALSE(disc.IsMovingToPosition());
    EXPECT_TRUE(disc.GetCollider()->Enabled());
    EXPECT_EQ(disc.GetTransform().Position(), at); // not snapped
    // Five units at speed 10 take half a second, or 25 steps, so the glide is under way after 20
    // and over by 40.
    disc.MoveToPosition(at + Vector3{5, 0, 0}, 10);
    Steps(20);
    EXPECT_TRUE(disc.IsMovingToPosition());
    EXPECT_FALSE(disc.GetCollider()->Enabled());
    Steps(20);
    EXPECT_FALSE(disc.IsMovingToPosition());
    EXPECT_LE(Vector3::Distance(disc.GetTransform().Position(), at + Vector3{5, 0, 0}), 0.1f);
}

TEST_F(PiecesTest, FormationPlacesAndTheMirroredSide) {
    view->SetGameStyle(PhysicsType::Regular);
    Players().Init(FlickDriver::MakeTeam("tovo_flag_Japan", 7),
                   FlickDriver::MakeTeam("tovo_club_Milan", 3, "1-4-0"));
    EXPECT_TRUE(Players().IsGameMoved()); // gliding into place
    // Four seconds of steps, to let the glides finish before any place is read.
    Steps(200);
    EXPECT_FALSE(Players().IsGameMoved());
    auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) <= 0.1f; };
    EXPECT_TRUE(near(Local(0).GetTransform().Position(), {-15.4f, 0.55f, -0.5f}));
    EXPECT_TRUE(near(Remote(0).GetTransform().Position(), {14, 0.55f, -0.5f}));
    EXPECT_TRUE(near(Remote(4).GetTransform().Position(), {11, 0.55f - 5.5f, -0.5f}));
    // The factor is the team's power divided by 5: 7 gives 1.4 and 3 gives 0.6.
    EXPECT_FLOAT_EQ(Local(1).TeamPower(), 1.4f);
    EXPECT_FLOAT_EQ(Remote(1).TeamPower(), 0.6f);
    EXPECT_EQ(Remote(3).Index(), 3);
    EXPECT_FALSE(Local(0)._body->TexturePath.empty());
    EXPECT_NE(Local(0)._body->TexturePath, Remote(0)._body->TexturePath);
    // A formation that is not known throws instead of falling back to another one.
    EXPECT_THROW(Players().Init(FlickDriver::MakeTeam("a", 5, "9-9-9"), FlickDriver::MakeTeam("b", 5)),
                 std::out_of_range);
}

// The mark depends on both sides having the same team, not on which device lays them out, so each
// pairing is tried both ways.
struct OpponentMarkCase {
    const char* local;
    const char* opponent;
    bool joiner; // laid out as the device that joins an online match
    bool marked; // the other side's discs wear the opponent rim
};

class OpponentMarkTest : public ZoltTest::MatchTest,
                         public ::testing::WithParamInterface<OpponentMarkCase> {};

TEST_P(OpponentMarkTest, OnlyTheOtherSidesDiscsOfTheSameTeamAreMarked) {
    const OpponentMarkCase& c = GetParam();
    view->SetGameStyle(PhysicsType::Regular);
    auto local = FlickDriver::MakeTeam(c.local, 5), opponent = FlickDriver::MakeTeam(c.opponent, 5);
    if (c.joiner)
        Players().InversePlayers(local, opponent);
    else
        Players().Init(local, opponent);
    // The discs glide into place, and the checks on the halves below need them to have arrived.
    Steps(200);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Local(i).HasOpponentMark()) << i;
        EXPECT_EQ(Remote(i).HasOpponentMark(), c.marked) << i;
        // The marked discs are the ones on the right half, the other side's, on either device.
        EXPECT_LT(Local(i).GetTransform().Position().x, 0) << i;
        EXPECT_GT(Remote(i).GetTransform().Position().x, 0) << i;
    }
    // Neither the turn switches nor a shoot-out take the mark off or move it to the user's side.
    Players().SetActiveOpponentTurn(true);
    Players().SetActiveOpponentTurn(false);
    Players().SetActivePlayerTurn(true);
    Players().InitPenalty();
    // InitPenalty has emptied the local list by now, so the shoot-out's players are reached
    // through their own accessors.
    EXPECT_FALSE(Players().LocalPenaltyPlayer()->HasOpponentMark());
    EXPECT_EQ(Players().RemotePenaltyPlayer()->HasOpponentMark(), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Teams, OpponentMarkTest,
    ::testing::Values(OpponentMarkCase{"tovo_flag_Argentina", "tovo_flag_Argentina", false, true},
                      OpponentMarkCase{"tovo_flag_Argentina", "tovo_flag_Argentina", true, true},
                      OpponentMarkCase{"tovo_flag_Argentina", "tovo_club_Milan", false, false},
                      OpponentMarkCase{"tovo_flag_Argentina", "tovo_club_Milan", true, false}));

TEST_F(PiecesTest, DiscInAGoalDoesNotScoreTheBallScoresOncePerSubscription) {
    LayOut();
    Only({&Local(3), &Ball()});
    int goals = 0;
    view->LocalGate->AddGoalHappend([&] { ++goals; });
    // The disc is sent into the goal mouth on the +x side to show that the gate ignores anything
    // but the ball.
    Place(Local(3), {14.2f, 0, 0});
    Steps(1);
    Local(3).GetBody()->SetVelocity({8, 0, 0});
    Steps(60);
    EXPECT_EQ(goals, 0);
    // Moves the disc away from the ball's path.
    Place(Local(3), {-5, 0, 0});
    Place(Ball(), {13, 0, 0});
    Steps(1);
    Ball().GetBody()->SetVelocity({12, 0, 0});
    Steps(60);
    EXPECT_EQ(goals, 1);
    // A goal uses up its subscription, so a listener hears one goal and has to subscribe again for
    // the next.
    EXPECT_EQ(view->LocalGate->SubscriberCount(), 0u);
    // Back out and in again: nobody listens until the next subscription.
    Place(Ball(), {12, 0, 0});
    // Gives the physics a moment with the ball outside the goal before it is sent in again.
    Steps(2);
    Ball().GetBody()->SetVelocity({12, 0, 0});
    Steps(60);
    EXPECT_EQ(goals, 1);
    view->LocalGate->AddGoalHappend([&] { ++goals; });
    Place(Ball(), {12, 0, 0});
    Steps(2);
    Ball().GetBody()->SetVelocity({12, 0, 0});
    Steps(60);
    EXPECT_EQ(goals, 2);
}

TEST_F(PiecesTest, PenaltyLayoutAndTurns) {
    LayOut();
    Players().SetActiveOpponentTurn(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Remote(i).CanShoot());
    Players().SetActiveOpponentTurn(false);
    // These are kept before InitPenalty, which empties the local list; the discs themselves live
    // on, and the first of each team becomes its shoot-out player.
    PlayerComponent* localKeeper = &Local(0);
    PlayerComponent* remoteKeeper = &Remote(0);
    PlayerComponent* other = &Remote(2);
    Players().InitPenalty();
    EXPECT_TRUE(Players()._localPlayers.empty());
    EXPECT_FALSE(other->GetGameObject().ActiveSelf());
    EXPECT_EQ(Players().LocalPenaltyPlayer(), localKeeper);
    // With false the remote player takes the kick and the local one keeps goal.
    Players().TurnForPenalty(false);
    Steps(200);
    EXPECT_LE(Vector3::Distance(remoteKeeper->GetTransform().Position(), PitchLayout::PenaltyShotStart),
              0.1f);
    EXPECT_FALSE(remoteKeeper->GetGameObject().GetComponent<Components::GoalKeeperController>()->Enabled());
    auto* keeper = localKeeper->GetGameObject().GetComponent<Components::GoalKeeperController>();
    EXPECT_TRUE(keeper->Enabled());
    // Only x is compared, because the keeper is already sliding along y.
    EXPECT_NEAR(localKeeper->GetTransform().Position().x, PitchLayout::PenaltyCatchStart.x, 0.1f);
    EXPECT_LE(Vector3::Distance(Ball().GetTransform().Position(), PitchLayout::PenaltyBallStart), 0.1f);
    // The keeper slides on without pause, within the goal mouth, and does not hold up the kick.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        float y = localKeeper->GetTransform().Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        EXPECT_LE(std::fabs(keeper->TargetHeight()), 4.0f);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    // The keeper's edge, not just its centre, has to stay clear of the post.
    EXPECT_LE(highest + PitchLayout::DiscRadius, PitchLayout::GoalHalfWidth - PitchLayout::PostRadius);
    EXPECT_FALSE(Players().IsGameMoved());
    Players().SetActiveOpponentTurn(true);
    EXPECT_TRUE(remoteKeeper->CanShoot());
    // This disc was switched off by InitPenalty, and the opponents' turn does not reach it.
    EXPECT_FALSE(other->CanShoot());
    Players().StopPenaltyPlayers();
    EXPECT_FALSE(keeper->Enabled());
    EXPECT_FALSE(localKeeper->GetCollider()->Enabled());
}

TEST_F(PiecesTest, InitPenaltyWithoutDiscsFails) {
    // Emptied by hand, since the shoot-out draws its players from this list and must refuse to
    // start without them.
    Players()._localPlayers.clear();
    EXPECT_THROW(Players().InitPenalty(), std::logic_error);
}

struct FeelCase {
    PhysicsType type;
};

TEST_F(PiecesTest, FeelOnEveryPitch) {
    for (PhysicsType type : {PhysicsType::Regular, PhysicsType::Mud, PhysicsType::Sand, PhysicsType::Neon}) {
        LayOut(type);
        Only({&Local(0), &Ball()});
        // A full flick of factor 1 from the back of the own half crosses the halfway line.
        Place(Local(0), {-15, 0, 0});
        Place(Ball(), {0, 8, 0});
        Steps(1);
        // Three units is the longest drag that counts, so this is the strongest flick at factor 1.
        FlickDriver::Flick(Local(0), {1, 0, 0}, 3);
        // Starts far below any place on the pitch, so the first reading replaces it.
        float reach = -100;
        for (int i = 0; i < 300; ++i) {
            Steps(1);
            reach = std::max(reach, Local(0).GetTransform().Position().x);
        }
        EXPECT_GT(reach, 0) << static_cast<int>(type);
        // The ball struck squarely from the halfway line reaches the far goal.
        int goals = 0;
        view->LocalGate->AddGoalHappend([&] { ++goals; });
        Place(Ball(), {0, 0, 0});
        Place(Local(0), {-2.2f, 0, 0});
        Steps(1);
        FlickDriver::Flick(Local(0), {1, 0, 0}, 3);
        float still = FlickDriver::StepUntilStill(*view, 20);
        EXPECT_EQ(goals, 1) << static_cast<int>(type);
        EXPECT_LE(still, 8) << static_cast<int>(type);
        // If no goal was scored the callback would still be subscribed, holding a reference to a
        // `goals` that ends with this round.
        view->LocalGate->RemoveAllEvents();
        // Undoes Only, so that the next pitch starts with every piece active.
        for (auto* list : {&Players()._localPlayers, &Players()._remotePlayers})
            for (auto& d : *list)
                d->GetGameObject().SetActive(true);
        Ball().GetGameObject().SetActive(true);
    }
}

TEST_F(PiecesTest, RandomFlicksKeepThePiecesOnThePitch) {
    // A fixed seed gives the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(77);
    for (PhysicsType type : {PhysicsType::Regular, PhysicsType::Mud, PhysicsType::Sand, PhysicsType::Neon}) {
        LayOut(type);
        for (int i = 0; i < 75; ++i) {
            FlickDriver::PlaceAtRandom(*view, random);
            FlickDriver::FlickOutcome o = FlickDriver::RandomFlick(*view, random, 9);
            // ASSERT ends the test at the first bad flick, so later rounds do not build on a
            // broken pitch.
            ASSERT_FALSE(o.Escaped || o.ThroughPost || o.LeftZ) << o.Fault;
            ASSERT_TRUE(o.Still) << "not still after " << o.SecondsToStill;
            ASSERT_LE(o.SecondsToStill, 8);
            // 61.2 is the impulse of a full drag at factor 2 after the cut, the largest in the
            // drag cases above; the small addition allows for rounding.
            ASSERT_LE(o.Impulse, 61.2f + 1e-3f);
        }
    }
}

} // namespace

/*
 * Checks the net controller with real clients against a server process: goals, turns, moves, chat,
 * pause totals, and entering and leaving rooms. Join signs a player up and brings its controller
 * online, and Pair puts two of them into one room called "match". A test then acts on one side and
 * steps frames until the other side's handler or room state shows the effect. Since both
 * controllers live in one world, each step advances both. Where something must not happen, a fixed
 * number of frames is stepped to give it time to show.
 */
#include "net/NetController.h"

#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TestWorld.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZoltTest {

using Zolt::Domain::MoveData;
using Zolt::Enums::MessageType;
using Zolt::Net::NetController;
using Json = nlohmann::json;

namespace {

/// Two or more players, each with a net controller of its own on its own object of one world,
/// signed in at the real server on loopback. Frames are stepped with a fixed duration; each
/// controller's dispatch waits a few milliseconds on its socket instead of the test sleeping.
class NetControllerTest : public TestWorld {
protected:
    // One player and its controller. The controller belongs to its game object in the world, so
    // Net is a plain pointer that is valid only while the world stands.
    struct Side {
        std::unique_ptr<OnlinePlayer> Player;
        NetController* Net = nullptr;
        int Updates = 0;
    };

    void SetUp() override {
        TestWorld::SetUp();
        server = std::make_unique<ServerProcess>();
    }
    void TearDown() override {
        // The world goes first: the controllers' Updated handlers hold plain pointers to the
        // sides, and the clients still have a server to talk to until the last line.
        TestWorld::TearDown();
        sides.clear();
        server.reset();
    }

    Side& Join(const std::string& name) {
        // Each side sits in its own allocation, so references returned earlier stay valid when the
        // vector grows.
        auto& side = sides.emplace_back(std::make_unique<Side>());
        side->Player = std::make_unique<OnlinePlayer>(server->Settings());
        side->Player->SignUp(name);
        side->Net = Engine::GameObject::Create(name)->AddComponent<NetController>();
        side->Net->FrameWaitMs = 2;
        // Subscribed before connecting, so that the notification for getting online is counted
        // too.
        side->Net->Updated.Add([s = side.get()](NetController&) { ++s->Updates; });
        EXPECT_TRUE(side->Net->Client().Connect(side->Player->RelaySettings()));
        EXPECT_TRUE(Frames([&] { return side->Net->IsOnline; })) << name << " did not get online";
        return *side;
    }

    /// Steps frames until `done` holds, at most `limit` of them.
    bool Frames(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        // The last frame may be the one that fulfilled the condition, so it is checked once more.
        return done();
    }

    // Rooms hold two players, so a third can enter only after one has left. With the default of 0
    // ms a room is not kept once it is empty.
    static Zolt::Wire::RoomOptions Options(std::int64_t emptyRoomTtlMs = 0) {
        Zolt::Wire::RoomOptions options;
        options.MaxPlayers = 2;
        options.EmptyRoomTtlMs = emptyRoomTtlMs;
        return options;
    }

    /// A and B in one room named "match", A its creator.
    void Pair(Side& a, Side& b, std::int64_t emptyRoomTtlMs = 0) {
        ASSERT_TRUE(a.Net->Client().CreateRoom("match", Options(emptyRoomTtlMs)));
        ASSERT_TRUE(Frames([&] { return a.Net->Client().InRoom(); }));
        ASSERT_TRUE(b.Net->Client().JoinRoom("match"));
        // B being in the room and A hearing of B are separate events; both are awaited so that
        // tests start with each side knowing the other.
        ASSERT_TRUE(Frames([&] { return b.Net->Client().InRoom() && a.Net->IsOpponentOnline; }));
    }

    std::unique_ptr<ServerProcess> server;
    std::vector<std::unique_ptr<Side>> sides;
};

TEST_F(NetControllerTest, GoalsAndTurnsArriveNamedFromTheReceiversSide) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    // Getting online notifies the listeners exactly once.
    EXPECT_EQ(a.Updates, 1);
    Pair(a, b);

    std::vector<std::string> heard;
    b.Net->GoalForLocalHandler.Add([&](std::optional<bool>) { heard.push_back("local"); });
    b.Net->GoalForRemoteHandler.Add([&](std::optional<bool>) { heard.push_back("remote"); });
    b.Net->NextTurn.Add([&](const std::string& id) { heard.push_back("turn " + id); });

    struct Case {
        const char* Name;
        std::function<void()> OnA;
        std::string OnB;
    };
    // Goals swap sides on the way: what A reports as local is remote for B, and the reverse. A
    // turn carries a player id, which means the same on both devices and arrives unchanged.
    const std::vector<Case> cases = {
        {"A scores for its own team", [&] { a.Net->GoalForLocal(); }, "remote"},
        {"A sees a goal for B's team", [&] { a.Net->GoalForRemote(); }, "local"},
        {"A names the next player", [&] { a.Net->Turn(b.Player->PlayerId); }, "turn " + b.Player->PlayerId},
    };
    for (const Case& c : cases) {
        heard.clear();
        c.OnA();
        EXPECT_TRUE(Frames([&] { return !heard.empty(); })) << c.Name;
        ASSERT_EQ(heard.size(), 1u) << c.Name;
        EXPECT_EQ(heard[0], c.OnB) << c.Name;
    }

    // B took every delivered event out of the room's cache: a player who enters now is not told
    // about goals it has already been shown.
    ASSERT_TRUE(b.Net->Client().LeaveRoom());
    // B has to be out before Cid can enter the room for two, while A stays and keeps the room
    // alive.
    ASSERT_TRUE(Frames([&] { return !b.Net->Client().CurrentRoom() && !a.Net->IsOpponentOnline; }));
    Side& c = Join("Cid");
    std::vector<int> replayed;
    // Replaces the callback on Cid's client, so every raw event code is recorded. It is set before
    // joining because cached events are delivered on entry.
    c.Net->Client().Callbacks.OnEvent = [&](std::uint8_t code, const Json&, int) {
        replayed.push_back(code);
    };
    ASSERT_TRUE(c.Net->Client().JoinRoom("match"));
    ASSERT_TRUE(Frames([&] { return c.Net->Client().InRoom(); }));
    // An absence can only be shown by waiting: 30 frames give a cached event time to arrive.
    Step(30);
    EXPECT_TRUE(replayed.empty());
}

TEST_F(NetControllerTest, AHandOverOfATurnTheRoomHasPassedIsIgnored) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    Pair(a, b);
    std::vector<std::string> heard;
    b.Net->NextTurn.Add([&](const std::string& id) { heard.push_back(id); });
    a.Net->Turn(b.Player->PlayerId);
    ASSERT_TRUE(Frames([&] { return heard.size() == 1 && b.Net->TurnNumber() == 1; }));
    // Bob finished a move for Ada while she was away and took turn 2; a hand-over of turn 1 that
    // Ada's device sends later (made while its link was already dead, sent again on its return)
    // names a turn that is over.
    b.Net->ClaimTurn(b.Player->PlayerId);
    // Ada must know of turn 2 first; the cases below are judged against a room that stands at 2.
    ASSERT_TRUE(Frames([&] { return a.Net->TurnNumber() == 2; }));
    struct Case {
        const char* Name;
        Json Content;
        bool Heard;
    };
    // With the room at turn 2, a hand-over with TN 1 is dropped, one with TN 2 is passed on, and
    // one without TN is passed on as well.
    const Case cases[] = {
        {"a turn that is over", {{"PlayerId", a.Player->PlayerId}, {"TN", 1}}, false},
        {"the room's turn", {{"PlayerId", a.Player->PlayerId}, {"TN", 2}}, true},
        {"no turn named (an older device)", {{"PlayerId", a.Player->PlayerId}}, true},
    };
    for (const Case& c : cases) {
        heard.clear();
        // Raised directly on the client, because Turn would count the turn number up and could not
        // send an old one.
        ASSERT_TRUE(a.Net->Client().RaiseEvent(NetController::EVENT_TURN, c.Content,
                                               Zolt::Wire::EventCaching::AddToRoomCache));
        // The result is not needed: an accepted hand-over ends the wait early, a dropped one uses
        // up all 30 frames, and the count below decides.
        Frames([&] { return !heard.empty(); }, 30);
        EXPECT_EQ(heard.size(), c.Heard ? 1u : 0u) << c.Name;
    }
}

TEST_F(NetControllerTest, AHandOverMadeJustBeforeTheLinkEndsIsTheTurnNumberOutOfTheRoom) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    Pair(a, b);
    // The turn command that starts after a hand-over reads the turn number; when the link ended in
    // the same frame, the number out of the room must be the one just made, or the device takes
    // its own hand-over, once back, for a later turn of the opponent's.
    struct Case {
        const char* Name;
        std::function<void()> HandOver;
    };
    const Case cases[] = {
        {"a hand-over to the opponent", [&] { a.Net->Turn(b.Player->PlayerId); }},
        {"a turn taken here", [&] { a.Net->ClaimTurn(a.Player->PlayerId); }},
    };
    for (const Case& c : cases) {
        // The case before ended with a disconnect, so from the second case on A first has to
        // reconnect and rejoin the room, which B has kept alive.
        if (!a.Net->IsInRoom()) {
            ASSERT_TRUE(
                Frames([&] { return a.Net->Client().State() == Zolt::Online::ClientState::Disconnected; }));
            ASSERT_TRUE(a.Net->Client().Connect(a.Player->RelaySettings()));
            ASSERT_TRUE(Frames([&] { return a.Net->Client().IsConnectedAndReady(); }));
            ASSERT_TRUE(a.Net->Client().JoinRoom("match"));
            ASSERT_TRUE(Frames([&] { return a.Net->IsInRoom(); }));
        }
        // No frame is stepped between this line and the check, so the relay cannot have confirmed
        // anything: the new number must come from what the device itself kept.
        const int before = a.Net->TurnNumber();
        c.HandOver();
        a.Net->Client().Disconnect();
        EXPECT_EQ(a.Net->TurnNumber(), before + 1) << c.Name;
    }
}

TEST_F(NetControllerTest, AHandOverAfterAMoveFinishedByTheOtherDeviceIsIgnoredThere) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    Pair(a, b);
    std::vector<std::string> heard;
    a.Net->NextTurn.Add([&](const std::string& id) { heard.push_back(id); });
    a.Net->Turn(b.Player->PlayerId);
    ASSERT_TRUE(Frames([&] { return b.Net->TurnNumber() == 1; }));
    // Bob flicks in turn 1 and stands still; Ada finishes his move, takes turn 2, and waits for
    // Bob's kick-off after the goal his move made.
    b.Net->Move(MoveData{});
    // Records on Ada's device that Bob's move was finished there; this is what later makes his
    // hand-over of the same move redundant.
    a.Net->MoveFinishedHere();
    a.Net->ClaimTurn(a.Player->PlayerId);
    ASSERT_TRUE(Frames([&] { return b.Net->TurnNumber() == 2; }));
    // Back, Bob's device finishes the same move and hands turn 1's move over: Ada has done so.
    b.Net->Turn(a.Player->PlayerId);
    // Bob's hand-over still raises the number from 2 to 3 on Ada's side, although her NextTurn
    // handler must stay silent.
    ASSERT_TRUE(Frames([&] { return a.Net->TurnNumber() == 3; }));
    // Further frames, in case the event arrives later than the turn number.
    Step(10);
    EXPECT_TRUE(heard.empty()) << "both devices would play";
    // A later move of Bob's is his to hand over.
    b.Net->Move(MoveData{});
    b.Net->Turn(a.Player->PlayerId);
    // Ada did not finish this second move, so now the hand-over reaches her handler, as the first
    // entry in the list.
    EXPECT_TRUE(Frames([&] { return heard.size() == 1; }));
}

TEST_F(NetControllerTest, AnUndeliveredGoalWaitsInTheCacheForTheReturningPlayer) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    Pair(a, b, 60000);
    ASSERT_TRUE(b.Net->Client().LeaveRoom());
    // A must have noticed that B is gone, so the goal is certain to be raised with nobody there to
    // receive it.
    ASSERT_TRUE(Frames([&] { return !a.Net->IsOpponentOnline; }));

    a.Net->GoalForLocal();
    Step(5);
    int remote = 0;
    // Added before rejoining, since the cached goal can arrive as soon as B enters.
    b.Net->GoalForRemoteHandler.Add([&](std::optional<bool>) { ++remote; });
    ASSERT_TRUE(b.Net->Client().JoinRoom("match"));
    EXPECT_TRUE(Frames([&] { return remote == 1; }));
}

TEST_F(NetControllerTest, MovesChatAndTheStartReachTheOpponent) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    Pair(a, b);

    std::optional<MoveData> moved;
    std::optional<MessageType> message;
    std::optional<double> start;
    b.Net->OnMoved.Add([&](const MoveData& m) { moved = m; });
    b.Net->OpponentSendMessage.Add([&](MessageType t) { message = t; });
    b.Net->StartMatchHandler.Add([&](double t) { start = t; });
    // Cleared by hand, so that the check at the end proves that messages from the opponent set it
    // again.
    b.Net->IsOpponentOnline = false;

    a.Net->Move(MoveData(3, {1.5f, -2.0f, 0.25f}));
    a.Net->SendMessage(MessageType::Message7);
    a.Net->StartMatch(1234.5);
    // The start has two effects on B, the handler call and the stored start time, and both are
    // awaited.
    ASSERT_TRUE(Frames([&] { return moved && message && start && b.Net->GetStartGameTime() == 1234.5; }));
    EXPECT_EQ(moved->PlayerIndex, 3);
    EXPECT_FLOAT_EQ(moved->Force.x, 1.5f);
    EXPECT_FLOAT_EQ(moved->Force.y, -2.0f);
    EXPECT_FLOAT_EQ(moved->Force.z, 0.25f);
    EXPECT_EQ(*message, MessageType::Message7);
    EXPECT_DOUBLE_EQ(*start, 1234.5);
    EXPECT_TRUE(b.Net->IsOpponentOnline);
    EXPECT_TRUE(a.Net->IsOpponentOnline);
}

// Needs no server or world, as both conversions are static.
TEST(NetControllerMoveText, HasTheFieldNamesBothDevicesRead) {
    const Json written = Json::parse(NetController::MoveToJson(MoveData(2, {0.5f, 0, -1})));
    // Both texts are compared after parsing, so key order and the spelling of numbers (0 or 0.0)
    // make no difference.
    EXPECT_EQ(written, Json::parse(R"({"PlayerIndex":2,"Force":{"x":0.5,"y":0.0,"z":-1.0}})"));
    // Keys may come in another order, and a missing component reads as 0: only z is given here, so
    // x must be 0.
    const MoveData read = NetController::MoveFromJson(R"({"Force":{"z":4},"PlayerIndex":7})");
    EXPECT_EQ(read.PlayerIndex, 7);
    EXPECT_FLOAT_EQ(read.Force.z, 4.0f);
    EXPECT_FLOAT_EQ(read.Force.x, 0.0f);
}

TEST_F(NetControllerTest, PauseTotalsAccumulateOnTheRoomAndReset) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    // Outside a room there is no total to read, and both getters give 0.
    EXPECT_EQ(a.Net->GetPauseTurnTime(), 0.0f);
    EXPECT_EQ(a.Net->GetPauseGameTime(), 0.0f);
    Pair(a, b);

    a.Net->AddPauseTurnTime(0.5f);
    // The second call comes in the same frame, before the relay can have answered the first. The
    // total must still be 0.5 + 0.5 = 1.0, so the first amount may not be lost.
    a.Net->AddPauseTurnTime(0.5f);
    a.Net->AddPauseGameTime(0.25f);
    Step();
    a.Net->AddPauseGameTime(0.25f);
    EXPECT_TRUE(Frames([&] {
        // Comparing floats exactly works here because 0.25, 0.5 and their sums have exact binary
        // values.
        return b.Net->GetPauseTurnTime() == 1.0f && b.Net->GetPauseGameTime() == 0.5f;
    })) << b.Net->GetPauseTurnTime()
        << " " << b.Net->GetPauseGameTime();
    EXPECT_FLOAT_EQ(a.Net->GetPauseTurnTime(), 1.0f);

    // The other side keeps adding to the same total.
    b.Net->AddPauseTurnTime(0.25f);
    // B adds to the total it received from A: 1.0 + 0.25 = 1.25.
    EXPECT_TRUE(Frames([&] { return a.Net->GetPauseTurnTime() == 1.25f; })) << a.Net->GetPauseTurnTime();

    a.Net->ResetPauseTurnTime();
    EXPECT_TRUE(Frames([&] { return b.Net->GetPauseTurnTime() == 0.0f; }));
    // The reset touches the turn's total alone; the game's total keeps its 0.5.
    EXPECT_FLOAT_EQ(b.Net->GetPauseGameTime(), 0.5f);
}

TEST_F(NetControllerTest, ClientReadyKeepsTheOtherProperties) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    Pair(a, b);
    ASSERT_TRUE(a.Net->Client().SetRoomProperties({{Zolt::Net::RoomProperty::Physics, "2"}}));
    // B must hold the property before it writes its own, or the test would not show that the write
    // leaves it in place.
    ASSERT_TRUE(Frames([&] { return b.Net->Client().CurrentRoom()->CustomProperties.contains("Physics"); }));
    EXPECT_FALSE(a.Net->GetClientReady());

    b.Net->SetClientReady();
    EXPECT_TRUE(Frames([&] { return a.Net->GetClientReady(); }));
    // The empty default makes a lost property fail the comparison instead of throwing.
    EXPECT_EQ(a.Net->Client().CurrentRoom()->CustomProperties.value("Physics", ""), "2");
    EXPECT_EQ(a.Net->Client().CurrentRoom()->CustomProperties.value("CR", false), true);
}

TEST_F(NetControllerTest, OnlyTheLastPlayerLeavingClosesTheRoom) {
    Side& a = Join("Ada");
    Side& b = Join("Bob");
    // The 60 seconds keep the room after it empties, so the refused join at the end is not simply
    // due to its being gone.
    Pair(a, b, 60000);

    a.Net->LeaveAndClosedRoom();
    ASSERT_TRUE(Frames([&] { return !a.Net->Client().CurrentRoom() && !b.Net->IsOpponentOnline; }));
    // Gives a wrongly sent closing of the room time to reach B before its flags are read.
    Step(10);
    const Zolt::Online::RoomInfo* room = b.Net->Client().CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->IsOpen);
    EXPECT_TRUE(room->IsVisible);

    // The opponent left open can come back.
    ASSERT_TRUE(a.Net->Client().JoinRoom("match"));
    ASSERT_TRUE(Frames([&] { return a.Net->Client().InRoom(); }));
    a.Net->LeaveAndClosedRoom();
    // B must see itself as the only player left before it leaves, because that is what decides
    // whether the room gets closed.
    ASSERT_TRUE(Frames(
        [&] { return !a.Net->Client().CurrentRoom() && b.Net->Client().CurrentRoom()->PlayerCount() == 1; }));

    b.Net->LeaveAndClosedRoom();
    ASSERT_TRUE(Frames([&] { return !b.Net->Client().CurrentRoom(); }));
    std::optional<int> refused;
    // Set before the attempt, so that the refusal cannot be missed.
    a.Net->Client().Callbacks.OnJoinRoomFailed = [&](int code, const std::string&) { refused = code; };
    ASSERT_TRUE(a.Net->Client().JoinRoom("match"));
    // Either outcome ends the wait, so a join that wrongly succeeds fails at once in the checks
    // below.
    EXPECT_TRUE(Frames([&] { return refused.has_value() || a.Net->Client().InRoom(); }));
    EXPECT_TRUE(refused.has_value());
    EXPECT_FALSE(a.Net->Client().InRoom());
}

TEST_F(NetControllerTest, StoppedSearchLeavesARoomEnteredLater) {
    Side& a = Join("Ada");
    ASSERT_TRUE(a.Net->Client().CreateRoom("match", Options()));
    // Called before the relay has answered the creation, so there is no room to leave yet; the
    // controller keeps its update scheduled to look for one later.
    a.Net->StopSearchGame();
    EXPECT_TRUE(a.Net->IsUpdateScheduled());

    int reported = -1, left = -1;
    // Notes the first frame in which the room is reported and the first one after it in which the
    // room is left; -1 means not yet.
    for (int frame = 0; frame < 900 && left < 0; ++frame) {
        Step();
        if (reported < 0 && a.Net->Client().InRoom()) reported = frame;
        if (reported >= 0 && !a.Net->Client().InRoom()) left = frame;
    }
    ASSERT_GE(reported, 0);
    ASSERT_GE(left, 0);
    // 0.25 s at 60 frames a second, and the frame whose time is past it.
    EXPECT_LE(left - reported, 16);
    // With the room left, the repeated check has done its work and must no longer run.
    EXPECT_FALSE(a.Net->IsUpdateScheduled());
    EXPECT_TRUE(
        Frames([&] { return a.Net->Client().State() == Zolt::Online::ClientState::ConnectedToMaster; }));
    // Leaving the room does not end the connection to the relay.
    EXPECT_TRUE(a.Net->IsOnline);
}

TEST_F(NetControllerTest, StopSearchInARoomLeavesAtOnce) {
    Side& a = Join("Ada");
    ASSERT_TRUE(a.Net->Client().CreateRoom("match", Options()));
    ASSERT_TRUE(Frames([&] { return a.Net->Client().InRoom(); }));
    a.Net->StopSearchGame();
    // No frame is stepped since the call, so the room counts as left on this side without waiting
    // for the relay.
    EXPECT_FALSE(a.Net->Client().InRoom());
    EXPECT_FALSE(a.Net->IsUpdateScheduled());
}

TEST_F(NetControllerTest, DisconnectClearsOnlineAndTellsListeners) {
    Side& a = Join("Ada");
    const int before = a.Updates;
    // Pausing the application ends the connection; listeners must hear of it exactly once.
    a.Net->OnApplicationPause(true);
    EXPECT_TRUE(Frames([&] { return !a.Net->IsOnline; }));
    EXPECT_EQ(a.Updates, before + 1);
    // Checking again must not turn the flag back on while there is no connection.
    a.Net->CheckOnline();
    EXPECT_FALSE(a.Net->IsOnline);
}

} // namespace
} // namespace ZoltTest

// A cluster's room directory in a real Redis: relays that register, matchmaking across them, seats
// kept for a moment, dead relays removed with their rooms, limits shared by every process.
#include "server/directory/RoomDirectory.h"
#include "server/directory/SeatDirectory.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace ZoltTest {

using namespace Zolt::Online;
namespace Wire = Zolt::Wire;
using Zolt::Server::RelayEntry;
using Zolt::Server::RoomDirectory;
using Zolt::Server::SeatDirectory;

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Wire::RoomOptions TwoPlayers() {
    Wire::RoomOptions o;
    o.MaxPlayers = 2;
    return o;
}

/// Redis, one identity and backend process and two relays, all in one directory.
class DirectoryTest : public ::testing::Test {
protected:
    RedisProcess redis;
    std::vector<std::string> Cluster(std::vector<std::string> args) const {
        args.insert(args.end(), {"--directory", redis.Url(), "--secrets", TestSecretsFile()});
        return args;
    }
    ServerProcess relayA{Cluster({"--role", "relay"})};
    ServerProcess relayB{Cluster({"--role", "relay"})};
    ServerProcess front{Cluster({"--role", "identity,backend", "--store", TestPostgres().NewDatabase()})};
    std::vector<std::unique_ptr<OnlinePlayer>> players;

    /// A signed-up player connected to the relay at `relayPort` (0: the one the backend assigned).
    OnlinePlayer& Connected(const std::string& name, std::uint16_t relayPort = 0) {
        players.push_back(std::make_unique<OnlinePlayer>(front.Settings()));
        OnlinePlayer& p = *players.back();
        p.SignUp(name);
        if (relayPort != 0) p.RelayAddress = "127.0.0.1:" + std::to_string(relayPort);
        EXPECT_TRUE(p.ConnectRelay()) << name;
        return p;
    }
    bool Joined(OnlinePlayer& p) {
        Pump pump({&p.Relay});
        return pump.Until([&] { return p.Relay.InRoom(); });
    }
};

} // namespace

TEST_F(DirectoryTest, TheBackendSpreadsNewPlayersOverTheLiveRelays) {
    // A relay's heartbeat replaces the count of the players handed to it by the ones connected to
    // it (none here). Held still, the relays beat no more during the six sign-ups, which a loaded
    // machine may stretch over several heartbeats; their last beat keeps them live for 5 s.
    struct Held {
        std::vector<pid_t> Pids;
        ~Held() {
            for (pid_t pid : Pids)
                ::kill(pid, SIGCONT);
        }
    } held{{relayA.Pid(), relayB.Pid()}};
    for (pid_t relay : held.Pids)
        ASSERT_EQ(::kill(relay, SIGSTOP), 0);
    std::map<std::string, int> count;
    for (int i = 0; i < 6; ++i) {
        OnlinePlayer p(front.Settings());
        p.SignUp("Spread" + std::to_string(i));
        ++count[p.RelayAddress];
    }
    EXPECT_EQ(count, (std::map<std::string, int>{{"127.0.0.1:" + std::to_string(relayA.RelayPort()), 3},
                                                 {"127.0.0.1:" + std::to_string(relayB.RelayPort()), 3}}));
}

TEST_F(DirectoryTest, ARandomJoinOnOneRelayFindsTheRoomOfAnotherAndFollowsItThere) {
    OnlinePlayer& ada = Connected("Ada", relayA.RelayPort());
    bool randomFailed = false;
    ada.Relay.Callbacks.OnJoinRandomFailed = [&](int, const std::string&) { randomFailed = true; };
    ASSERT_TRUE(ada.Relay.JoinRandomRoom());
    Pump wait({&ada.Relay});
    ASSERT_TRUE(wait.Until([&] { return randomFailed; })) << "no room anywhere yet";
    ASSERT_TRUE(ada.Relay.CreateRoom("room-of-ada", TwoPlayers()));
    ASSERT_TRUE(Joined(ada));

    OnlinePlayer& bob = Connected("Bob", relayB.RelayPort());
    bool connectedAgain = false, bobJoined = false;
    bob.Relay.Callbacks.OnConnectedToMaster = [&] { connectedAgain = true; };
    bob.Relay.Callbacks.OnJoinedRoom = [&] { bobJoined = true; };
    ASSERT_TRUE(bob.Relay.JoinRandomRoom());
    Pump both({&ada.Relay, &bob.Relay});
    ASSERT_TRUE(both.Until([&] { return bobJoined && ada.Relay.CurrentRoom()->PlayerCount() == 2; }))
        << relayB.Log() << relayA.Log();
    EXPECT_EQ(bob.Relay.CurrentRoom()->Name, "room-of-ada");
    EXPECT_EQ(bob.Relay.Settings().Port, relayA.RelayPort()) << "it moved to the room's relay";
    EXPECT_FALSE(connectedAgain) << "the move is not a second connection to the caller";

    // The room is full now: a third searcher finds nothing and makes its own.
    OnlinePlayer& cy = Connected("Cyd", relayB.RelayPort());
    bool cyFailed = false;
    cy.Relay.Callbacks.OnJoinRandomFailed = [&](int, const std::string&) { cyFailed = true; };
    ASSERT_TRUE(cy.Relay.JoinRandomRoom());
    Pump three({&ada.Relay, &bob.Relay, &cy.Relay});
    EXPECT_TRUE(three.Until([&] { return cyFailed; }));
}

TEST_F(DirectoryTest, ASeatKeptForAPlayerOnTheWayIsNotTakenByASearcherOnTheRoomsOwnRelay) {
    OnlinePlayer& ada = Connected("Ada", relayA.RelayPort());
    ASSERT_TRUE(ada.Relay.CreateRoom("waiting", TwoPlayers()));
    ASSERT_TRUE(Joined(ada));
    // Another relay kept the room's last seat for its searcher, who is on the way.
    RoomDirectory directory(redis.Url());
    auto kept = directory.ReserveRandom("on-the-way", NowMs());
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->Room, "waiting");

    OnlinePlayer& bob = Connected("Bob", relayA.RelayPort());
    bool failed = false;
    bob.Relay.Callbacks.OnJoinRandomFailed = [&](int, const std::string&) { failed = true; };
    ASSERT_TRUE(bob.Relay.JoinRandomRoom());
    Pump pump({&ada.Relay, &bob.Relay});
    ASSERT_TRUE(pump.Until([&] { return failed || bob.Relay.InRoom(); }));
    EXPECT_TRUE(failed) << "the searcher took the seat kept for another player";
}

TEST_F(DirectoryTest, ARejoinByNameOnAnotherRelayIsSentToTheRoom) {
    OnlinePlayer& ada = Connected("Ada", relayA.RelayPort());
    ASSERT_TRUE(ada.Relay.CreateRoom("named", TwoPlayers()));
    ASSERT_TRUE(Joined(ada));
    OnlinePlayer& bob = Connected("Bob", relayB.RelayPort());
    ASSERT_TRUE(bob.Relay.JoinRoom("named"));
    ASSERT_TRUE(Joined(bob));
    EXPECT_EQ(bob.Relay.Settings().Port, relayA.RelayPort());
    std::vector<int> failures;
    OnlinePlayer& cy = Connected("Cyd", relayB.RelayPort());
    cy.Relay.Callbacks.OnJoinRoomFailed = [&](int code, const std::string&) { failures.push_back(code); };
    ASSERT_TRUE(cy.Relay.JoinRoom("no-such-room"));
    Pump pump({&cy.Relay});
    ASSERT_TRUE(pump.Until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0], static_cast<int>(Wire::ErrorCode::GameDoesNotExist));
}

TEST_F(DirectoryTest, ASilentRelayIsRemovedWithItsRoomsAndSearchesGoElsewhere) {
    OnlinePlayer& ada = Connected("Ada", relayA.RelayPort());
    ASSERT_TRUE(ada.Relay.CreateRoom("doomed", TwoPlayers()));
    ASSERT_TRUE(Joined(ada));
    ::kill(relayA.Pid(), SIGKILL);
    ASSERT_TRUE(WaitForExit(relayA.Pid(), std::chrono::seconds(5)));

    // Its last heartbeat as it will be a few seconds later: the next heartbeat of another relay
    // removes it and its room.
    RoomDirectory directory(redis.Url());
    directory.Link().Command({"ZADD", "zolt:relays",
                              std::to_string(NowMs() - RoomDirectory::DeadAfterMs - 1000),
                              "127.0.0.1:" + std::to_string(relayA.RelayPort())});
    auto ended = directory.Heartbeat(RelayEntry{"test", "127.0.0.1:1", 0, 0, 0}, NowMs());
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, (std::vector<std::string>{"doomed"}));
    directory.Unregister("test");

    // Until then a searcher is already never sent to the silent relay.
    OnlinePlayer& bob = Connected("Bob", relayB.RelayPort());
    bool failed = false;
    bob.Relay.Callbacks.OnJoinRandomFailed = [&](int, const std::string&) { failed = true; };
    ASSERT_TRUE(bob.Relay.JoinRandomRoom());
    Pump pump({&bob.Relay});
    EXPECT_TRUE(pump.Until([&] { return failed; }));
    OnlinePlayer late(front.Settings());
    late.SignUp("Late");
    EXPECT_EQ(late.RelayAddress, "127.0.0.1:" + std::to_string(relayB.RelayPort())) << "only live relays";
}

TEST(RoomDirectorySeats, RoomsWhoseLastSeatIsKeptForSomeoneDoNotHideTheFreeRoomsBehindThem) {
    // Thousands of searchers a second: the oldest open rooms all have their last seat kept for a
    // player on the way to them. A searcher must still find a free room, however many such rooms
    // come first, instead of making a room of its own that nobody may come to.
    RedisProcess redis;
    RoomDirectory relay(redis.Url()), backend(redis.Url());
    std::int64_t now = NowMs();
    ASSERT_TRUE(relay.Heartbeat(RelayEntry{"r1", "127.0.0.1:7000", 10000, 0, 0}, now));
    constexpr int Rooms = 300;
    for (int i = 0; i < Rooms; ++i)
        relay.PublishRoom("r1", "room" + std::to_string(i), 2, 1, true, now - Rooms + i);
    for (int i = 0; i < Rooms; ++i) {
        auto seat = backend.ReserveRandom("searcher" + std::to_string(i), now);
        ASSERT_TRUE(seat) << "searcher " << i << " found no free room";
        EXPECT_EQ(seat->Room, "room" + std::to_string(i)) << "the oldest free room first";
    }
    EXPECT_FALSE(backend.ReserveRandom("one-too-many", now));
    EXPECT_EQ(backend.ReserveRandom("searcher7", now)->Room, "room7") << "asking again keeps the seat";

    // A kept seat whose player never came lapses, and its room is found again.
    std::int64_t later = now + RoomDirectory::SeatHeldMs + 1;
    ASSERT_TRUE(relay.Heartbeat(RelayEntry{"r1", "127.0.0.1:7000", 10000, 0, 0}, later));
    auto again = backend.ReserveRandom("latecomer", later);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Room, "room0");
    // A room filled by the player its seat was kept for is passed over for good.
    relay.SeatTaken("room1", "searcher1");
    relay.PublishRoom("r1", "room1", 2, 2, true, now - Rooms + 1);
    EXPECT_EQ(backend.ReserveRandom("next", later)->Room, "room2");
}

TEST(RoomDirectorySeats, TwoSearchersWhoFindNoRoomAMomentApartMeetInOneRoom) {
    // The first searcher makes a room; the second, searching before that room is published, waits
    // for it instead of making a second room that nobody would come to.
    RedisProcess redis;
    RoomDirectory relay(redis.Url()), backend(redis.Url());
    using Outcome = RoomDirectory::Search::Outcome;
    std::int64_t now = NowMs();
    ASSERT_TRUE(relay.Heartbeat(RelayEntry{"r1", "127.0.0.1:7000", 100, 0, 0}, now));
    EXPECT_EQ(backend.SearchRandom("ada", now).Found, Outcome::Nothing) << "no room: Ada makes one";
    EXPECT_EQ(backend.SearchRandom("bob", now).Found, Outcome::Wait) << "Bob waits for Ada's room";
    EXPECT_EQ(backend.SearchRandom("bob", now).Found, Outcome::Wait) << "still being made";
    EXPECT_EQ(backend.SearchRandom("cyd", now).Found, Outcome::Nothing)
        << "Ada's room is Bob's: Cyd makes one";

    relay.PublishRoom("r1", "made-by-ada", 2, 1, true, now, "ada");
    auto bob = backend.SearchRandom("bob", now);
    ASSERT_EQ(bob.Found, Outcome::Seat);
    EXPECT_EQ(bob.Seat.Room, "made-by-ada");
    EXPECT_EQ(backend.SearchRandom("dan", now).Found, Outcome::Wait) << "Dan waits for Cyd's room";
    // Dan gives up before Cyd's room is there (and makes one of his own): Cyd's room is free for
    // the next searcher, not kept for Dan.
    backend.StopWaiting("dan");
    relay.PublishRoom("r1", "made-by-cyd", 2, 1, true, now, "cyd");
    auto eve = backend.SearchRandom("eve", now);
    ASSERT_EQ(eve.Found, Outcome::Seat) << "Cyd's room was kept for Dan, who had gone";
    EXPECT_EQ(eve.Seat.Room, "made-by-cyd");
    EXPECT_EQ(backend.SearchRandom("dan", now).Found, Outcome::Nothing);

    // A maker who never makes its room (Dan) is not waited for longer than a maker may take.
    EXPECT_EQ(backend.SearchRandom("fay", now).Found, Outcome::Wait);
    std::int64_t later = now + RoomDirectory::MakerWaitMs + 1;
    ASSERT_TRUE(relay.Heartbeat(RelayEntry{"r1", "127.0.0.1:7000", 100, 0, 0}, later));
    EXPECT_EQ(backend.SearchRandom("fay", later).Found, Outcome::Nothing);
}

TEST(DirectoryHeldSeats, APlayerComingBackIsGivenTheRelayOfItsSeatUntilThatRelayGoesSilent) {
    RedisProcess redis;
    auto cluster = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--directory", redis.Url(), "--secrets", TestSecretsFile()});
        return args;
    };
    // The seat's relay is nearly full: a player without a seat is always given the other one.
    ServerProcess holder(cluster({"--role", "relay", "--max-clients", "4"}));
    ServerProcess other(cluster({"--role", "relay"}));
    ServerProcess front(cluster({"--role", "identity,backend", "--store", TestPostgres().NewDatabase()}));
    const std::string holderAddress = "127.0.0.1:" + std::to_string(holder.RelayPort());
    const std::string otherAddress = "127.0.0.1:" + std::to_string(other.RelayPort());
    auto connected = [&](OnlinePlayer& p, const std::string& name) {
        p.SignUp(name);
        p.RelayAddress = holderAddress;
        EXPECT_TRUE(p.ConnectRelay()) << name;
    };
    OnlinePlayer ada(front.Settings()), bob(front.Settings());
    connected(ada, "Ada");
    connected(bob, "Bob");
    ASSERT_TRUE(ada.Relay.CreateRoom("held", TwoPlayers()));
    Pump pump({&ada.Relay, &bob.Relay}, {&bob.Backend});
    ASSERT_TRUE(pump.Until([&] { return ada.Relay.InRoom(); }));
    ASSERT_TRUE(bob.Relay.JoinRoom("held"));
    ASSERT_TRUE(pump.Until([&] { return bob.Relay.InRoom(); }));

    // Bob's link goes silent: the relay holds his seat, and the directory knows where.
    RoomDirectory probe(redis.Url());
    auto seatKnown = [&] {
        auto r = probe.Link().Command({"EXISTS", "zolt:seat:" + bob.PlayerId});
        return r && r->Integer == 1;
    };
    bob.Relay.Disconnect();
    ASSERT_TRUE(pump.Until(seatKnown)) << holder.Log();
    auto newToken = [&] {
        std::optional<Result<RealtimeToken>> token;
        bob.Backend.GetRealtimeToken([&](const Result<RealtimeToken>& t) { token = t; });
        EXPECT_TRUE(pump.Until([&] { return token.has_value(); }));
        EXPECT_TRUE(token && token->Ok);
        return token && token->Ok ? token->Value.RelayAddress : std::string();
    };
    EXPECT_EQ(newToken(), holderAddress) << "coming back through the backend, Bob is sent to his seat";
    OnlinePlayer cyd(front.Settings());
    cyd.SignUp("Cyd");
    EXPECT_EQ(cyd.RelayAddress, otherAddress) << "a player without a seat goes to the relay with room";

    // Bob is back in his seat: it is no longer held anywhere.
    bob.RelayAddress = holderAddress;
    ASSERT_TRUE(bob.ConnectRelay());
    ASSERT_TRUE(bob.Relay.JoinRoom("held"));
    ASSERT_TRUE(pump.Until([&] { return bob.Relay.InRoom() && !seatKnown(); })) << holder.Log();

    // Dropped again, and then his relay dies: the seat ends void with the room, and Bob is given a
    // live relay.
    bob.Relay.Disconnect();
    ASSERT_TRUE(pump.Until(seatKnown)) << holder.Log();
    ::kill(holder.Pid(), SIGKILL);
    ASSERT_TRUE(WaitForExit(holder.Pid(), std::chrono::seconds(5)));
    probe.Link().Command(
        {"ZADD", "zolt:relays", std::to_string(NowMs() - RoomDirectory::DeadAfterMs - 1000), holderAddress});
    EXPECT_EQ(newToken(), otherAddress) << "sent to a relay that went silent";
    EXPECT_FALSE(seatKnown()) << "the dead relay's seat is void";
    // The live relay's next heartbeat removes the silent one with its room.
    EXPECT_TRUE(pump.Until([&] {
        auto room = probe.Link().Command({"EXISTS", "zolt:room:held"});
        return room && room->Integer == 0;
    }));
}

TEST(DirectoryHeldSeats, ARelayStartedAgainTellsTheDirectoryOfTheRoomsAndSeatsItBroughtBack) {
    // A relay that stops takes its rooms out of the directory; started again on its data, it
    // brings them back with every seat held, and the cluster must find them again: a rejoin by name
    // through another relay, and the backend giving each player this relay.
    RedisProcess redis;
    TempFolder data;
    auto cluster = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--directory", redis.Url(), "--secrets", TestSecretsFile()});
        return args;
    };
    auto holder = std::make_unique<ServerProcess>(cluster({"--role", "relay"}), data.Path());
    const std::string port = std::to_string(holder->RelayPort());
    ServerProcess front(cluster({"--role", "identity,backend", "--store", TestPostgres().NewDatabase()}));
    OnlinePlayer ada(front.Settings()), bob(front.Settings());
    for (auto [p, name] : {std::pair{&ada, "Ada"}, std::pair{&bob, "Bob"}}) {
        p->SignUp(name);
        p->RelayAddress = "127.0.0.1:" + port;
        ASSERT_TRUE(p->ConnectRelay()) << name;
    }
    Pump pump({&ada.Relay, &bob.Relay});
    ASSERT_TRUE(ada.Relay.CreateRoom("brought-back", TwoPlayers()));
    ASSERT_TRUE(pump.Until([&] { return ada.Relay.InRoom(); }));
    ASSERT_TRUE(bob.Relay.JoinRoom("brought-back"));
    ASSERT_TRUE(pump.Until([&] { return bob.Relay.InRoom(); }));
    pump.For(std::chrono::milliseconds(200)); // the relay keeps its rooms within a tick

    ASSERT_EQ(holder->Stop(), 0);
    RoomDirectory probe(redis.Url());
    ASSERT_FALSE(probe.RelayOfRoom("brought-back", NowMs())) << "a stopped relay's rooms leave the directory";
    holder = std::make_unique<ServerProcess>(cluster({"--role", "relay", "--relay-port", port}), data.Path());
    auto found = probe.RelayOfRoom("brought-back", NowMs());
    ASSERT_TRUE(found) << "the room brought back is not in the directory";
    EXPECT_EQ(found->Address, "127.0.0.1:" + port);
    SeatDirectory seats(probe.Link());
    for (OnlinePlayer* p : {&ada, &bob}) {
        auto seat = seats.Find(p->PlayerId, NowMs());
        ASSERT_TRUE(seat) << p->PlayerId << ": the seat held again is not in the directory";
        EXPECT_EQ(seat->Room, "brought-back");
    }
}

TEST(RoomDirectorySeats, AKeptSeatFillsTheRoomUntilItLapsesAndLimitsCountForEveryProcess) {
    RedisProcess redis;
    RoomDirectory one(redis.Url()), other(redis.Url());
    std::int64_t now = NowMs();
    ASSERT_TRUE(one.Heartbeat(RelayEntry{"r1", "127.0.0.1:7000", 100, 0, 0}, now));
    one.PublishRoom("r1", "old", 2, 1, true, now - 10);
    one.PublishRoom("r1", "young", 2, 1, true, now);
    one.PublishRoom("r1", "closed", 2, 1, false, now - 20);

    auto first = other.ReserveRandom("u1", now);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Room, "old") << "the oldest open room first";
    EXPECT_EQ(first->Address, "127.0.0.1:7000");
    EXPECT_EQ(other.ReserveRandom("u1", now)->Room, "old") << "asking again keeps the same seat";
    EXPECT_EQ(other.ReserveRandom("u2", now)->Room, "young") << "the kept seat fills the old room";
    EXPECT_FALSE(other.ReserveRandom("u3", now)) << "every room is full or closed";
    std::int64_t later = now + RoomDirectory::SeatHeldMs + 1;
    ASSERT_TRUE(one.Heartbeat(RelayEntry{"r1", "127.0.0.1:7000", 100, 0, 0}, later));
    EXPECT_EQ(other.ReserveRandom("u3", later)->Room, "old") << "a seat nobody took lapses";
    one.SeatTaken("old", "u3");
    one.PublishRoom("r1", "old", 2, 2, true, now - 10);
    EXPECT_EQ(other.ReserveRandom("u4", later)->Room, "young") << "the full room is passed over";

    int allowed = 0;
    for (int i = 0; i < 6; ++i)
        allowed += (i % 2 ? one : other).Allow("player", 0.001, 4, now).value_or(false) ? 1 : 0;
    EXPECT_EQ(allowed, 4) << "one allowance over both processes";
}

} // namespace ZoltTest

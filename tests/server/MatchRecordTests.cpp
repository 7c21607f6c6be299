// The server's record of online matches: the judgement of the devices' reports, and the matches,
// forfeits and boards a real zolt-server writes from what its relay saw.
#include "net/wire/MatchEvents.h"
#include "server/results/MatchRecord.h"
#include "server/store/OpenStore.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace ZoltTest {

using namespace Zolt::Server::Results;
using Zolt::Wire::MatchEnding;
using Zolt::Wire::ReportResult;

namespace {

DeviceReport Said(int own, int other, int ownFt, int otherFt, Ending how) {
    return DeviceReport{own, other, ownFt, otherFt, how};
}

TEST(MatchJudgement, BothDevicesAndTheRelaysCountMustAgree) {
    struct Case {
        const char* What;
        int GoalsOfA; ///< goal events the relay saw for a (no foul)
        int GoalsOfB;
        DeviceReport A;
        DeviceReport B;
        Decision Expected;
    };
    const Case cases[] = {
        {"a full-time win", 2, 1, Said(2, 1, 2, 1, Ending::FullTime), Said(1, 2, 1, 2, Ending::FullTime),
         Decision::Agreed},
        {"a shoot-out", 4, 3, Said(4, 3, 1, 1, Ending::ShootOut), Said(3, 4, 1, 1, Ending::ShootOut),
         Decision::Agreed},
        {"the devices differ", 2, 1, Said(2, 1, 2, 1, Ending::FullTime), Said(2, 2, 2, 2, Ending::FullTime),
         Decision::Disputed},
        {"both claim a goal the relay never carried", 2, 1, Said(3, 1, 3, 1, Ending::FullTime),
         Said(1, 3, 1, 3, Ending::FullTime), Decision::Disputed},
        {"one says shoot-out", 2, 1, Said(2, 1, 2, 1, Ending::FullTime), Said(1, 2, 1, 2, Ending::ShootOut),
         Decision::Disputed},
        {"level without a shoot-out", 1, 1, Said(1, 1, 1, 1, Ending::FullTime),
         Said(1, 1, 1, 1, Ending::FullTime), Decision::Disputed},
        {"a forfeit the devices claim", 0, 0, Said(3, 0, 3, 0, Ending::Forfeit),
         Said(2, 0, 2, 0, Ending::Forfeit), Decision::Disputed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        MatchRecord m("room", "a", "b", 100);
        for (int i = 0; i < c.GoalsOfA; ++i)
            m.AddGoal("a", true, false, 101);
        for (int i = 0; i < c.GoalsOfB; ++i)
            m.AddGoal("a", false, false, 102);  // sent by a's device: a goal for b
        m.AddGoal("b", true, true, 103);        // a kick-off foul: no goal
        m.AddGoal("mallory", true, false, 104); // no player of the match
        EXPECT_EQ(m.Decide().Verdict, Decision::Disputed) << "decided before any report";
        EXPECT_TRUE(m.Report("a", c.A));
        EXPECT_FALSE(m.Report("a", c.B)) << "a second report of the same player";
        EXPECT_FALSE(m.Report("mallory", c.B));
        EXPECT_TRUE(m.Report("b", c.B));
        Outcome o = m.Decide();
        EXPECT_EQ(o.Verdict, c.Expected) << o.Why;
        if (o.Verdict == Decision::Disputed) {
            EXPECT_FALSE(o.Why.empty());
        }
        if (o.Verdict == Decision::Agreed) {
            EXPECT_EQ(o.FirstGoals, c.A.Own);
            EXPECT_EQ(o.SecondGoals, c.A.Other);
        }
    }
}

TEST(MatchJudgement, AForfeitIsThreeNilForThePlayerWhoStayed) {
    MatchRecord m("room", "a", "b", 100);
    Outcome o = m.Forfeit("a");
    EXPECT_EQ(o.Verdict, Decision::Forfeit);
    EXPECT_EQ(std::make_pair(o.FirstGoals, o.SecondGoals), std::make_pair(0, 3));
    EXPECT_TRUE(m.AgreedForfeitLoser().empty());
    m.Report("a", Said(0, 3, 0, 3, Ending::Forfeit));
    m.Report("b", Said(3, 0, 3, 0, Ending::Forfeit));
    EXPECT_EQ(m.AgreedForfeitLoser(), "a");
}

TEST(MatchJudgement, OnlyAPlayerGoneForGoodWithoutAResultLosesAndOnlyIfTheOtherStayed) {
    using P = Presence;
    struct Case {
        const char* What;
        P A, B;
        bool AReported;
        bool Closing;
        const char* Loser; ///< nullptr: nothing decided yet
    };
    const Case cases[] = {
        {"both in the room", P::In, P::In, false, false, nullptr},
        {"a's seat is held: a may still come back", P::Held, P::In, false, false, nullptr},
        {"a's seat was given up", P::Gone, P::In, false, false, "a"},
        {"a gone, b's own seat held", P::Gone, P::Held, false, false, nullptr},
        {"both gone: nobody stayed to win it", P::Gone, P::Gone, false, false, nullptr},
        {"b gone after a gave its result", P::Gone, P::Gone, true, false, "b"},
        {"a gone after giving its result, b still playing", P::Gone, P::In, true, false, nullptr},
        {"the room closes with a's seat held", P::Held, P::In, false, true, "a"},
        {"the room closes with both seats held", P::Held, P::Held, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        MatchRecord m("room", "a", "b", 100);
        m.SetPresence("a", c.A);
        m.SetPresence("b", c.B);
        if (c.AReported) m.Report("a", Said(1, 0, 1, 0, Ending::FullTime));
        auto o = m.Settle(c.Closing);
        ASSERT_EQ(o.has_value(), c.Loser != nullptr);
        if (!o) continue;
        EXPECT_EQ(o->Verdict, Decision::Forfeit);
        EXPECT_EQ(o->FirstGoals < o->SecondGoals ? "a" : "b", std::string(c.Loser));
    }
}

/// Two signed-in players of a real server who meet in a room and play a match through its relay
/// as the game does: the start call, goal events with their judgement, their results.
class RecordedMatchTest : public ::testing::Test {
protected:
    /// The game tolerates 300 ms of absence here; a dropped player's seat lives 1 s.
    explicit RecordedMatchTest(std::vector<std::string> args = {"--absence-tolerance-ms", "300",
                                                                "--seat-ttl-ms", "1000"})
        : args(std::move(args)), server(std::make_unique<ServerProcess>(this->args, data / "data")) {}

    std::unique_ptr<OnlinePlayer> Player(const std::string& name) {
        auto p = std::make_unique<OnlinePlayer>(server->Settings());
        p->SignUp(name);
        EXPECT_TRUE(p->ConnectRelay());
        return p;
    }
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            a->Relay.Service(2);
            b->Relay.Service(0);
        }
        return true;
    }
    void Meet(const std::string& room = "match") {
        Zolt::Wire::RoomOptions options;
        options.MaxPlayers = 2;
        ASSERT_TRUE(a->Relay.CreateRoom(room, options));
        ASSERT_TRUE(Until([&] { return a->Relay.InRoom(); }));
        ASSERT_TRUE(b->Relay.JoinRoom(room));
        ASSERT_TRUE(Until([&] { return b->Relay.InRoom() && a->Relay.CurrentRoom()->PlayerCount() == 2; }));
        ASSERT_TRUE(a->Relay.RemoteCall(100, Zolt::Wire::Match::StartCall, nlohmann::json::array({1.0})));
    }
    /// The device of `scorer`'s move reports a goal for `forScorer`'s side or the other's.
    void Goal(OnlinePlayer& mover, bool forMover, bool foul = false) {
        ASSERT_TRUE(mover.Relay.RaiseEvent(
            forMover ? Zolt::Wire::Match::GoalForSender : Zolt::Wire::Match::GoalForReceiver,
            {{Zolt::Wire::Match::FoulKey, foul}}, Zolt::Wire::EventCaching::AddToRoomCache));
    }
    std::vector<Zolt::Server::MatchRow> Matches(const OnlinePlayer& p) {
        return server->Store().MatchesOf(p.PlayerId, 100);
    }
    /// Waits (bounded, on the clients' sockets) until the server has recorded `count` matches of `p`.
    bool Recorded(const OnlinePlayer& p, std::size_t count,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return Until([&] { return Matches(p).size() >= count; }, limit);
    }
    std::optional<std::int64_t> Board(const std::string& board, const OnlinePlayer& p) {
        auto position = server->Store().PositionOf(board, p.PlayerId);
        if (!position) return std::nullopt;
        return server->Store().Leaderboard(board, *position, 1).at(0).Value;
    }

    /// The server killed (no time to keep anything more) and started again on the same data.
    /// The games find their links gone before it is back.
    void KillAndStartAgain() {
        ASSERT_EQ(::kill(server->Pid(), SIGKILL), 0);
        server->Stop();
        for (OnlinePlayer* p : {a.get(), b.get()})
            p->Relay.Disconnect();
        ASSERT_TRUE(Until([&] {
            return a->Relay.State() == Zolt::Online::ClientState::Disconnected &&
                   b->Relay.State() == Zolt::Online::ClientState::Disconnected;
        }));
        server = std::make_unique<ServerProcess>(args, data / "data");
    }
    /// The player's game connects to the server again and goes back into `room` (none: into no
    /// room).
    void Back(OnlinePlayer& p, const std::string& room = "match") {
        p.Relay.Disconnect();
        ASSERT_TRUE(Until([&] { return p.Relay.State() == Zolt::Online::ClientState::Disconnected; }));
        p.Settings = server->Settings();
        ASSERT_TRUE(p.ConnectRelay());
        if (room.empty()) return;
        ASSERT_TRUE(p.Relay.JoinRoom(room));
        ASSERT_TRUE(Until([&] { return p.Relay.InRoom(); })) << server->Log();
    }
    std::string RoomProperty(const OnlinePlayer& p, const std::string& key) {
        const auto* room = p.Relay.CurrentRoom();
        if (!room || !room->CustomProperties.contains(key)) return {};
        return room->CustomProperties[key].get<std::string>();
    }

    TempFolder data;
    std::vector<std::string> args;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<OnlinePlayer> a = Player("Anna");
    std::unique_ptr<OnlinePlayer> b = Player("Boris");
};

} // namespace

TEST_F(RecordedMatchTest, AnAgreedMatchIsRecordedAndBothBoardsMoveAgainstEachOther) {
    Meet();
    Goal(*a, true);
    Goal(*b, false);      // b's own goal: a goal for a
    Goal(*b, true, true); // judged the kick-off foul: no goal
    Goal(*b, true);
    ASSERT_TRUE(a->Relay.ReportResult(ReportResult{2, 1, 2, 1, MatchEnding::FullTime}));
    ASSERT_TRUE(b->Relay.ReportResult(ReportResult{1, 2, 1, 2, MatchEnding::FullTime}));
    ASSERT_TRUE(Recorded(*a, 1));
    auto row = Matches(*b).at(0);
    EXPECT_EQ(row.Decision, "agreed");
    EXPECT_EQ(row.FirstPlayer, a->PlayerId);
    EXPECT_EQ(row.SecondPlayer, b->PlayerId);
    EXPECT_EQ(std::make_pair(row.FirstGoals, row.SecondGoals), std::make_pair(2, 1));
    EXPECT_FALSE(row.ShootOut);
    EXPECT_LE(row.StartedAt, row.EndedAt);
    EXPECT_EQ(Board("zolt.goals_difference", *a), 1);
    EXPECT_EQ(Board("zolt.goals_difference", *b), -1);
    EXPECT_EQ(Board("zolt.wins_difference", *a), 1);
    EXPECT_EQ(Board("zolt.wins_difference", *b), -1);
}

TEST_F(RecordedMatchTest, ADisputedMatchIsRecordedAndLoggedAndChangesNoBoard) {
    Meet();
    Goal(*a, true);
    ASSERT_TRUE(a->Relay.ReportResult(ReportResult{1, 0, 1, 0, MatchEnding::FullTime}));
    ASSERT_TRUE(b->Relay.ReportResult(ReportResult{1, 0, 1, 0, MatchEnding::FullTime})); // b says b won
    ASSERT_TRUE(Recorded(*a, 1));
    EXPECT_EQ(Matches(*a).at(0).Decision, "disputed");
    EXPECT_EQ(Board("zolt.wins_difference", *a), std::nullopt);
    EXPECT_EQ(Board("zolt.wins_difference", *b), std::nullopt);
    EXPECT_NE(server->Log().find("disputed"), std::string::npos) << server->Log();
}

TEST_F(RecordedMatchTest, APlayerWhoStaysAwayLosesThreeNilWhenItsSeatIsGivenUpWhetherOrNotItComesBack) {
    Meet();
    Goal(*b, true); // b was leading when it went
    b->Relay.Disconnect();
    // Past the game's tolerance its seat still waits for it: nothing is decided yet.
    Until([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_TRUE(Matches(*a).empty()) << "decided while the seat was held";
    ASSERT_TRUE(Recorded(*a, 1)) << server->Log();
    auto row = Matches(*a).at(0);
    EXPECT_EQ(row.Decision, "forfeit");
    EXPECT_EQ(std::make_pair(row.FirstGoals, row.SecondGoals), std::make_pair(3, 0));
    EXPECT_EQ(Board("zolt.goals_difference", *b), -3);
    EXPECT_EQ(Board("zolt.wins_difference", *b), -1);
    EXPECT_EQ(Board("zolt.wins_difference", *a), 1);
    // The room says so, for a device that has not declared it yet (or one that comes back).
    ASSERT_TRUE(Until([&] { return RoomProperty(*a, "FF") == b->PlayerId; })) << server->Log();
    // Its report when it comes back changes nothing.
    ASSERT_TRUE(b->ConnectRelay());
    ASSERT_TRUE(b->Relay.JoinRoom("match"));
    ASSERT_TRUE(Until([&] { return b->Relay.InRoom(); }));
    ASSERT_TRUE(b->Relay.ReportResult(ReportResult{1, 0, 1, 0, MatchEnding::FullTime}));
    // Nor does a second start of the match in the same room.
    ASSERT_TRUE(b->Relay.RemoteCall(100, Zolt::Wire::Match::StartCall, nlohmann::json::array({2.0})));
    ASSERT_TRUE(b->Relay.ReportResult(ReportResult{1, 0, 1, 0, MatchEnding::FullTime}));
    ASSERT_TRUE(a->Relay.ReportResult(ReportResult{0, 1, 0, 1, MatchEnding::FullTime}));
    a->Relay.LeaveRoom();
    b->Relay.LeaveRoom();
    ASSERT_TRUE(Until([&] { return !a->Relay.InRoom() && !b->Relay.InRoom(); }));
    EXPECT_EQ(Matches(*a).size(), 1u);
    EXPECT_EQ(Board("zolt.wins_difference", *b), -1);
}

TEST_F(RecordedMatchTest, APlayerBackWithinItsSeatsLifeLosesNothingHoweverItWent) {
    const struct {
        const char* How;
        bool OnPurpose; ///< left the room (no seat kept) instead of a link gone silent
    } cases[] = {{"its link went silent", false}, {"it left the room on purpose", true}};
    std::size_t played = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        const std::string room = c.OnPurpose ? "left" : "dropped";
        Meet(room);
        if (c.OnPurpose)
            b->Relay.LeaveRoom();
        else
            b->Relay.Disconnect();
        // Away for longer than the game's tolerance but not the seat's life.
        Until([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_EQ(Matches(*a).size(), played) << server->Log();
        if (c.OnPurpose) {
            ASSERT_TRUE(b->Relay.JoinRoom(room));
            ASSERT_TRUE(Until([&] { return b->Relay.InRoom(); })) << server->Log();
        } else {
            Back(*b, room);
        }
        Until([] { return false; }, std::chrono::milliseconds(700)); // past the seat's life
        Goal(*a, true);
        ASSERT_TRUE(a->Relay.ReportResult(ReportResult{1, 0, 1, 0, MatchEnding::FullTime}));
        ASSERT_TRUE(b->Relay.ReportResult(ReportResult{0, 1, 0, 1, MatchEnding::FullTime}));
        ASSERT_TRUE(Recorded(*a, ++played)) << server->Log();
        EXPECT_EQ(Matches(*a).at(0).Decision, "agreed") << server->Log();
        a->Relay.LeaveRoom();
        b->Relay.LeaveRoom();
        ASSERT_TRUE(Until([&] {
            return a->Relay.State() == Zolt::Online::ClientState::ConnectedToMaster &&
                   b->Relay.State() == Zolt::Online::ClientState::ConnectedToMaster;
        }));
    }
    EXPECT_EQ(Matches(*a).size(), 2u);
    EXPECT_EQ(Board("zolt.wins_difference", *b), -2);
}

/// A seat that outlives the restart of its server, so that the games have time to come back.
class RestartedMatchTest : public RecordedMatchTest {
protected:
    RestartedMatchTest() : RecordedMatchTest({"--absence-tolerance-ms", "300", "--seat-ttl-ms", "2500"}) {}
};

TEST_F(RestartedMatchTest, AMatchUnderWayOutlivesAServerKilledAndStartedAgain) {
    struct Case {
        const char* What;
        bool AReportsFirst; ///< a's result was in before the kill
        bool ABack, BBack;
        const char* Decision; ///< of the match recorded, none when nothing is
        int GoalsA, GoalsB;
    };
    const Case cases[] = {
        {"both games come back and agree", true, true, true, "agreed", 2, 1},
        {"only one game comes back", false, true, false, "forfeit", 3, 0},
        {"neither comes back: the match is void", false, false, false, nullptr, 0, 0},
    };
    std::size_t recorded = 0;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string room = "match" + std::to_string(++n);
        if (n > 1) {
            Back(*a, "");
            Back(*b, "");
        }
        Meet(room);
        Goal(*a, true);
        Goal(*b, false); // b's own goal
        Goal(*b, true);
        if (c.AReportsFirst) {
            ASSERT_TRUE(a->Relay.ReportResult(ReportResult{2, 1, 2, 1, MatchEnding::FullTime}));
        }
        // The server keeps its rooms within a tick of a change.
        Until([] { return false; }, std::chrono::milliseconds(200));
        KillAndStartAgain();
        if (c.ABack) {
            Back(*a, room);
            if (!c.AReportsFirst) {
                ASSERT_TRUE(a->Relay.ReportResult(ReportResult{2, 1, 2, 1, MatchEnding::FullTime}));
            }
        }
        if (c.BBack) {
            Back(*b, room);
            ASSERT_TRUE(b->Relay.ReportResult(ReportResult{1, 2, 1, 2, MatchEnding::FullTime}));
        }
        if (!c.Decision) {
            // Both seats given up: nobody lost a match its server took away.
            Until([] { return false; }, std::chrono::milliseconds(3500));
            EXPECT_EQ(Matches(*a).size(), recorded) << server->Log();
            EXPECT_EQ(Matches(*b).size(), recorded);
            continue;
        }
        ASSERT_TRUE(Recorded(*a, ++recorded)) << server->Log();
        auto row = Matches(*a).at(0);
        EXPECT_EQ(row.Room, room);
        EXPECT_EQ(row.Decision, c.Decision) << server->Log();
        EXPECT_EQ(std::make_pair(row.FirstGoals, row.SecondGoals), std::make_pair(c.GoalsA, c.GoalsB));
        EXPECT_EQ(Matches(*b).size(), recorded) << "recorded once";
    }
    // Two matches won by a: the boards moved by those two only.
    EXPECT_EQ(Board("zolt.wins_difference", *a), 2);
    EXPECT_EQ(Board("zolt.wins_difference", *b), -2);
    EXPECT_EQ(Board("zolt.goals_difference", *a), 4);
}

TEST_F(RecordedMatchTest, AMatchWhoseServerWentAwayRecordsNothing) {
    Meet();
    Goal(*a, true);
    Until([] { return false; }, std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(server->Pid(), SIGKILL), 0);
    server->Stop();
    // What the store holds with the server gone (read beside it, as the next start would).
    auto store = Zolt::Server::OpenStore("", data / "data", 1);
    EXPECT_TRUE(store->MatchesOf(a->PlayerId, 10).empty());
    EXPECT_TRUE(store->MatchesOf(b->PlayerId, 10).empty());
    EXPECT_FALSE(store->PositionOf("zolt.wins_difference", a->PlayerId));
    EXPECT_FALSE(store->PositionOf("zolt.wins_difference", b->PlayerId));
}

} // namespace ZoltTest

namespace ZoltTest {

TEST(ClusterMatch, AMatchOnARelayTheClusterGaveUpOnIsVoidAndMovesNoBoard) {
    RedisProcess redis;
    const std::string store = TestPostgres().NewDatabase();
    auto cluster = [&](std::vector<std::string> args) {
        args.insert(args.end(),
                    {"--directory", redis.Url(), "--secrets", TestSecretsFile(), "--store", store});
        return args;
    };
    ServerProcess front(cluster({"--role", "identity,backend"}));
    ServerProcess relay(cluster({"--role", "relay"}));
    // The other relay of the cluster: its heartbeat ends the rooms of a relay that went silent.
    ServerProcess other(cluster({"--role", "relay"}));
    OnlinePlayer a(front.Settings()), b(front.Settings());
    a.SignUp("Ada");
    b.SignUp("Bob");
    Pump pump({&a.Relay, &b.Relay});
    auto play = [&](const std::string& room) {
        for (OnlinePlayer* p : {&a, &b}) {
            p->Relay.Disconnect();
            ASSERT_TRUE(
                pump.Until([&] { return p->Relay.State() == Zolt::Online::ClientState::Disconnected; }));
            p->RelayAddress = "127.0.0.1:" + std::to_string(relay.RelayPort());
            ASSERT_TRUE(p->ConnectRelay()) << relay.Log();
        }
        Zolt::Wire::RoomOptions options;
        options.MaxPlayers = 2;
        ASSERT_TRUE(a.Relay.CreateRoom(room, options));
        ASSERT_TRUE(pump.Until([&] { return a.Relay.InRoom(); }));
        ASSERT_TRUE(b.Relay.JoinRoom(room));
        ASSERT_TRUE(
            pump.Until([&] { return b.Relay.InRoom() && a.Relay.CurrentRoom()->PlayerCount() == 2; }));
        ASSERT_TRUE(a.Relay.RemoteCall(100, Zolt::Wire::Match::StartCall, nlohmann::json::array({1.0})));
        ASSERT_TRUE(a.Relay.RaiseEvent(Zolt::Wire::Match::GoalForSender,
                                       {{Zolt::Wire::Match::FoulKey, false}},
                                       Zolt::Wire::EventCaching::AddToRoomCache));
    };
    auto report = [&] {
        ASSERT_TRUE(a.Relay.ReportResult(ReportResult{1, 0, 1, 0, MatchEnding::FullTime}));
        ASSERT_TRUE(b.Relay.ReportResult(ReportResult{0, 1, 0, 1, MatchEnding::FullTime}));
        pump.For(std::chrono::milliseconds(300));
    };
    auto matches = [&] { return relay.Store().MatchesOf(a.PlayerId, 10); };

    play("kept");
    report();
    ASSERT_EQ(matches().size(), 1u) << relay.Log();
    EXPECT_EQ(matches().at(0).Decision, "agreed");

    play("lost");
    pump.For(std::chrono::milliseconds(200));
    // Frozen for longer than the directory waits for a relay's heartbeat.
    ASSERT_EQ(::kill(relay.Pid(), SIGSTOP), 0);
    const bool ended =
        pump.Until([&] { return other.Log().find("room lost ended void") != std::string::npos; },
                   std::chrono::seconds(15));
    ASSERT_EQ(::kill(relay.Pid(), SIGCONT), 0);
    ASSERT_TRUE(ended) << other.Log();
    // The relay hears that at its first heartbeat after the freeze.
    pump.Until([&] { return relay.Log().find("match of room lost ended void") != std::string::npos; });
    // The players back in the room finish the match: it counts for nobody.
    for (OnlinePlayer* p : {&a, &b}) {
        p->Relay.Disconnect();
        ASSERT_TRUE(pump.Until([&] { return p->Relay.State() == Zolt::Online::ClientState::Disconnected; }));
        ASSERT_TRUE(p->ConnectRelay());
        ASSERT_TRUE(p->Relay.JoinRoom("lost"));
        ASSERT_TRUE(pump.Until([&] { return p->Relay.InRoom(); })) << relay.Log();
    }
    report();
    EXPECT_EQ(matches().size(), 1u) << relay.Log();
    EXPECT_NE(relay.Log().find("match of room lost ended void"), std::string::npos);
    EXPECT_EQ(relay.Store().Leaderboard("zolt.wins_difference", 0, 10).size(), 2u);
    auto position = relay.Store().PositionOf("zolt.wins_difference", a.PlayerId);
    ASSERT_TRUE(position);
    EXPECT_EQ(relay.Store().Leaderboard("zolt.wins_difference", *position, 1).at(0).Value, 1);
}

} // namespace ZoltTest

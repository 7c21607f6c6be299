// The server's record of online matches: the judgement of the devices' reports, and the matches,
// forfeits and boards a real zolt-server writes from what its relay saw.
#include "net/wire/MatchEvents.h"
#include "server/results/MatchRecord.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>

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

/// Two signed-in players of a real server who meet in a room and play a match through its relay
/// as the game does: the start call, goal events with their judgement, their results.
class RecordedMatchTest : public ::testing::Test {
protected:
    explicit RecordedMatchTest(std::vector<std::string> args = {"--absence-tolerance-ms", "300"})
        : server(std::make_unique<ServerProcess>(std::move(args))) {}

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
    void Meet() {
        std::string room = "match-" + a->PlayerId;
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

TEST_F(RecordedMatchTest, APlayerWhoStaysAwayLosesThreeNilWhetherOrNotItComesBack) {
    Meet();
    Goal(*b, true); // b was leading when it went
    b->Relay.Disconnect();
    ASSERT_TRUE(Recorded(*a, 1)) << server->Log();
    auto row = Matches(*a).at(0);
    EXPECT_EQ(row.Decision, "forfeit");
    EXPECT_EQ(std::make_pair(row.FirstGoals, row.SecondGoals), std::make_pair(3, 0));
    EXPECT_EQ(Board("zolt.goals_difference", *b), -3);
    EXPECT_EQ(Board("zolt.wins_difference", *b), -1);
    EXPECT_EQ(Board("zolt.wins_difference", *a), 1);
    // Its report when it comes back changes nothing.
    ASSERT_TRUE(b->ConnectRelay());
    ASSERT_TRUE(b->Relay.JoinRoom("match-" + a->PlayerId));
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

TEST_F(RecordedMatchTest, AMatchWhoseServerWentAwayRecordsNothing) {
    Meet();
    Goal(*a, true);
    const auto data = server->DataDir();
    server->Stop();
    ServerProcess again({}, data);
    EXPECT_TRUE(again.Store().MatchesOf(a->PlayerId, 10).empty());
    EXPECT_FALSE(again.Store().PositionOf("zolt.wins_difference", a->PlayerId));
    EXPECT_FALSE(again.Store().PositionOf("zolt.wins_difference", b->PlayerId));
}

} // namespace ZoltTest

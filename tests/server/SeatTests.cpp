/*
 * Drives the seat holds with made-up times: Hold and Expire are handed the moment they work with,
 * so nothing has to sleep. Seats are held, then taken back, run out or forgotten with their room.
 * A recorder registered as observer turns each call it gets into a line of text, which lets a test
 * compare the whole course of events at its end.
 */
#include "server/relay/Seats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Zolt::Server;
using std::chrono::milliseconds;

/// What an observer heard, as "held/reclaimed/expired room:actor".
struct Recorder : SeatObserver {
    std::vector<std::string> Heard;
    void SeatHeld(const HeldSeat& s) override { Heard.push_back("held " + Name(s)); }
    void SeatReclaimed(const HeldSeat& s) override { Heard.push_back("reclaimed " + Name(s)); }
    void SeatExpired(const HeldSeat& s) override { Heard.push_back("expired " + Name(s)); }
    static std::string Name(const HeldSeat& s) { return s.Room + ":" + std::to_string(s.Actor); }
};

TEST(SeatHoldsTest, ASeatLivesItsTtlUnlessTakenBackAndTheObserversHearEachChange) {
    SeatHolds seats(milliseconds(20000));
    Recorder recorder;
    seats.AddObserver(recorder);
    const auto t0 = SeatClock::time_point{} + std::chrono::hours(1);
    seats.Hold("r1", 2, "bob", t0, seats.TtlFor(milliseconds(0)));
    // Ada's seat would last until 25000, so at 30000 only the Reclaim below keeps it out of the
    // expired ones.
    seats.Hold("r1", 1, "ada", t0 + milliseconds(5000), seats.TtlFor(milliseconds(0)));
    seats.Hold("r2", 1, "cy", t0, seats.TtlFor(milliseconds(60000)));
    EXPECT_TRUE(seats.AnyIn("r1"));
    EXPECT_EQ(seats.Find("r1", 2)->UserId, "bob");
    EXPECT_EQ(seats.Find("r1", 2)->Until, t0 + milliseconds(20000));

    // One millisecond before Bob's 20000.
    EXPECT_TRUE(seats.Expire(t0 + milliseconds(19999)).empty());
    EXPECT_TRUE(seats.Reclaim("r1", 1));
    EXPECT_FALSE(seats.Reclaim("r1", 1)) << "a seat is taken back once";
    auto over = seats.Expire(t0 + milliseconds(30000));
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].UserId, "bob");
    EXPECT_FALSE(seats.AnyIn("r1"));
    // The room that asked for a longer life keeps its seat for it.
    EXPECT_NE(seats.Find("r2", 1), nullptr);
    // Forgetting a room is silent: the list below has no line for r2 after its hold.
    seats.ForgetRoom("r2");
    EXPECT_EQ(seats.Count(), 0u);
    EXPECT_EQ(recorder.Heard, (std::vector<std::string>{"held r1:2", "held r1:1", "held r2:1",
                                                        "reclaimed r1:1", "expired r1:2"}));
}

TEST(SeatHoldsTest, SeatsThatRunOutTogetherExpireEarliestFirst) {
    SeatHolds seats(milliseconds(1000));
    Recorder recorder;
    seats.AddObserver(recorder);
    const auto t0 = SeatClock::time_point{} + std::chrono::hours(1);
    // The ends are 1300, 1000 and 1100, so neither the order of holding nor the room names give
    // the expected result.
    seats.Hold("b", 1, "late", t0 + milliseconds(300), seats.Ttl());
    seats.Hold("a", 1, "early", t0, seats.Ttl());
    seats.Hold("c", 4, "middle", t0 + milliseconds(100), seats.Ttl());
    seats.RemoveObserver(recorder);
    auto over = seats.Expire(t0 + milliseconds(5000));
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[0].UserId, "early");
    EXPECT_EQ(over[1].UserId, "middle");
    EXPECT_EQ(over[2].UserId, "late");
    EXPECT_EQ(recorder.Heard.size(), 3u) << "a removed observer hears nothing more";
}

} // namespace

// One suite for every store engine: SQLite in a temporary file and a real PostgreSQL server.
#include "server/store/OpenStore.h"
#include "server/store/Schema.h"
#include "support/ServiceProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>
#include <tuple>

namespace ZoltTest {

using namespace Zolt::Server;

namespace {

// Runs each test once per engine through the same Store calls, so a difference between the engines
// shows up as a failure in one of the two runs. Tests reuse ids and names such as "a1" and "Wins",
// so each one needs a database of its own.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        location =
            GetParam() == "sqlite" ? "sqlite:" + (temp / "zolt.db").string() : TestPostgres().NewDatabase();
        store = Open();
    }
    std::unique_ptr<Store> Open() { return OpenStore(location, temp.Path(), 4); }
    // Gives every player an account of its own, named after the id, because an account can have
    // just one player. A failed ASSERT leaves only this helper, and the calling test goes on.
    void MakePlayer(const std::string& id, std::int64_t loginAt, const std::string& avatar = {}) {
        ASSERT_TRUE(store->CreatePlayer({id, "acc-" + id, "Name " + id, avatar, 1, loginAt}));
    }

    // Declared before the store so that it is destroyed after it: the database is closed while its
    // folder still exists.
    TempFolder temp;
    // Kept so that Open can be called again for the same database.
    std::string location;
    std::unique_ptr<Store> store;
};

} // namespace

TEST_P(StoreTest, AccountNamesAreUniqueWithoutCaseAndFoundInAnyCase) {
    EXPECT_TRUE(store->CreateAccount({"a1", "Alice", "hash-a", 10}));
    EXPECT_FALSE(store->CreateAccount({"a2", "ALICE", "hash-b", 11})) << "same name in other case";
    EXPECT_FALSE(store->CreateAccount({"a1", "Bob", "hash-c", 12})) << "same id";
    auto found = store->FindAccountByName("aLiCe");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Id, "a1");
    EXPECT_EQ(found->Name, "Alice");
    EXPECT_EQ(found->PasswordHash, "hash-a");
    EXPECT_EQ(found->CreatedAt, 10);
    // A refused account must leave nothing behind: a2 failed on its name, and Bob on its id
    // although the name was free.
    EXPECT_FALSE(store->FindAccountById("a2"));
    EXPECT_FALSE(store->FindAccountByName("Bob"));
    EXPECT_EQ(store->FindAccountById("a1")->Name, "Alice");
}

TEST_P(StoreTest, TokensAndSessionsAreReplacedDeletedAndPurgedWhenExpired) {
    store->SaveAccessToken("t1", {"a1", 100});
    store->SaveAccessToken("t2", {"a1", 300});
    store->SaveAccessToken("t1", {"a2", 200}); // the same hash again replaces it
    EXPECT_EQ(store->FindAccessToken("t1")->AccountId, "a2");
    EXPECT_EQ(store->FindAccessToken("t1")->ExpiresAt, 200);
    store->DeleteAccessToken("t2");
    EXPECT_FALSE(store->FindAccessToken("t2"));

    MakePlayer("p1", 5);
    store->OpenSession("s1", {"p1", 150}, 77);
    store->SaveSession("s2", {"p1", 250});
    // The player was made with log-in 5, so 77 comes from OpenSession, and the SaveSession after
    // it left that value alone.
    EXPECT_EQ(store->FindPlayer("p1")->LastLoginAt, 77) << "opening a session records the log-in";
    EXPECT_EQ(store->FindSession("s1")->PlayerId, "p1");

    // At 201, t1 (200) and s1 (150) have run out, while s2 (250) stays.
    store->Purge(201);
    EXPECT_FALSE(store->FindAccessToken("t1"));
    EXPECT_FALSE(store->FindSession("s1"));
    EXPECT_EQ(store->FindSession("s2")->ExpiresAt, 250);
}

TEST_P(StoreTest, OnePlayerPerAccountWithItsProfileAndTheMostRecentFirst) {
    MakePlayer("p1", 30, "http://pic/1");
    // The two refusals each break one rule: first a new id with a taken account, then a taken id
    // with a new account.
    EXPECT_FALSE(store->CreatePlayer({"p9", "acc-p1", "", "", 1, 1})) << "the account has a player";
    EXPECT_FALSE(store->CreatePlayer({"p1", "acc-other", "", "", 1, 1})) << "the id is taken";
    MakePlayer("p2", 50);
    MakePlayer("p3", 40, "http://pic/3");
    MakePlayer("p4", 50, "http://pic/4");
    store->SetDisplayName("p2", "Zed");
    store->SetAvatarUrl("p2", "http://pic/2");
    // Lifts p1 from 30 to 60, ahead of p2 and p4, which share 50.
    store->SetLastLogin("p1", 60);
    auto p2 = store->FindPlayerByAccount("acc-p2");
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->Id, "p2");
    EXPECT_EQ(p2->DisplayName, "Zed");
    EXPECT_EQ(p2->AvatarUrl, "http://pic/2");

    auto ids = [](const std::vector<PlayerRecord>& players) {
        std::vector<std::string> out;
        for (const auto& p : players)
            out.push_back(p.Id);
        return out;
    };
    // The player named here is left out of the list, as someone asking for others would want; the
    // rest follow by last log-in: 60, 50, 40.
    EXPECT_EQ(ids(store->RecentPlayers(10, "p4", false)), (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(ids(store->RecentPlayers(2, "", false)), (std::vector<std::string>{"p1", "p2"}));
    store->SetAvatarUrl("p2", "");
    // With true, p2 drops out after the change to its picture, and p1 is left out by its id
    // although it has one.
    EXPECT_EQ(ids(store->RecentPlayers(10, "p1", true)), (std::vector<std::string>{"p4", "p3"}));
}

TEST_P(StoreTest, UserDataIsWrittenAndRemovedInOneUpdate) {
    store->UpdateUserData("p1", {{"Goals", "3"}, {"Wins", "1"}, {"Other", "x"}}, {}, 10);
    // One call overwrites Goals and removes Other; a key to remove that does not exist is no
    // error.
    store->UpdateUserData("p1", {{"Goals", "4"}}, {"Other", "Missing"}, 20);
    store->UpdateUserData("p2", {{"Goals", "9"}}, {}, 30);
    auto all = store->GetUserData("p1", {});
    // Checked before the lookups below, since operator[] on a map would add a missing key and
    // change the size.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all["Goals"].Value, "4");
    // The time belongs to the single key: Goals moved to 20, while Wins, untouched by the second
    // update, keeps 10.
    EXPECT_EQ(all["Goals"].UpdatedAt, 20);
    EXPECT_EQ(all["Wins"].UpdatedAt, 10);
    // A key that was asked for but is gone is left out of the answer instead of coming back with
    // an empty value.
    auto some = store->GetUserData("p1", {"Wins", "Other"});
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some["Wins"].Value, "1");
    EXPECT_EQ(store->UserDataCount("p1"), 2u);
    EXPECT_EQ(store->UserDataCount("nobody"), 0u);
}

TEST_P(StoreTest, LeaderboardsOrderByValueThenByWhoReachedItFirst) {
    store->SetStatistic("Wins", "a", 5);
    store->SetStatistic("Wins", "b", 7);
    store->SetStatistic("Wins", "c", 5);
    store->SetStatistic("Wins", "a", 5); // unchanged: keeps its earlier place
    // Here d reaches 5 after a and after c's first 5. C then drops to 4 and so gives up its
    // earlier place.
    store->SetStatistics("d", {{"Wins", 5}, {"Goals", 2}});
    store->SetStatistic("Wins", "c", 4);
    store->SetStatistic("Wins", "c", 5); // reached 5 again, now after d
    MakePlayer("b", 1, "http://pic/b");

    auto rows = store->Leaderboard("Wins", 0, 10);
    std::vector<std::string> order;
    for (const auto& r : rows)
        order.push_back(r.PlayerId);
    // B leads with 7. The other three all have 5, so only the moment each one last arrived at it
    // decides: a, then d, then c.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_EQ(rows[0].DisplayName, "Name b");
    EXPECT_EQ(rows[0].AvatarUrl, "http://pic/b");
    EXPECT_EQ(rows[1].DisplayName, "") << "a value without a player row";
    EXPECT_EQ(rows[3].Position, 3);

    // Skips two rows and takes one. Position stays the place on the whole board, counted from 0,
    // so this single row has 2 and not 0.
    auto page = store->Leaderboard("Wins", 2, 1);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].PlayerId, "d");
    EXPECT_EQ(page[0].Position, 2);
    EXPECT_EQ(store->PositionOf("Wins", "c"), 3);
    EXPECT_EQ(store->PositionOf("Goals", "d"), 0);
    // No value means no position, which must stay distinct from position 0, the first place.
    EXPECT_FALSE(store->PositionOf("Goals", "a"));
    EXPECT_TRUE(store->Leaderboard("Nothing", 0, 10).empty());
}

TEST_P(StoreTest, AMatchIsRecordedWithItsBoardChangesInOneGo) {
    store->SetStatistic("Wins", "a", 2);
    // Goals are 4:3 at the end and 2:2 at full time, with a shoot-out; using different numbers for
    // the two scores lets the check below catch swapped columns.
    MatchRow won{"room-1", "a", "b", 4, 3, 2, 2, true, "agreed", 100, 400};
    // These amounts are added to the board, unlike SetStatistic, which replaces: a goes from 2 to
    // 3 and b from nothing to -1.
    store->RecordMatch(won, {{"Wins", "a", 1}, {"Wins", "b", -1}, {"Goals", "a", 1}, {"Goals", "b", -1}});
    MatchRow disputed{"room-2", "b", "a", 1, 0, 1, 0, false, "disputed", 500, 900};
    // A disputed match is kept in the history but brings no board changes.
    store->RecordMatch(disputed, {});
    EXPECT_EQ(store->Leaderboard("Wins", 0, 1)[0].Value, 3) << "added to the value it had";
    EXPECT_EQ(store->Leaderboard("Wins", 1, 1)[0].Value, -1) << "from 0 when it had none";
    EXPECT_EQ(store->PositionOf("Goals", "b"), 1);

    auto of = store->MatchesOf("a", 10);
    // Player a is first in room-1 and second in room-2, so both sides of a match have to be
    // searched.
    ASSERT_EQ(of.size(), 2u);
    EXPECT_EQ(of[0].Room, "room-2") << "the latest first";
    EXPECT_EQ(of[0].Decision, "disputed");
    const MatchRow& m = of[1];
    EXPECT_EQ(std::tie(m.Room, m.FirstPlayer, m.SecondPlayer, m.Decision),
              std::tie(won.Room, won.FirstPlayer, won.SecondPlayer, won.Decision));
    EXPECT_EQ(std::tie(m.FirstGoals, m.SecondGoals, m.FirstAtFullTime, m.SecondAtFullTime, m.ShootOut),
              std::make_tuple(4, 3, 2, 2, true));
    EXPECT_EQ(std::tie(m.StartedAt, m.EndedAt), std::make_tuple(std::int64_t{100}, std::int64_t{400}));
    EXPECT_EQ(store->MatchesOf("a", 1).size(), 1u);
    EXPECT_TRUE(store->MatchesOf("c", 10).empty());
}

TEST_P(StoreTest, AReplayIsQueuedOncePerSeedTakenByOneVerifierAndDecidedOnce) {
    // Player and seed together make a replay unique; a repeat is refused even when its content
    // differs, as CCCC does from AAAA.
    EXPECT_TRUE(store->QueueReplay({"a", 7, "queued", "AAAA", "", 100, 0, 0}));
    EXPECT_TRUE(store->QueueReplay({"b", 7, "queued", "BBBB", "", 101, 0, 0})) << "another player's seed 7";
    EXPECT_FALSE(store->QueueReplay({"a", 7, "queued", "CCCC", "", 102, 0, 0})) << "the same match again";
    EXPECT_EQ(store->FindReplay("a", 7)->State, "queued");
    EXPECT_FALSE(store->FindReplay("a", 8));

    // The oldest first, each to one verifier only; one taken long ago and never decided again.
    auto first = store->ClaimReplay(200, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::tie(first->Player, first->Seed, first->Replay),
              std::make_tuple("a", std::int64_t{7}, "AAAA"));
    auto second = store->ClaimReplay(201, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Player, "b");
    // Both are taken by now, and a second argument of 0 gives no taken replay out again.
    EXPECT_FALSE(store->ClaimReplay(202, 0));
    // With 300, a replay taken before 600 is free again. Both were, at 200 and 201, and the one
    // queued earlier comes first.
    auto again = store->ClaimReplay(900, 300);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Player, "a");

    ReplayRow verified = *again;
    verified.State = "verified";
    verified.DecidedAt = 901;
    MatchRow match{"replay:7", "a", "computer", 3, 1, 3, 1, false, "verified", 700, 900};
    // The new state, the match and the board changes belong to one decision. When the second call
    // returns false, none of them may be applied again: Wins stays 1 and there is still one match.
    EXPECT_TRUE(store->DecideReplay(verified, match, {{"Wins", "a", 1}, {"Goals", "a", 2}}));
    EXPECT_FALSE(store->DecideReplay(verified, match, {{"Wins", "a", 1}, {"Goals", "a", 2}}))
        << "a second verifier's decision";
    EXPECT_EQ(store->FindReplay("a", 7)->State, "verified");
    EXPECT_EQ(store->Leaderboard("Wins", 0, 5).size(), 1u);
    EXPECT_EQ(store->Leaderboard("Wins", 0, 1)[0].Value, 1) << "counted once";
    EXPECT_EQ(store->MatchesOf("a", 5).size(), 1u);

    ReplayRow refused = *second;
    refused.State = "refused";
    refused.Reason = "its re-play gives another result";
    // A refusal passes no match and no changes, so the reason is stored and b's history stays
    // empty.
    EXPECT_TRUE(store->DecideReplay(refused, std::nullopt, {}));
    EXPECT_EQ(store->FindReplay("b", 7)->Reason, "its re-play gives another result");
    EXPECT_TRUE(store->MatchesOf("b", 5).empty());
}

TEST_P(StoreTest, ReopeningKeepsTheDataAndTheSchemaVersion) {
    ASSERT_TRUE(store->CreateAccount({"a1", "Alice", "h", 1}));
    store->SetStatistic("Wins", "a", 1);
    // Closed first on purpose: assigning Open() directly would open the new store while the old
    // one still holds the database.
    store.reset();
    store = Open();
    EXPECT_TRUE(store->FindAccountByName("alice"));
    store->SetStatistic("Wins", "b", 1);
    // Both have 1 win, so b comes second only if its arrival is numbered after a's from before the
    // reopening. A counter that started anew in each process would lose that.
    EXPECT_EQ(store->PositionOf("Wins", "b"), 1) << "the order of arrival goes on after reopening";
}

TEST_P(StoreTest, ManyWritersAtOnceGetOneAccountPerName) {
    // Eight threads share one store and try the same 20 names, 160 attempts in all. The ids all
    // differ, so only the name can cause a refusal, and exactly one attempt per name must succeed.
    std::atomic<int> created{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                if (store->CreateAccount({"id-" + std::to_string(t) + "-" + std::to_string(i),
                                          "name" + std::to_string(i), "h", 1}))
                    ++created;
        });
    // All threads must end before the count is read, and before the locals they hold by reference
    // go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(created.load(), 20);
}

// The value doubles as the test's name suffix, so one engine can be chosen with a filter. A new
// value must therefore be valid in a test name, and SetUp treats everything but "sqlite" as
// PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// Builds the old file by hand from the statements of the first schema step and writes no version
// itself. Opening it has to cope with tables that already exist and keep the account in them.
TEST(SqliteStoreSchema, AFileFromBeforeTheSchemaHadAVersionOpensWithItsData) {
    TempFolder temp;
    std::string file = (temp / "old.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const char* sql : Schema::Steps()[0].Sqlite)
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Gives no column names, so it relies on the first step's accounts table having these four
    // columns in this order.
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO accounts VALUES ('a1', 'Old', 'h', 1)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    auto store = OpenStore("sqlite:" + file, temp.Path(), 1);
    EXPECT_EQ(store->FindAccountByName("old")->Id, "a1");
}

TEST(StoreSchema, ADatabaseOfANewerServerIsRefused) {
    TempFolder temp;
    std::string sqlite = "sqlite:" + (temp / "new.db").string();
    std::string postgres = TestPostgres().NewDatabase();
    for (const std::string& location : {sqlite, postgres}) {
        // Opened and closed once so that the schema_version table exists before a row is added to
        // it.
        OpenStore(location, temp.Path(), 1).reset();
        // Pretend a later server migrated it further.
        if (location == sqlite) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((temp / "new.db").c_str(), &db), SQLITE_OK);
            sqlite3_exec(db, "INSERT INTO schema_version VALUES (999)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            // The change goes in through psql as a separate program, so this test needs it at that
            // path; exit code 0 shows the row was written.
            ASSERT_EQ(
                RunProgram({"/usr/bin/psql", postgres, "-qc", "INSERT INTO schema_version VALUES (999)"},
                           (temp / "psql.log").string()),
                0);
        }
        // Opening must fail with an exception rather than work on a schema this server does not
        // know.
        EXPECT_THROW(OpenStore(location, temp.Path(), 1), std::runtime_error) << location;
    }
}

TEST(PostgresStore, ARestartedDatabaseIsReconnectedOnTheNextCall) {
    TempFolder temp;
    auto store = OpenStore(TestPostgres().NewDatabase(), temp.Path(), 2);
    ASSERT_TRUE(store->CreateAccount({"a1", "Alice", "h", 1}));
    // Connections made before this point are cut. The next call has to replace them and still give
    // its answer, without the caller seeing an error or trying again; the write after it shows
    // that the store stays usable.
    TestPostgres().Restart();
    EXPECT_EQ(store->FindAccountByName("alice")->Id, "a1");
    EXPECT_TRUE(store->CreateAccount({"a2", "Bob", "h", 1}));
}

TEST(StoreAddress, OnlySqliteAndPostgresqlAddressesAreTaken) {
    EXPECT_EQ(StoreKind(""), "sqlite");
    EXPECT_EQ(StoreKind("sqlite:/x/y.db"), "sqlite");
    // Both spellings of the scheme lead to the same kind.
    EXPECT_EQ(StoreKind("postgresql://u@h:1/d"), "postgresql");
    EXPECT_EQ(StoreKind("postgres://u@h/d"), "postgresql");
    // The scheme alone is not enough: "sqlite:" without a path is turned down, and so is a plain
    // file path without a scheme.
    for (const char* bad : {"sqlite:", "mysql://h/d", "/tmp/zolt.db", "redis://h:1"})
        EXPECT_EQ(StoreKind(bad), "") << bad;
}

} // namespace ZoltTest

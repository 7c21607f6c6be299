// Private rooms: two friends meet by a code the relay makes; nobody else comes in, by random join,
// by name or by guessing codes; in a cluster a code leads to the relay that holds its room.
#include "net/wire/RoomCode.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <set>

namespace ZoltTest {

using namespace Zolt::Online;
namespace Wire = Zolt::Wire;

namespace {

Wire::RoomOptions PrivateRoom() {
    Wire::RoomOptions o;
    o.MaxPlayers = 2;
    o.Private = true;
    return o;
}

/// A player and what its relay client refused.
struct Friend {
    std::unique_ptr<OnlinePlayer> Player;
    std::vector<int> JoinFailures, RandomFailures;
};

class PrivateRoomTest : public ::testing::Test {
protected:
    explicit PrivateRoomTest(std::vector<std::string> args = {}) : server(std::move(args)) {}

    ServerProcess server;
    std::vector<std::unique_ptr<Friend>> friends;

    Friend& Connected(const std::string& name, const ServerProcess& at) {
        auto f = std::make_unique<Friend>();
        f->Player = std::make_unique<OnlinePlayer>(at.Settings());
        f->Player->SignUp(name);
        Friend* raw = f.get();
        f->Player->Relay.Callbacks.OnJoinRoomFailed = [raw](int code, const std::string&) {
            raw->JoinFailures.push_back(code);
        };
        f->Player->Relay.Callbacks.OnJoinRandomFailed = [raw](int code, const std::string&) {
            raw->RandomFailures.push_back(code);
        };
        EXPECT_TRUE(f->Player->ConnectRelay()) << name;
        friends.push_back(std::move(f));
        return *friends.back();
    }
    Friend& Connected(const std::string& name) { return Connected(name, server); }

    bool Until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            for (auto& f : friends)
                f->Player->Relay.Service(1);
        }
        return true;
    }
    /// `f` creates a private room; answers its code.
    std::string Create(Friend& f) {
        RelayClient& relay = f.Player->Relay;
        EXPECT_TRUE(relay.CreateRoom("asked-for-name", PrivateRoom()));
        EXPECT_TRUE(Until([&] { return relay.InRoom(); }));
        return relay.CurrentRoom() ? relay.CurrentRoom()->Code : std::string();
    }
    /// `f` joins by `code`; answers the refusal's error code, 0 when it came into a room.
    int JoinByCode(Friend& f, const std::string& code) {
        std::size_t before = f.JoinFailures.size();
        EXPECT_TRUE(f.Player->Relay.JoinByCode(code));
        EXPECT_TRUE(Until([&] { return f.Player->Relay.InRoom() || f.JoinFailures.size() > before; }));
        return f.JoinFailures.size() > before ? f.JoinFailures.back() : 0;
    }
    int JoinRandom(Friend& f) {
        std::size_t before = f.RandomFailures.size();
        EXPECT_TRUE(f.Player->Relay.JoinRandomRoom());
        EXPECT_TRUE(Until([&] { return f.Player->Relay.InRoom() || f.RandomFailures.size() > before; }));
        return f.RandomFailures.size() > before ? f.RandomFailures.back() : 0;
    }
    void Leave(Friend& f) {
        ASSERT_TRUE(f.Player->Relay.LeaveRoom());
        ASSERT_TRUE(Until([&] { return f.Player->Relay.State() == ClientState::ConnectedToMaster; }));
    }
    static constexpr int NoSuchGame = static_cast<int>(Wire::ErrorCode::GameDoesNotExist);
    static constexpr int NoRandom = static_cast<int>(Wire::ErrorCode::NoRandomMatchFound);
    static constexpr int TooManyTries = static_cast<int>(Wire::ErrorCode::LimitExceeded);
};

/// The wrong tries allowed here: three a player, five an address (every test player shares one).
class PrivateRoomTriesTest : public PrivateRoomTest {
protected:
    PrivateRoomTriesTest()
        : PrivateRoomTest({"--code-tries-per-player", "3", "--code-tries-per-address", "5"}) {}
};

} // namespace

TEST(RoomCode, TypedCodesAreReadWithoutCaseSpacesOrDashesAndOnlyInTheCodeLetters) {
    struct Case {
        const char* Typed;
        std::optional<std::string> Read;
    };
    const Case cases[] = {
        {"KQZTRB", "KQZTRB"},      {"kqztrb", "KQZTRB"},     {"kqz-trb", "KQZTRB"},
        {" KQZ TRB ", "KQZTRB"},   {"KQZTR", std::nullopt}, // too short
        {"KQZTRBA", std::nullopt},                          // too long
        {"KQZTRI", std::nullopt}, // I, L and O are never in a code: they read like 1 and 0
        {"KQZTRL", std::nullopt},  {"KQZTRO", std::nullopt}, {"KQZTR0", std::nullopt},
        {"KQZTR1", std::nullopt},  {"KQZTRÉ", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wire::NormaliseRoomCode(c.Typed), c.Read) << "typed \"" << c.Typed << "\"";
}

TEST_F(PrivateRoomTest, CodesAreSixLettersWithoutLookAlikesAndNoTwoAlike) {
    Friend& ada = Connected("Ada");
    std::set<std::string> codes;
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        std::string code = Create(ada);
        ASSERT_EQ(code.size(), 6u) << code;
        for (char c : code)
            EXPECT_NE(std::string("ABCDEFGHJKMNPQRSTUVWXYZ").find(c), std::string::npos) << code;
        codes.insert(code);
        const RoomInfo* room = ada.Player->Relay.CurrentRoom();
        ASSERT_TRUE(room);
        EXPECT_TRUE(room->IsPrivate);
        EXPECT_NE(room->Name, "asked-for-name") << "the relay names a private room itself";
        names.insert(room->Name);
        Leave(ada);
    }
    EXPECT_EQ(codes.size(), 40u) << "every room got a code of its own";
    EXPECT_EQ(names.size(), 40u);
}

TEST_F(PrivateRoomTest, APrivateRoomTakesOnlyTheFriendWithItsCode) {
    Friend& ada = Connected("Ada");
    Friend& bob = Connected("Bob");
    Friend& cid = Connected("Cid");
    std::string code = Create(ada);
    std::string name = ada.Player->Relay.CurrentRoom()->Name;
    // Even made visible by its own player, a private room is never given to a random join.
    ASSERT_TRUE(ada.Player->Relay.SetRoomVisible(true));
    EXPECT_EQ(JoinRandom(cid), NoRandom);
    ASSERT_TRUE(cid.Player->Relay.JoinRoom(name));
    ASSERT_TRUE(Until([&] { return !cid.JoinFailures.empty(); }));
    EXPECT_EQ(cid.JoinFailures.back(), NoSuchGame) << "a private room cannot be joined by its name";
    std::string wrong = code;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    EXPECT_EQ(JoinByCode(cid, wrong), NoSuchGame);

    // The friend types it in lower case with a dash.
    std::string typed = code.substr(0, 3) + "-" + code.substr(3);
    for (char& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(JoinByCode(bob, typed), 0);
    ASSERT_TRUE(bob.Player->Relay.CurrentRoom());
    EXPECT_EQ(bob.Player->Relay.CurrentRoom()->Name, name);
    EXPECT_TRUE(Until([&] { return ada.Player->Relay.CurrentRoom()->PlayerCount() == 2; }));

    // The room waits no more: its code leads nowhere, and the room still takes no random search.
    EXPECT_EQ(JoinByCode(cid, code), NoSuchGame);
    Leave(bob);
    EXPECT_EQ(JoinRandom(cid), NoRandom);
    EXPECT_EQ(JoinByCode(cid, code), NoSuchGame);
    // Having left on purpose, Bob keeps no seat: the room's name does not let him back in.
    ASSERT_TRUE(bob.Player->Relay.JoinRoom(name));
    ASSERT_TRUE(Until([&] { return !bob.JoinFailures.empty() || bob.Player->Relay.InRoom(); }));
    EXPECT_FALSE(bob.Player->Relay.InRoom());
}

TEST_F(PrivateRoomTest, ACancelledWaitTakesTheCodeOutOfUse) {
    Friend& ada = Connected("Ada");
    Friend& bob = Connected("Bob");
    // Even a room asked to outlive its players for a minute.
    Wire::RoomOptions lingering = PrivateRoom();
    lingering.EmptyRoomTtlMs = 60000;
    ASSERT_TRUE(ada.Player->Relay.CreateRoom("", lingering));
    ASSERT_TRUE(Until([&] { return ada.Player->Relay.InRoom(); }));
    std::string code = ada.Player->Relay.CurrentRoom()->Code;
    Leave(ada);
    EXPECT_EQ(JoinByCode(bob, code), NoSuchGame);
    EXPECT_FALSE(bob.Player->Relay.InRoom());
}

TEST_F(PrivateRoomTest, ARematchRoomTakesItsNamedPlayerByNameAndNobodyElse) {
    Friend& ada = Connected("Ada");
    Friend& bob = Connected("Bob");
    Friend& cid = Connected("Cid");
    Wire::RoomOptions rematch = PrivateRoom();
    rematch.ExpectedUsers = {bob.Player->PlayerId};
    ASSERT_TRUE(ada.Player->Relay.CreateRoom("rematch-of-ada-and-bob", rematch));
    ASSERT_TRUE(Until([&] { return ada.Player->Relay.InRoom(); }));
    EXPECT_EQ(ada.Player->Relay.CurrentRoom()->Name, "rematch-of-ada-and-bob");
    EXPECT_EQ(ada.Player->Relay.CurrentRoom()->Code, "") << "a rematch needs no code";
    EXPECT_EQ(JoinRandom(cid), NoRandom);
    ASSERT_TRUE(cid.Player->Relay.JoinRoom("rematch-of-ada-and-bob"));
    ASSERT_TRUE(Until([&] { return !cid.JoinFailures.empty(); }));
    EXPECT_EQ(cid.JoinFailures.back(), NoSuchGame);
    ASSERT_TRUE(bob.Player->Relay.JoinRoom("rematch-of-ada-and-bob"));
    ASSERT_TRUE(Until([&] { return bob.Player->Relay.InRoom() || !bob.JoinFailures.empty(); }));
    EXPECT_TRUE(bob.Player->Relay.InRoom());
}

TEST_F(PrivateRoomTriesTest, WrongCodesRunOutPerPlayerAndPerAddress) {
    Friend& ada = Connected("Ada");
    Friend& bob = Connected("Bob");
    Friend& cid = Connected("Cid");
    std::string code = Create(ada);
    std::string wrong = code == "AAAAAA" ? "BBBBBB" : "AAAAAA";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(JoinByCode(bob, wrong), NoSuchGame) << "try " << i;
    EXPECT_EQ(JoinByCode(bob, code), TooManyTries) << "past its tries, even the right code is refused";
    // Cid has tries of his own, but his two wrong ones use up the address's five.
    EXPECT_EQ(JoinByCode(cid, "not a code"), NoSuchGame);
    EXPECT_EQ(JoinByCode(cid, wrong), NoSuchGame);
    EXPECT_EQ(JoinByCode(cid, code), TooManyTries);
    EXPECT_EQ(ada.Player->Relay.CurrentRoom()->PlayerCount(), 1);
}

namespace {

/// Redis, one identity and backend process and two relays in one directory.
class PrivateRoomClusterTest : public PrivateRoomTest {
protected:
    RedisProcess redis;
    std::vector<std::string> Cluster(std::vector<std::string> args) const {
        args.insert(args.end(), {"--directory", redis.Url(), "--secrets", TestSecretsFile()});
        return args;
    }
    ServerProcess relayA{Cluster({"--role", "relay", "--code-tries-per-address", "4"})};
    ServerProcess relayB{Cluster({"--role", "relay", "--code-tries-per-address", "4"})};
    ServerProcess front{Cluster({"--role", "identity,backend", "--store", TestPostgres().NewDatabase()})};

    Friend& On(const std::string& name, const ServerProcess& relay) {
        auto f = std::make_unique<Friend>();
        f->Player = std::make_unique<OnlinePlayer>(front.Settings());
        f->Player->SignUp(name);
        f->Player->RelayAddress = "127.0.0.1:" + std::to_string(relay.RelayPort());
        Friend* raw = f.get();
        f->Player->Relay.Callbacks.OnJoinRoomFailed = [raw](int code, const std::string&) {
            raw->JoinFailures.push_back(code);
        };
        EXPECT_TRUE(f->Player->ConnectRelay()) << name;
        friends.push_back(std::move(f));
        return *friends.back();
    }
};

} // namespace

TEST_F(PrivateRoomClusterTest, ACodeFindsItsRoomOnAnotherRelayAndWrongTriesCountAcrossRelays) {
    Friend& ada = On("Ada", relayA);
    Friend& bob = On("Bob", relayB);
    std::string code = Create(ada);
    EXPECT_EQ(JoinByCode(bob, code), 0);
    EXPECT_EQ(bob.Player->Relay.Settings().Port, relayA.RelayPort()) << "it moved to the room's relay";
    ASSERT_TRUE(bob.Player->Relay.CurrentRoom());
    EXPECT_EQ(bob.Player->Relay.CurrentRoom()->Name, ada.Player->Relay.CurrentRoom()->Name);

    // Three wrong codes on relay A, one on relay B: the address's four are used up on both.
    Friend& cid = On("Cid", relayA);
    Friend& dan = On("Dan", relayB);
    Friend& eve = On("Eve", relayB);
    std::string wrong = "AAAAAA";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(JoinByCode(cid, wrong), NoSuchGame);
    EXPECT_EQ(JoinByCode(dan, wrong), NoSuchGame);
    std::string evesCode = Create(eve);
    ASSERT_NE(evesCode, wrong);
    EXPECT_EQ(JoinByCode(dan, evesCode), TooManyTries);
}

} // namespace ZoltTest

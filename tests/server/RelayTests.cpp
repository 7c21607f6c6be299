/*
 * Runs a real server process and drives several relay clients against it from the test's own
 * thread. Nothing moves unless a client is serviced, so a test sends, services the clients until a
 * condition holds or a deadline passes, and then compares what the callbacks recorded. The first
 * fixture starts a server per test and services its players together through `Until`, `ServiceFor`
 * and `Sync`; tests that need other server options start their own process and service their
 * clients through `Pump`. A bare ENet client sends what the real client would not. The last
 * fixture keeps the data folder while the server is replaced, to compare rooms before and after a
 * restart.
 */
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

#include "net/wire/Bytes.h"
#include "net/wire/Control.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace ZoltTest {

using namespace Zolt::Online;
using Json = nlohmann::json;
namespace Wire = Zolt::Wire;

namespace {

/// What one relay client has heard, in order.
struct Heard {
    // One player can appear twice in `Left`: first with `IsInactive` set when the link drops and
    // the seat is kept, then without it when the seat ends.
    std::vector<Player> Entered, Left;
    std::vector<int> Masters;
    // Grows only: `Sync` remembers its size and looks at what comes after, so a test must not
    // clear it while waiting.
    std::vector<Json> PropertyChanges;
    struct Ev {
        int Code;
        Json Content;
        int Sender;
    };
    std::vector<Ev> Events;
    struct Call {
        int View;
        std::string Method;
        Json Args;
        int Sender;
    };
    std::vector<Call> Calls;
    std::vector<std::pair<int, int>> OwnershipRequests; // view, requester
    // View, new owner, previous owner; a previous owner of 0 means that nobody owned the view.
    std::vector<std::tuple<int, int, int>> OwnershipChanges;
    std::vector<StateMessage> States;
    std::vector<std::pair<int, std::string>> JoinFailures, RandomFailures, CreateFailures;
    // Operation and error code; the message text is not kept.
    std::vector<std::tuple<Wire::Op, int>> OpFailures;
    std::vector<DisconnectCause> Disconnects;
    int Joined = 0, Created = 0, LeftRoom = 0;

    // Replaces the handlers of `c` with ones that capture `this`, so a `Heard` must stay at its
    // address for as long as the client is serviced. The fixture holds it by pointer for that
    // reason.
    void Listen(RelayClient& c) {
        auto& cb = c.Callbacks;
        cb.OnPlayerEntered = [this](const Player& p) { Entered.push_back(p); };
        cb.OnPlayerLeft = [this](const Player& p) { Left.push_back(p); };
        cb.OnMasterClientSwitched = [this](const Player& p) { Masters.push_back(p.ActorNumber); };
        cb.OnRoomPropertiesChanged = [this](const Json& j) { PropertyChanges.push_back(j); };
        cb.OnEvent = [this](std::uint8_t code, const Json& content, int sender) {
            Events.push_back({code, content, sender});
        };
        cb.OnRemoteCall = [this](std::int32_t v, const std::string& m, const Json& a, int s) {
            Calls.push_back({v, m, a, s});
        };
        cb.OnOwnershipRequest = [this](std::int32_t v, int r) { OwnershipRequests.emplace_back(v, r); };
        cb.OnOwnershipChanged = [this](std::int32_t v, int n, int o) {
            OwnershipChanges.emplace_back(v, n, o);
        };
        cb.OnState = [this](const StateMessage& s) { States.push_back(s); };
        cb.OnJoinRoomFailed = [this](int code, const std::string& m) { JoinFailures.emplace_back(code, m); };
        cb.OnJoinRandomFailed = [this](int code, const std::string& m) {
            RandomFailures.emplace_back(code, m);
        };
        cb.OnCreateRoomFailed = [this](int code, const std::string& m) {
            CreateFailures.emplace_back(code, m);
        };
        cb.OnOperationFailed = [this](Wire::Op op, int code, const std::string&) {
            OpFailures.emplace_back(op, code);
        };
        cb.OnDisconnected = [this](DisconnectCause cause) { Disconnects.push_back(cause); };
        cb.OnJoinedRoom = [this] { ++Joined; };
        cb.OnCreatedRoom = [this] { ++Created; };
        cb.OnLeftRoom = [this] { ++LeftRoom; };
    }
};

/// The room options the game's matchmaking uses, with the given player time-to-live.
Wire::RoomOptions TwoPlayerRoom(std::int64_t playerTtlMs = 0) {
    Wire::RoomOptions o;
    o.MaxPlayers = 2;
    o.PublishUserId = true;
    o.IsVisible = true;
    o.IsOpen = true;
    // With 0 the room asks for no seat life of its own; how long a dropped player's seat lasts is
    // then up to the relay's `--seat-ttl-ms`.
    o.PlayerTtlMs = playerTtlMs;
    o.EmptyRoomTtlMs = 0;
    return o;
}

class RelayTest : public ::testing::Test {
protected:
    /// Seats of dropped players live 1.5 s here.
    ServerProcess server{{"--auth-timeout", "0.3", "--seat-ttl-ms", "1500"}};
    // Held by pointer so that the references `Connected` returns survive the vector's growth: a
    // third player may join a test that still uses `a` and `b`. Being declared after `server`, the
    // players are destroyed before it.
    std::vector<std::unique_ptr<OnlinePlayer>> players;
    // Runs parallel to `players`: entry i belongs to player i, so the two may only grow together.
    std::vector<std::unique_ptr<Heard>> heard;

    /// A signed-in player connected to the relay, with what it hears recorded in `heard[i]`.
    OnlinePlayer& Connected(const std::string& name) {
        players.push_back(std::make_unique<OnlinePlayer>(server.Settings()));
        heard.push_back(std::make_unique<Heard>());
        OnlinePlayer& p = *players.back();
        p.SignUp(name);
        // Listening starts before the connection is made, so that nothing heard during connecting
        // is missed.
        heard.back()->Listen(p.Relay);
        // An EXPECT, because gtest's ASSERT macros need a function that returns void. A test goes
        // on after a failure here.
        EXPECT_TRUE(p.ConnectRelay()) << name << " was not accepted";
        return p;
    }
    // Finds the record by the player's address, so `p` must be the object `Connected` returned.
    Heard& HeardBy(const OnlinePlayer& p) {
        for (std::size_t i = 0; i < players.size(); ++i)
            if (players[i].get() == &p) return *heard[i];
        // Reached for a player the fixture did not create; gtest reports the exception as a
        // failure of the test.
        throw std::logic_error("unknown player");
    }
    Pump All() {
        Pump pump;
        return pump;
    }
    // Services all players until `done` holds, for at most about 5 s. The condition is tested
    // before the first round, so one that already holds returns without servicing: to wait for
    // something new, compare with a count that has not been reached yet. It is also tested again
    // after the last round, before the deadline is looked at.
    bool Until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            bool first = true;
            for (auto& p : players) {
                // Only the first player gets a wait; the rest are polled with 0, so a round does
                // not grow longer with the number of players.
                p->Relay.Service(first ? 2 : 0);
                first = false;
            }
        }
        return true;
    }
    // Services for the whole span whatever arrives. Tests use it to show that something does not
    // come, which no condition could tell them, or to let late messages in.
    void ServiceFor(std::chrono::milliseconds span) {
        auto deadline = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < deadline)
            for (auto& p : players)
                p->Relay.Service(1);
    }
    /// Waits until the relay has handled everything `p` sent so far: a property set travels behind
    /// it on the same ordered channel and comes back to `p`.
    void Sync(OnlinePlayer& p) {
        Heard& h = HeardBy(p);
        // A new key for each call, "sync1", "sync2" and so on, so that the echo of an earlier call
        // cannot end this wait. The keys stay in the room's properties, so exact counts of
        // properties have to be checked before the first `Sync`.
        std::string key = "sync" + std::to_string(++_syncs);
        std::size_t before = h.PropertyChanges.size();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(p.Relay.SetRoomProperties({{key, true}}));
        ASSERT_TRUE(Until([&] {
            for (std::size_t i = before; i < h.PropertyChanges.size(); ++i)
                if (h.PropertyChanges[i].contains(key)) return true;
            return false;
        }));
    }
    int _syncs = 0;

    /// `a` creates a room by name, `b` joins it at random.
    std::string Meet(OnlinePlayer& a, OnlinePlayer& b, std::int64_t playerTtlMs = 0) {
        // Named after the player's id, so rooms of different creators do not collide.
        std::string name = "room-" + a.PlayerId;
        EXPECT_TRUE(a.Relay.CreateRoom(name, TwoPlayerRoom(playerTtlMs)));
        EXPECT_TRUE(Until([&] { return a.Relay.InRoom(); }));
        // A random join takes whatever room fits, so no other open room with a free place may
        // exist when this is called.
        EXPECT_TRUE(b.Relay.JoinRandomRoom());
        // Waits for both sides: `b` is in the room and `a` has heard of it. On return `a`
        // therefore has the entry of `b` in its `Entered` list, and tests may count on from there.
        EXPECT_TRUE(Until([&] { return b.Relay.InRoom() && a.Relay.CurrentRoom()->PlayerCount() == 2; }));
        return name;
    }
};

/// A bare ENet connection that sends what a test gives it.
class RawClient {
public:
    // Only starts the connection; the handshake goes on while `Service` runs. The host has no
    // address of its own and room for one peer, as it accepts nobody.
    explicit RawClient(std::uint16_t port) {
        _host = enet_host_create(nullptr, 1, Wire::ChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        _peer = enet_host_connect(_host, &address, Wire::ChannelCount, 0);
    }
    ~RawClient() {
        // A reset drops the peer locally without telling the relay. After a disconnect event ENet
        // has already reset the peer, so it is left alone then.
        if (_peer && !_closed) enet_peer_reset(_peer);
        enet_host_destroy(_host);
    }
    /// Services until connected or closed (bounded); answers whether connected.
    bool WaitConnected() {
        // A close ends the wait too, so a refusal is noticed at once and not after the full 5 s.
        return Service([&] { return _connected || _closed; }) && _connected;
    }
    bool WaitClosed(std::chrono::seconds limit = std::chrono::seconds(5)) {
        return Service([&] { return _closed; }, limit);
    }
    // ENet copies the bytes into the packet, so the vector may be a temporary. An empty vector
    // makes a packet of length zero, which is one of the malformed messages sent below.
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes, bool reliable = true) {
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(_peer, channel, packet);
        // Sends now; without it the packet would wait until the next `Service`.
        enet_host_flush(_host);
    }
    // The number the relay closed the connection with, to be compared with a
    // `Wire::DisconnectReason`. It stays 0 until the close has been seen.
    std::uint32_t Reason() const { return _reason; }
    bool Closed() const { return _closed; }
    int Received() const { return _received; }
    // Handles at most one event a round and tests `done` after each, so a condition on the number
    // of messages stops at the first one that meets it.
    bool Service(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            ENetEvent e;
            if (enet_host_service(_host, &e, 5) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) _connected = true;
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                    _closed = true;
                    _reason = e.data;
                }
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++_received;
                    // A received packet belongs to the receiver, who has to destroy it. Its
                    // content is not looked at; tests only need to know that an answer came.
                    enet_packet_destroy(e.packet);
                }
            }
        }
        return true;
    }

private:
    ENetHost* _host = nullptr;
    ENetPeer* _peer = nullptr;
    // `_connected` is not cleared by a close, so it says that the connection was made at some
    // time; `Closed()` tells whether it has ended.
    bool _connected = false, _closed = false;
    std::uint32_t _reason = 0;
    int _received = 0;
};

// Builds a state's payload with the wire's own writer, so that received data can be compared with
// it byte for byte.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> out;
    Wire::ByteWriter w(out);
    for (float v : values)
        w.F32(v);
    return out;
}

} // namespace

TEST_F(RelayTest, TwoPlayersMeetByRandomJoinAfterOneCreatedTheRoom) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    auto& ha = HeardBy(a);
    // No room exists yet, so this join has to fail. Waiting for the failure also keeps it apart
    // from the join inside `Meet`.
    ASSERT_TRUE(b.Relay.JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return !HeardBy(b).RandomFailures.empty(); }));
    EXPECT_EQ(HeardBy(b).RandomFailures[0].first, static_cast<int>(Wire::ErrorCode::NoRandomMatchFound));
    EXPECT_TRUE(b.Relay.IsConnectedAndReady()) << "a failed join leaves the client ready for the next try";

    std::string name = Meet(a, b);
    EXPECT_EQ(ha.Created, 1);
    EXPECT_EQ(HeardBy(b).Created, 0);
    const RoomInfo* ra = a.Relay.CurrentRoom();
    const RoomInfo* rb = b.Relay.CurrentRoom();
    // Both pointers are read below, so the test has to stop here if either is null.
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(rb->Name, name);
    EXPECT_EQ(rb->MaxPlayers, 2);
    EXPECT_EQ(ra->MasterClientId, a.Relay.LocalActorNumber());
    EXPECT_EQ(rb->MasterClientId, a.Relay.LocalActorNumber());
    EXPECT_TRUE(a.Relay.IsMasterClient());
    // One entry, for Bob: a player's own arrival is not reported to itself as somebody entering.
    ASSERT_EQ(ha.Entered.size(), 1u);
    EXPECT_EQ(ha.Entered[0].UserId, b.PlayerId) << "the relay's user id of a player is its backend player id";
    EXPECT_EQ(ha.Entered[0].ActorNumber, b.Relay.LocalActorNumber());
    EXPECT_EQ(rb->Players.at(a.Relay.LocalActorNumber()).UserId, a.PlayerId);

    // Full now: a third player finds no room and cannot join it by name either.
    auto& c = Connected("Cid");
    ASSERT_TRUE(c.Relay.JoinRandomRoom());
    // The state changes within the call itself, before the client has been serviced.
    ASSERT_TRUE(c.Relay.State() == ClientState::Joining);
    ASSERT_TRUE(Until([&] { return !HeardBy(c).RandomFailures.empty(); }));
    // The same full room gives two different answers: a random join passes over it and finds no
    // match, while a join by name reaches it and hears `GameFull`.
    ASSERT_TRUE(c.Relay.JoinRoom(name));
    ASSERT_TRUE(Until([&] { return !HeardBy(c).JoinFailures.empty(); }));
    EXPECT_EQ(HeardBy(c).JoinFailures[0].first, static_cast<int>(Wire::ErrorCode::GameFull));
    // The name is taken for as long as the room lives, whether or not the room is full.
    ASSERT_TRUE(c.Relay.CreateRoom(name, TwoPlayerRoom()));
    ASSERT_TRUE(Until([&] { return !HeardBy(c).CreateFailures.empty(); }));
    EXPECT_EQ(HeardBy(c).CreateFailures[0].first, static_cast<int>(Wire::ErrorCode::GameIdAlreadyExists));
}

TEST_F(RelayTest, PropertiesMergeByKeyAndEverybodySeesThem) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    Meet(a, b);
    ASSERT_TRUE(a.Relay.SetRoomProperties({{"Team" + a.PlayerId, "{\"Team\":{}}"}, {"Physics", "4"}}));
    ASSERT_TRUE(b.Relay.SetRoomProperties({{"Team" + b.PlayerId, "{}"}, {"CR", true}}));
    // Four keys in all: one team key from each player, "Physics" from Ada and "CR" from Bob. Two
    // sets that replaced each other would leave two.
    auto both = [&](const RelayClient& c) {
        const Json& p = c.CurrentRoom()->CustomProperties;
        return p.size() == 4 && p.contains("CR") && p.contains("Physics");
    };
    ASSERT_TRUE(Until([&] { return both(a.Relay) && both(b.Relay); }));
    EXPECT_EQ(a.Relay.CurrentRoom()->CustomProperties, b.Relay.CurrentRoom()->CustomProperties);

    // Read-modify-write every frame: each add builds on the last one, so nothing is lost.
    auto add = [&](double delta) {
        // Reads the client's own copy, which `SetRoomProperties` has to change at once. The two
        // calls below have no servicing between them: 0 becomes 0.5, then 0.5 becomes 1.0. If the
        // copy waited for the relay, both would write 0.5.
        const Json& p = a.Relay.CurrentRoom()->CustomProperties;
        double now = p.contains("TT") ? p["TT"].get<double>() : 0.0;
        a.Relay.SetRoomProperties({{"TT", now + delta}});
    };
    add(0.5);
    add(0.5);
    ASSERT_TRUE(Until([&] {
        const Json& p = b.Relay.CurrentRoom()->CustomProperties;
        return p.contains("TT") && p["TT"].get<double>() == 1.0;
    }));
    // Time for the echoes of both sets to come back to Ada. The echo of 0.5 arrives when her copy
    // already says 1.0.
    ServiceFor(std::chrono::milliseconds(50));
    EXPECT_EQ(a.Relay.CurrentRoom()->CustomProperties["TT"].get<double>(), 1.0)
        << "an old echo must not undo a newer value";

    // A null value removes the key, so it is gone and not present as null.
    ASSERT_TRUE(b.Relay.SetRoomProperties({{"CR", nullptr}}));
    ASSERT_TRUE(Until([&] { return !a.Relay.CurrentRoom()->CustomProperties.contains("CR"); }));

    // More than a room may hold (32 KiB): the set that would pass the cap is refused, and the
    // ones before it stand.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(a.Relay.SetRoomProperties({{"Big" + std::to_string(i), std::string(7000, 'x')}}));
    // Four values of 7000 characters make 28000 and fit with the small properties; a fifth would
    // make 35000, above the 32768 that 32 KiB stands for. So the set of "Big4" is the one refused.
    ASSERT_TRUE(Until([&] { return !HeardBy(a).OpFailures.empty(); }));
    EXPECT_EQ(HeardBy(a).OpFailures[0],
              std::make_tuple(Wire::Op::SetProperties, static_cast<int>(Wire::ErrorCode::LimitExceeded)));
    // Ada's failure shows that the relay has handled her five sets. What it sent Bob for them
    // comes ahead of his own echo, so his copy is up to date after this.
    Sync(b);
    EXPECT_TRUE(b.Relay.CurrentRoom()->CustomProperties.contains("Big3"));
    EXPECT_FALSE(b.Relay.CurrentRoom()->CustomProperties.contains("Big4"));
}

TEST_F(RelayTest, CachedEventsAreReplayedToLaterPlayersUntilRemoved) {
    auto& a = Connected("Ada");
    // The options are changed in a lambda called on the spot. Three players share this room, more
    // than the usual two places allow.
    ASSERT_TRUE(a.Relay.CreateRoom("cache", [] {
        auto o = TwoPlayerRoom();
        o.MaxPlayers = 4;
        return o;
    }()));
    ASSERT_TRUE(Until([&] { return a.Relay.InRoom(); }));
    ASSERT_TRUE(a.Relay.RaiseEvent(10, {{"PlayerId", "P1"}}, Wire::EventCaching::AddToRoomCache));
    ASSERT_TRUE(a.Relay.RaiseEvent(11, nullptr, Wire::EventCaching::AddToRoomCache));
    ASSERT_TRUE(a.Relay.RaiseEvent(12, nullptr, Wire::EventCaching::DoNotCache));
    ASSERT_TRUE(a.Relay.RaiseEvent(10, {{"PlayerId", "P2"}}, Wire::EventCaching::AddToRoomCache));
    // The relay must have taken in all four events before Bob joins, or he might hear the late
    // ones live and the test would not show a replay.
    Sync(a);

    auto& b = Connected("Bob");
    ASSERT_TRUE(b.Relay.JoinRoom("cache"));
    auto& hb = HeardBy(b);
    ASSERT_TRUE(Until([&] { return hb.Events.size() >= 3; }));
    // Three events are enough to end the wait above; this leaves time for a fourth to show up if
    // the uncached one were replayed too.
    ServiceFor(std::chrono::milliseconds(20));
    ASSERT_EQ(hb.Events.size(), 3u) << "the uncached event is not replayed";
    EXPECT_EQ(hb.Events[0].Code, 10);
    EXPECT_EQ(hb.Events[0].Content, (Json{{"PlayerId", "P1"}}));
    EXPECT_EQ(hb.Events[1].Code, 11);
    EXPECT_TRUE(hb.Events[1].Content.is_null());
    EXPECT_EQ(hb.Events[2].Content, (Json{{"PlayerId", "P2"}}));
    // A replayed event keeps the actor who raised it as its sender.
    EXPECT_EQ(hb.Events[0].Sender, a.Relay.LocalActorNumber());
    EXPECT_TRUE(HeardBy(a).Events.empty()) << "events go to the others";

    // The receiver's client says what it had: those leave the cache, and later players no longer
    // get them; a removal by content (an older client's) reaches nobody.
    ASSERT_TRUE(b.Relay.RaiseEvent(10, {{"PlayerId", "P1"}}, Wire::EventCaching::RemoveFromRoomCache));
    Sync(b);
    ASSERT_TRUE(a.Relay.RaiseEvent(10, {{"PlayerId", "P3"}}, Wire::EventCaching::AddToRoomCache));
    // The fourth event is the new one, P3. The attempted removal of P1 adds nothing to any list.
    ASSERT_TRUE(Until([&] { return hb.Events.size() == 4; }));
    // `Sync` services Bob as well while it waits for Ada's echo, which lets his client report P3
    // as heard before Cid joins.
    Sync(a);
    auto& c = Connected("Cid");
    ASSERT_TRUE(c.Relay.JoinRoom("cache"));
    auto& hc = HeardBy(c);
    ASSERT_TRUE(Until([&] { return c.Relay.InRoom(); }));
    // Being in the room does not show that a replay has ended, so an empty list means something
    // only after a while.
    ServiceFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(hc.Events.empty()) << "Bob had every cached event";
    EXPECT_TRUE(HeardBy(a).Events.empty());

    // Delivered to the others at once as well.
    ASSERT_TRUE(c.Relay.RaiseEvent(12, nullptr));
    // Five for Bob: three replayed, then P3, then this one. Ada hears her first, as the earlier
    // ones were her own or the removal.
    ASSERT_TRUE(Until([&] { return HeardBy(a).Events.size() == 1 && hb.Events.size() == 5; }));
    EXPECT_EQ(HeardBy(a).Events[0].Code, 12);
}

TEST_F(RelayTest, RemoteCallsAndOwnershipTransfer) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    Meet(a, b);
    auto& ha = HeardBy(a);
    auto& hb = HeardBy(b);
    // The argument is a string that happens to hold JSON. It has to arrive as that same text, not
    // parsed into an object.
    std::string move = R"({"PlayerIndex":3,"Force":{"x":1.5,"y":-2.0,"z":0.0}})";
    ASSERT_TRUE(a.Relay.RemoteCall(100, "OnMove", Json::array({move})));
    ASSERT_TRUE(a.Relay.RemoteCall(100, "OnStartMatch", Json::array({1234.5})));
    ASSERT_TRUE(Until([&] { return hb.Calls.size() == 2; }));
    EXPECT_EQ(hb.Calls[0].View, 100);
    EXPECT_EQ(hb.Calls[0].Method, "OnMove");
    EXPECT_EQ(hb.Calls[0].Args, Json::array({move}));
    EXPECT_EQ(hb.Calls[1].Args[0].get<double>(), 1234.5);
    // A remote call goes to the others; the caller's own client does not report it.
    EXPECT_TRUE(ha.Calls.empty());

    // Nobody owns view 7: the master client (a) controls it; b asks, a hands it over.
    EXPECT_TRUE(a.Relay.IsMine(7));
    EXPECT_FALSE(b.Relay.IsMine(7));
    // True says only that the request went out. The refusal comes from the relay later and is
    // heard as a failed operation.
    ASSERT_TRUE(b.Relay.TransferOwnership(7, b.Relay.LocalActorNumber()));
    ASSERT_TRUE(Until([&] { return !hb.OpFailures.empty(); }));
    EXPECT_EQ(std::get<1>(hb.OpFailures[0]), static_cast<int>(Wire::ErrorCode::NotAllowed))
        << "only the owner hands on";

    ASSERT_TRUE(b.Relay.RequestOwnership(7));
    ASSERT_TRUE(Until([&] { return !ha.OwnershipRequests.empty(); }));
    EXPECT_EQ(ha.OwnershipRequests[0], std::make_pair(7, b.Relay.LocalActorNumber()));
    // Hands the view to the actor named in the request, as a game's handler would. The request
    // alone changes no owner.
    ASSERT_TRUE(a.Relay.TransferOwnership(7, ha.OwnershipRequests[0].second));
    ASSERT_TRUE(Until([&] { return ha.OwnershipChanges.size() == 1 && hb.OwnershipChanges.size() == 1; }));
    // The previous owner is 0 and not Ada's number: as master client she controlled the view
    // without owning it.
    EXPECT_EQ(hb.OwnershipChanges[0], std::make_tuple(7, b.Relay.LocalActorNumber(), 0));
    EXPECT_TRUE(b.Relay.IsMine(7));
    EXPECT_FALSE(a.Relay.IsMine(7));
    EXPECT_EQ(a.Relay.OwnerOf(7), b.Relay.LocalActorNumber());

    // Only the owner's states travel.
    ASSERT_TRUE(a.Relay.SendState(7, Floats({1, 2, 3})));
    ASSERT_TRUE(b.Relay.SendState(7, Floats({4, 5, 6})));
    ASSERT_TRUE(Until([&] { return !ha.States.empty(); }));
    ServiceFor(std::chrono::milliseconds(20));
    // Empty for two reasons: Ada's state was stopped, and Bob's own is not sent back to him.
    EXPECT_TRUE(hb.States.empty());
    ASSERT_EQ(ha.States.size(), 1u);
    EXPECT_EQ(ha.States[0].Data, Floats({4, 5, 6}));
    EXPECT_EQ(ha.States[0].Sender, b.Relay.LocalActorNumber());
}

TEST_F(RelayTest, AClientConnectedAgainReadsTheSharedClockOnBeforeItsFirstNewMeasure) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    // `ServerTime` reads 0 until the first measure, so a value above 0 means that the clock is
    // synchronised.
    ASSERT_TRUE(Until([&] { return a.Relay.ServerTime() > 0 && b.Relay.ServerTime() > 0; }));
    ServiceFor(std::chrono::milliseconds(30));
    a.Relay.Disconnect();
    ASSERT_TRUE(Until([&] { return a.Relay.State() == Zolt::Online::ClientState::Disconnected; }));
    // `Connect` only starts the connection, and the clock is read right after it with no servicing
    // between. `ConnectRelay` would not do here, as it waits until the relay has accepted the
    // client.
    ASSERT_TRUE(a.Relay.Connect(a.RelaySettings()));
    // No answer of the new connection yet: the clock reads on as before, never 0 (a match shown
    // at 0, or ended, on the way back into its room).
    EXPECT_NEAR(a.Relay.ServerTime(), b.Relay.ServerTime(), 0.01);
    ASSERT_TRUE(Until([&] { return a.Relay.IsConnectedAndReady(); }));
    EXPECT_NEAR(a.Relay.ServerTime(), b.Relay.ServerTime(), 0.01);
}

TEST_F(RelayTest, StateStreamsArriveInOrderWithTheirSendingTimesAndTheClockAgrees) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    Meet(a, b);
    // The clock is synchronised from a few quick pings after connecting.
    ASSERT_TRUE(Until([&] { return a.Relay.ServerTime() > 0 && b.Relay.ServerTime() > 0; }));
    ServiceFor(std::chrono::milliseconds(30));
    // Read one right after the other, so that the difference shows the clocks' disagreement and
    // not the time between two readings.
    double ta = a.Relay.ServerTime();
    double tb = b.Relay.ServerTime();
    EXPECT_LT(std::abs(ta - tb), 0.005) << ta << " vs " << tb;
    EXPECT_GT(ta, 1.0) << "a synchronised clock never reads as unsynchronised";
    EXPECT_GT(a.Relay.RoundTripTime(), 0);

    auto& hb = HeardBy(b);
    std::vector<double> stamps;
    // Twenty frames of eleven pieces each: every piece's view streams position and rotation.
    for (int frame = 0; frame < 20; ++frame) {
        // Pieces 0 to 10 use views 200 to 210; the payload repeats the frame and the piece, so
        // that the checks below can tell where a state came from.
        for (int piece = 0; piece < 11; ++piece)
            ASSERT_TRUE(a.Relay.SendState(200 + piece, Floats({float(frame), float(piece), 0, 0, 0, 0, 1})));
        // Taken after the frame's eleven sends, which makes it an upper bound for their
        // timestamps.
        stamps.push_back(a.Relay.ServerTime());
        a.Relay.Service(1);
        b.Relay.Service(0);
    }
    // Frame 19 of piece 10 is the last state sent, so its arrival marks the end of the stream.
    ASSERT_TRUE(Until([&] {
        return !hb.States.empty() && hb.States.back().Data == Floats({19, 10, 0, 0, 0, 0, 1});
    }));
    // Holds pointers into `hb.States`. The clients must not be serviced from here on: a new state
    // could make the vector move and leave the pointers dangling.
    std::map<int, std::vector<const StateMessage*>> byView;
    for (const auto& s : hb.States)
        byView[s.ViewId].push_back(&s);
    ASSERT_EQ(byView.size(), 11u);
    for (auto& [view, states] : byView) {
        SCOPED_TRACE(view);
        // States are sent without a promise of delivery, so 15 of the 20 frames are enough.
        EXPECT_GE(states.size(), 15u) << "loopback loses next to nothing";
        for (std::size_t i = 1; i < states.size(); ++i) {
            // Sequence numbers must rise strictly, though gaps are fine where a state was lost.
            // Timestamps may be equal, as two states can be queued within one step of the clock.
            EXPECT_GT(states[i]->Sequence, states[i - 1]->Sequence);
            EXPECT_GE(states[i]->Timestamp, states[i - 1]->Timestamp);
        }
        for (const StateMessage* s : states) {
            // Reads in the order in which the payload was written: the frame first, then the
            // piece.
            Wire::ByteReader r(s->Data);
            int frame = static_cast<int>(r.F32());
            EXPECT_EQ(static_cast<int>(r.F32()), view - 200);
            // Stamped on the shared clock when queued, just before the frame's stamp was taken.
            EXPECT_LE(s->Timestamp, stamps[frame]);
            // Allows 50 ms for queuing a frame: with a frame stamp of 3.200, a state must be
            // stamped after 3.150 and no later than 3.200.
            EXPECT_GT(s->Timestamp, stamps[frame] - 0.05);
        }
    }
}

TEST_F(RelayTest, TheMasterClientIsHandedOnAndTheLastPlayerClosesTheRoom) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    std::string name = Meet(a, b);
    auto& hb = HeardBy(b);
    ASSERT_TRUE(a.Relay.LeaveRoom());
    ASSERT_TRUE(Until([&] { return !hb.Masters.empty() && !hb.Left.empty() && HeardBy(a).LeftRoom == 1; }));
    EXPECT_EQ(hb.Masters[0], b.Relay.LocalActorNumber());
    EXPECT_TRUE(b.Relay.IsMasterClient());
    // Leaving on purpose gives the seat up, so Bob hears of a player who is gone and not of an
    // inactive one.
    EXPECT_FALSE(hb.Left[0].IsInactive);
    EXPECT_EQ(b.Relay.CurrentRoom()->PlayerCount(), 1);
    EXPECT_TRUE(a.Relay.IsConnectedAndReady());
    EXPECT_FALSE(a.Relay.InRoom());

    // The last player closes and hides the room before leaving: nobody finds it any more.
    ASSERT_TRUE(b.Relay.SetRoomOpen(false));
    ASSERT_TRUE(b.Relay.SetRoomVisible(false));
    ASSERT_TRUE(b.Relay.SetExpectedUsers({}));
    // Ada and Bob have separate connections with no order between them. The relay must have closed
    // the room before Ada's join reaches it, or she would get in.
    Sync(b);
    ASSERT_TRUE(a.Relay.JoinRoom(name));
    ASSERT_TRUE(Until([&] { return !HeardBy(a).JoinFailures.empty(); }));
    EXPECT_EQ(HeardBy(a).JoinFailures[0].first, static_cast<int>(Wire::ErrorCode::GameClosed));
    // While Bob is inside, the room exists but is closed; once he has left it is gone. The two
    // joins therefore fail with different codes.
    ASSERT_TRUE(b.Relay.LeaveRoom());
    ASSERT_TRUE(Until([&] { return hb.LeftRoom == 1; }));
    ASSERT_TRUE(a.Relay.JoinRoom(name));
    ASSERT_TRUE(Until([&] { return HeardBy(a).JoinFailures.size() == 2; }));
    EXPECT_EQ(HeardBy(a).JoinFailures[1].first, static_cast<int>(Wire::ErrorCode::GameDoesNotExist));
}

TEST_F(RelayTest, ADroppedPlayerRejoinsByNameWithinThePlayerTtl) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    std::string name = Meet(a, b, 60000);
    auto& ha = HeardBy(a);
    // Noted before the drop, to show that the old seat is given back and not a new one next to it.
    int actor = b.Relay.LocalActorNumber();
    ASSERT_TRUE(b.Relay.SetRoomProperties({{"ST", 1000.0}}));
    ASSERT_TRUE(Until([&] { return a.Relay.CurrentRoom()->CustomProperties.contains("ST"); }));
    b.Relay.Disconnect();
    ASSERT_TRUE(Until([&] { return !ha.Left.empty() && b.Relay.State() == ClientState::Disconnected; }));
    EXPECT_TRUE(ha.Left[0].IsInactive) << "the place is kept";
    // `PlayerCount` leaves out the inactive player although the seat is kept.
    EXPECT_EQ(a.Relay.CurrentRoom()->PlayerCount(), 1);
    // Raised while Bob is away, so it can reach him only through the room's cache.
    ASSERT_TRUE(a.Relay.RaiseEvent(10, {{"PlayerId", a.PlayerId}}, Wire::EventCaching::AddToRoomCache));

    ASSERT_TRUE(b.ConnectRelay());
    ASSERT_TRUE(b.Relay.JoinRoom(name));
    // The second entry is Bob's return; the first dates from `Meet`.
    ASSERT_TRUE(Until([&] { return b.Relay.InRoom() && ha.Entered.size() == 2; }));
    EXPECT_EQ(b.Relay.LocalActorNumber(), actor) << "the same actor again";
    EXPECT_EQ(b.Relay.CurrentRoom()->CustomProperties["ST"], 1000.0);
    EXPECT_EQ(a.Relay.CurrentRoom()->PlayerCount(), 2);
    ASSERT_TRUE(Until([&] { return !HeardBy(b).Events.empty(); }));
    EXPECT_EQ(HeardBy(b).Events[0].Content, (Json{{"PlayerId", a.PlayerId}}))
        << "what happened meanwhile is replayed";
}

TEST_F(RelayTest, ASeatIsGivenUpWhenTheSeatTtlRunsOut) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    // The room asks for a shorter life of its own: the relay's seat time-to-live stands.
    Meet(a, b, 150);
    auto& ha = HeardBy(a);
    b.Relay.Disconnect();
    // Waits on the relay's own notices: first the drop, then the end of the seat.
    ASSERT_TRUE(Until([&] { return ha.Left.size() == 1; }));
    EXPECT_TRUE(ha.Left[0].IsInactive);
    // Well past the 150 ms the room asked for and well short of the 1500 ms the relay was started
    // with, so a second notice now would mean that the room's own value was used.
    ServiceFor(std::chrono::milliseconds(500));
    EXPECT_EQ(ha.Left.size(), 1u) << "the seat outlives the room's own 150 ms";
    // About a second of the seat's life is left, which fits in the 5 s that `Until` waits.
    ASSERT_TRUE(Until([&] { return ha.Left.size() == 2; }));
    EXPECT_FALSE(ha.Left[1].IsInactive);
    // Looks at the list itself and not at `PlayerCount`, which leaves out a kept seat and would
    // have read 1 since the drop.
    EXPECT_EQ(a.Relay.CurrentRoom()->Players.size(), 1u);
}

TEST_F(RelayTest, ARoomWhosePlayersBothDroppedKeepsTheirSeatsPropertiesAndCachedEvents) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    // The game's own room options: no life of their own for a dropped player or an empty room.
    std::string name = Meet(a, b);
    // Bob returns first below, so numbers handed out in the order of return would come out
    // swapped.
    const int actorA = a.Relay.LocalActorNumber(), actorB = b.Relay.LocalActorNumber();
    ASSERT_TRUE(a.Relay.SetRoomProperties({{"ST", 1000.0}}));
    ASSERT_TRUE(a.Relay.RaiseEvent(12, {{"Foul", false}}, Wire::EventCaching::AddToRoomCache));
    // The property and the event must have reached the relay before the links end, or there would
    // be nothing to find on return.
    Sync(a);
    a.Relay.Disconnect();
    b.Relay.Disconnect();
    ASSERT_TRUE(Until([&] {
        return a.Relay.State() == ClientState::Disconnected && b.Relay.State() == ClientState::Disconnected;
    }));
    // Both come back, in the other order, to the same seats of the same match.
    for (OnlinePlayer* p : {&b, &a}) {
        // Both have to be back within the 1500 ms that the relay keeps a seat.
        ASSERT_TRUE(p->ConnectRelay());
        ASSERT_TRUE(p->Relay.JoinRoom(name));
        ASSERT_TRUE(Until([&] { return p->Relay.InRoom(); })) << "the room went away with its players";
    }
    EXPECT_EQ(a.Relay.LocalActorNumber(), actorA);
    EXPECT_EQ(b.Relay.LocalActorNumber(), actorB);
    EXPECT_EQ(b.Relay.CurrentRoom()->CustomProperties["ST"], 1000.0);
    ASSERT_TRUE(Until([&] { return !HeardBy(b).Events.empty(); }));
    EXPECT_EQ(HeardBy(b).Events[0].Code, 12);
    ASSERT_TRUE(Until([&] { return a.Relay.CurrentRoom()->PlayerCount() == 2; }));
}

TEST_F(RelayTest, APlayerWhoLeavesOnPurposeKeepsNoSeat) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    // Asks for a long seat life on purpose: had Bob's seat been kept, it would still be there when
    // it is looked for.
    Meet(a, b, 60000);
    auto& ha = HeardBy(a);
    ASSERT_TRUE(b.Relay.LeaveRoom());
    ASSERT_TRUE(Until([&] { return ha.Left.size() == 1; }));
    EXPECT_FALSE(ha.Left[0].IsInactive);
    EXPECT_EQ(a.Relay.CurrentRoom()->Players.size(), 1u);
}

TEST_F(RelayTest, ClientsWithoutAValidTokenAreDropped) {
    auto& a = Connected("Ada");
    struct Case {
        const char* What;
        std::string User, Token;
    };
    for (const Case& c :
         {Case{"someone else's token", "0123456789ABCDEF", a.RealtimeToken},
          Case{"made-up token", a.PlayerId, "9999999999.abcdef"}, Case{"no token", a.PlayerId, ""}}) {
        SCOPED_TRACE(c.What);
        // Not one of the fixture's players, so `Until` would not service it; it gets a `Pump` of
        // its own.
        RelayClient intruder;
        std::optional<DisconnectCause> cause;
        // Set before connecting, so that a refusal cannot come unheard.
        intruder.Callbacks.OnDisconnected = [&](DisconnectCause d) { cause = d; };
        auto settings = a.RelaySettings();
        settings.UserId = c.User;
        settings.Token = c.Token;
        ASSERT_TRUE(intruder.Connect(settings));
        Pump pump({&intruder});
        ASSERT_TRUE(pump.Until([&] { return cause.has_value(); }));
        EXPECT_EQ(*cause, DisconnectCause::AuthenticationFailed);
        EXPECT_FALSE(intruder.IsConnectedAndReady());
    }

    // A bare connection that skips authentication: dropped at its first message.
    RawClient early(server.RelayPort());
    ASSERT_TRUE(early.WaitConnected());
    // The message itself is well formed. It is refused only because no authentication came before
    // it.
    early.Send(Wire::ControlChannel, Wire::Encode(Wire::JoinRandomRoom{}));
    ASSERT_TRUE(early.WaitClosed());
    EXPECT_EQ(early.Reason(), static_cast<std::uint32_t>(Wire::DisconnectReason::NotAuthenticated));

    // One that sends nothing: dropped when the time to authenticate has run out (0.3 s here).
    RawClient silent(server.RelayPort());
    ASSERT_TRUE(silent.WaitConnected());
    // The connection is serviced during the wait, so ENet itself stays alive and the close comes
    // from the relay's own limit.
    ASSERT_TRUE(silent.WaitClosed());
    EXPECT_EQ(silent.Reason(), static_cast<std::uint32_t>(Wire::DisconnectReason::AuthenticationTimeout));

    EXPECT_TRUE(a.Relay.IsConnectedAndReady()) << "the others are not disturbed";
}

TEST_F(RelayTest, MalformedMessagesAreDroppedCountedAndLoggedOncePerClient) {
    auto& a = Connected("Ada");
    auto& b = Connected("Bob");
    Meet(a, b);
    // A bare client that authenticates properly and then misbehaves.
    RawClient raw(server.RelayPort());
    ASSERT_TRUE(raw.WaitConnected());
    raw.Send(Wire::ControlChannel, Wire::Encode(Wire::Authenticate{a.PlayerId, a.RealtimeToken, "raw"}));
    // Waits for the relay's first answer, so that what follows is judged as coming from an
    // authenticated client and not dropped for lack of authentication.
    ASSERT_TRUE(raw.Service([&] { return raw.Received() > 0; }));

    std::vector<std::vector<std::uint8_t>> garbage = {
        {},
        {0xff, 0x00, 0x13},
        Wire::EncodeControl(200, Json::object()),                                         // unknown operation
        Wire::EncodeControl(static_cast<std::uint8_t>(Wire::Op::CreateRoom), {{"n", 5}}), // wrong types
        std::vector<std::uint8_t>(20000, 0x91), // oversized and nested deep
        std::vector<std::uint8_t>(2000, 0x91),  // nested too deep
        Wire::EncodeControl(static_cast<std::uint8_t>(Wire::Op::RaiseEvent),
                            {{"c", 300}, {"cache", 0}, {"to", 0}}),
    };
    for (const auto& bytes : garbage)
        raw.Send(Wire::ControlChannel, bytes);
    // These two go unreliably on the stream and clock channels, so that their readers meet bad
    // input as well as the control channel's.
    raw.Send(Wire::StreamChannel, {1, 200, 1, 2, 3}, false);
    raw.Send(Wire::ClockChannel, {3, 1}, false);
    // Still connected and served: a valid operation after all that is answered.
    raw.Send(Wire::ControlChannel, Wire::Encode(Wire::JoinRoom{"no-such-room"}));
    // Counted after the sends without missing an answer: `Send` only flushes, and messages are
    // counted in `Service` alone.
    int before = raw.Received();
    // Ends on a close too, so that a dropped client fails the next check at once.
    ASSERT_TRUE(raw.Service([&] { return raw.Received() > before || raw.Closed(); }));
    EXPECT_FALSE(raw.Closed());

    // The room of a and b carries on.
    ASSERT_TRUE(a.Relay.RaiseEvent(12, nullptr));
    ASSERT_TRUE(Until([&] { return HeardBy(b).Events.size() == 1; }));

    std::string log = server.Log();
    std::size_t lines = 0;
    for (std::size_t at = log.find("; dropped (later ones"); at != std::string::npos;
         at = log.find("; dropped (later ones", at + 1))
        ++lines;
    // Nine bad messages went out, seven in the list and two on the other channels, but the client
    // gets one line.
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_TRUE(server.Running());
}

TEST(RelayLeaving, AClientThatGoesAwayIsGoneFromItsRoomAtOnce) {
    // The relay would notice a silent client only after a minute; a place is not kept, so that
    // the next player finds it free.
    ServerProcess server({"--peer-timeout-ms", "60000", "--seat-ttl-ms", "0"});
    OnlinePlayer a(server.Settings());
    a.SignUp("Ada");
    ASSERT_TRUE(a.ConnectRelay());
    ASSERT_TRUE(a.Relay.CreateRoom("room", TwoPlayerRoom()));
    ASSERT_TRUE(Pump({&a.Relay}).Until([&] { return a.Relay.InRoom(); }));
    struct Case {
        const char* how;
        bool disconnectFirst; // asked to disconnect, then gone before the relay has heard it
    } cases[] = {{"gone while connected", false}, {"gone while disconnecting", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Held by pointer so that it can be destroyed in the middle of the test. Each round signs
        // up a new name, "Bob1" and then "Bob2".
        auto b = std::make_unique<OnlinePlayer>(server.Settings());
        b->SignUp("Bob" + std::to_string(++n));
        ASSERT_TRUE(b->ConnectRelay());
        ASSERT_TRUE(b->Relay.JoinRoom("room"));
        Pump both({&a.Relay, &b->Relay});
        ASSERT_TRUE(
            both.Until([&] { return b->Relay.InRoom() && a.Relay.CurrentRoom()->PlayerCount() == 2; }));
        // It goes with a message sent and not yet acknowledged.
        ASSERT_TRUE(b->Relay.SetRoomProperties({{"TT", 0.5}}));
        // One round sends the message out, and nothing waits for its acknowledgement.
        b->Relay.Service(0);
        if (c.disconnectFirst) {
            b->Relay.Disconnect();
            b->Relay.Service(0);
        }
        // Destroying the client has to be what tells the relay, since silence alone would be
        // noticed only after 60 s.
        b.reset();
        // The next round depends on this as well: the room has two places, so the second Bob gets
        // in only if the first one's place is free.
        EXPECT_TRUE(Pump({&a.Relay}).Until([&] { return a.Relay.CurrentRoom()->PlayerCount() == 1; }))
            << "the room still holds the client that went away";
    }
}

TEST(RelayLimits, AFloodingClientIsCutToItsRateAndStaysConnected) {
    ServerProcess server({"--relay-rate", "1", "--relay-burst", "20"});
    OnlinePlayer a(server.Settings()), b(server.Settings());
    a.SignUp("Ada");
    b.SignUp("Bob");
    ASSERT_TRUE(a.ConnectRelay());
    ASSERT_TRUE(b.ConnectRelay());
    Pump pump({&a.Relay, &b.Relay});
    ASSERT_TRUE(a.Relay.CreateRoom("flood", TwoPlayerRoom()));
    ASSERT_TRUE(pump.Until([&] { return a.Relay.InRoom(); }));
    ASSERT_TRUE(b.Relay.JoinRoom("flood"));
    ASSERT_TRUE(pump.Until([&] { return b.Relay.InRoom() && a.Relay.CurrentRoom()->PlayerCount() == 2; }));
    int received = 0;
    // Counts only, without looking at content, as the test asks how many of the 100 events get
    // through.
    b.Relay.Callbacks.OnEvent = [&](std::uint8_t, const Json&, int) { ++received; };
    // Authentication, the room and a few pings used part of the burst; a flood of 100 events
    // gets no further than what is left of it.
    for (int i = 0; i < 100; ++i)
        a.Relay.RaiseEvent(1, i);
    ASSERT_TRUE(pump.Until([&] { return received > 0; }));
    // The first event ended the wait; this lets the rest of what passed the limit arrive before
    // counting.
    pump.For(std::chrono::milliseconds(100));
    EXPECT_GT(received, 0);
    // The burst of 20 bounds the count. At 1 message a second, the refill in this short time stays
    // below what connecting and creating the room have used up.
    EXPECT_LE(received, 20);
    EXPECT_TRUE(a.Relay.IsConnectedAndReady());
    EXPECT_NE(server.Log().find("more messages than the rate limit"), std::string::npos);
}

TEST(RelayLimits, AnExpiredRealtimeTokenIsRefused) {
    // With a life of 0 the token from signing up has expired by the time it is presented.
    ServerProcess server({"--realtime-token-ttl", "0"});
    OnlinePlayer p(server.Settings());
    p.SignUp("Late");
    std::optional<DisconnectCause> cause;
    p.Relay.Callbacks.OnDisconnected = [&](DisconnectCause d) { cause = d; };
    EXPECT_FALSE(p.ConnectRelay());
    EXPECT_EQ(cause, DisconnectCause::AuthenticationFailed);
    // The client sees the same cause for a bad token and an expired one; the log tells them apart.
    EXPECT_NE(server.Log().find("expired token"), std::string::npos);
}

TEST(RelayLimits, TheRoomAndClientCapsHold) {
    ServerProcess server({"--max-rooms", "1", "--max-clients", "2"});
    OnlinePlayer a(server.Settings()), b(server.Settings()), c(server.Settings());
    a.SignUp("Ada");
    b.SignUp("Bob");
    c.SignUp("Cid");
    ASSERT_TRUE(a.ConnectRelay());
    ASSERT_TRUE(b.ConnectRelay());
    std::optional<DisconnectCause> cause;
    c.Relay.Callbacks.OnDisconnected = [&](DisconnectCause d) { cause = d; };
    // Ada and Bob hold both places, so the third client is turned away with a reason of its own
    // and not as a failed authentication.
    EXPECT_FALSE(c.ConnectRelay());
    EXPECT_EQ(cause, DisconnectCause::ServerFull);

    std::optional<int> refused;
    b.Relay.Callbacks.OnCreateRoomFailed = [&](int code, const std::string&) { refused = code; };
    ASSERT_TRUE(a.Relay.CreateRoom("one", TwoPlayerRoom()));
    Pump pump({&a.Relay, &b.Relay});
    // Ada's room has to exist before Bob asks, as requests on two connections may reach the relay
    // in either order.
    ASSERT_TRUE(pump.Until([&] { return a.Relay.InRoom(); }));
    // Sending succeeds; the refusal comes later through the callback.
    ASSERT_TRUE(b.Relay.CreateRoom("two", TwoPlayerRoom()));
    ASSERT_TRUE(pump.Until([&] { return refused.has_value(); }));
    EXPECT_EQ(*refused, static_cast<int>(Wire::ErrorCode::TooManyRooms));
}

} // namespace ZoltTest

namespace ZoltTest {

/// Ada and Bob in room "match" of a server that keeps its rooms in `data`.
class RelayRestart : public ::testing::Test {
protected:
    // The order of these members matters. The folder comes first so that it outlives the server
    // using it, the server comes next because the players take their settings from it, and the
    // pump comes last because it points at their relay clients.
    TempFolder data;
    std::unique_ptr<ServerProcess> server =
        std::make_unique<ServerProcess>(std::vector<std::string>{}, data.Path());
    OnlinePlayer a{server->Settings()}, b{server->Settings()};
    // Stays valid through `StartAgain`, which replaces the server but keeps the same two players.
    Pump pump{&a.Relay, &b.Relay};

    // A fatal failure in here makes gtest skip the test's body, so the tests can rely on both
    // players being in the room.
    void SetUp() override {
        a.SignUp("Ada");
        b.SignUp("Bob");
        ASSERT_TRUE(a.ConnectRelay());
        ASSERT_TRUE(b.ConnectRelay());
        ASSERT_TRUE(a.Relay.CreateRoom("match", TwoPlayerRoom()));
        ASSERT_TRUE(pump.Until([&] { return a.Relay.InRoom(); }));
        ASSERT_TRUE(b.Relay.JoinRoom("match"));
        ASSERT_TRUE(
            pump.Until([&] { return b.Relay.InRoom() && a.Relay.CurrentRoom()->PlayerCount() == 2; }));
    }
    /// A new server on the same data; both players see their link end and connect to it.
    void StartAgain() {
        // The new process is made before the old object is destroyed, so a test has to end the old
        // process first; otherwise two servers would hold the same data for a moment.
        server = std::make_unique<ServerProcess>(std::vector<std::string>{}, data.Path());
        for (OnlinePlayer* p : {&a, &b}) {
            p->Relay.Disconnect();
            // The old server is gone and cannot answer the disconnect, so the client may have to
            // wait for its link to time out; hence the longer limit of 15 s.
            ASSERT_TRUE(Pump({&p->Relay})
                            .Until([&] { return p->Relay.State() == ClientState::Disconnected; },
                                   std::chrono::seconds(15)));
            // The settings belong to the old process and are replaced before connecting. The
            // players end up connected but in no room: joining again is left to the test.
            p->Settings = server->Settings();
            ASSERT_TRUE(p->ConnectRelay());
        }
    }
};

TEST_F(RelayRestart, ARelayStartedAgainBringsBackItsRoomsWithTheirSeatsPropertiesCacheAndClock) {
    const int actorA = a.Relay.LocalActorNumber(), actorB = b.Relay.LocalActorNumber();
    int eventsB = 0;
    // Adds 1 for code 12 and 0 for other codes. The handler stays on the client through the
    // restart, so a repeated event would raise the count to 2.
    b.Relay.Callbacks.OnEvent = [&](std::uint8_t code, const Json&, int) { eventsB += code == 12; };
    ASSERT_TRUE(a.Relay.SetRoomProperties({{"ST", 1000.0}, {"TN", 3}}));
    ASSERT_TRUE(a.Relay.RaiseEvent(12, {{"Foul", false}}, Wire::EventCaching::AddToRoomCache));
    ASSERT_TRUE(
        pump.Until([&] { return eventsB == 1 && b.Relay.CurrentRoom()->CustomProperties.contains("TN"); }));
    // The relay keeps its rooms within a tick of a change.
    pump.For(std::chrono::milliseconds(200));
    // The relay clock and the local steady clock are read together, so that the local one can tell
    // how far the relay's should have moved by the next reading.
    const double clockBefore = a.Relay.ServerTime();
    const auto readAt = std::chrono::steady_clock::now();
    ASSERT_GT(clockBefore, 0);

    // An orderly stop that must end with exit code 0, unlike the kill in the next test.
    ASSERT_EQ(server->Stop(), 0);
    StartAgain();
    // Nothing was lost: the same seats, the properties, the cached event, and the clock went on
    // through the restart (a clock started afresh would read about 1 s).
    ASSERT_TRUE(Pump({&a.Relay}).Until([&] { return a.Relay.ServerTime() > 0; }));
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - readAt).count();
    // With 5.0 read before the stop and 2.3 s passed since, the clock should read 7.3, give or
    // take 0.1.
    EXPECT_NEAR(a.Relay.ServerTime(), clockBefore + since, 0.1);
    ASSERT_TRUE(b.Relay.JoinRoom("match"));
    ASSERT_TRUE(a.Relay.JoinRoom("match"));
    ASSERT_TRUE(pump.Until([&] { return a.Relay.InRoom() && b.Relay.InRoom(); })) << server->Log();
    EXPECT_EQ(a.Relay.LocalActorNumber(), actorA);
    EXPECT_EQ(b.Relay.LocalActorNumber(), actorB);
    EXPECT_EQ(b.Relay.CurrentRoom()->CustomProperties["ST"], 1000.0);
    EXPECT_EQ(b.Relay.CurrentRoom()->CustomProperties["TN"], 3);
    ASSERT_TRUE(pump.Until([&] { return a.Relay.CurrentRoom()->PlayerCount() == 2; }));
    // Gives a replay time to arrive, so that a count still at 1 means something.
    pump.For(std::chrono::milliseconds(200));
    EXPECT_EQ(eventsB, 1) << "Bob had the event before the restart: it is not heard again";
}

} // namespace ZoltTest

namespace ZoltTest {

TEST_F(RelayRestart, EveryCachedEventIsHeardExactlyOnceWhenTheRelayIsKilledAndStartedAgain) {
    // Each event carries its name in "n", so the lists show which ones were heard, in which order
    // and how often.
    std::vector<std::string> heardByB, heardByA;
    b.Relay.Callbacks.OnEvent = [&](std::uint8_t, const Json& d, int) {
        heardByB.push_back(d.value("n", ""));
    };
    a.Relay.Callbacks.OnEvent = [&](std::uint8_t, const Json& d, int) {
        heardByA.push_back(d.value("n", ""));
    };

    // A goal that the relay kept (Ada is serviced long enough for a tick or more) and sent to Bob;
    // Bob reads it only after the relay stopped taking anything in, so the relay still has it
    // cached when it dies and hands it to Bob again after the restart.
    ASSERT_TRUE(a.Relay.RaiseEvent(12, {{"n", "kept"}}, Wire::EventCaching::AddToRoomCache));
    // Bob is left out of this pump on purpose: the relay sends him the event, but his client
    // neither reads nor confirms it yet.
    Pump({&a.Relay}).For(std::chrono::milliseconds(300));
    // The stopped process keeps its sockets open but reads nothing, so from now on no confirmation
    // can reach the relay's cache.
    ASSERT_EQ(::kill(server->Pid(), SIGSTOP), 0);
    // The event was sent before the stop and is waiting at Bob's own socket, so he can read it
    // while the relay stands still.
    ASSERT_TRUE(Pump({&b.Relay}).Until([&] { return heardByB.size() == 1; }));
    // A goal raised into a link that still looks alive: the relay never reads it.
    ASSERT_TRUE(a.Relay.RaiseEvent(11, {{"n", "unheard"}}, Wire::EventCaching::AddToRoomCache));
    pump.For(std::chrono::milliseconds(100));
    // Ends even a stopped process and gives it no chance to write anything, so the new server has
    // only what was kept before.
    ASSERT_EQ(::kill(server->Pid(), SIGKILL), 0);
    // The result is not compared with 0 here, as a killed process does not end in an orderly way.
    server->Stop();

    StartAgain();
    ASSERT_TRUE(b.Relay.JoinRoom("match"));
    ASSERT_TRUE(a.Relay.JoinRoom("match"));
    ASSERT_TRUE(pump.Until([&] { return a.Relay.InRoom() && b.Relay.InRoom(); })) << server->Log();
    // The relay did not read this event before it died, so only Ada's client, which still holds it
    // unconfirmed, can bring it in again.
    ASSERT_TRUE(pump.Until([&] { return heardByB.size() >= 2; })) << "the unheard goal is lost";
    pump.For(std::chrono::milliseconds(300));
    // "kept" was heard before the kill and "unheard" after it. A second "kept" here would mean
    // that Bob's client had passed the replay on.
    EXPECT_EQ(heardByB, (std::vector<std::string>{"kept", "unheard"})) << "each goal exactly once";
    // Shows that the replay did take place and was held back by the client, so the list above is
    // not right merely because nothing was sent twice.
    EXPECT_EQ(b.Relay.EventsHeardAgain(), 1u) << "the relay brought the kept goal back in its cache";
    EXPECT_EQ(a.Relay.UnconfirmedEvents(), 0u) << "the relay confirmed both goals";
    EXPECT_TRUE(heardByA.empty()) << "nothing comes back to its sender";
}

} // namespace ZoltTest

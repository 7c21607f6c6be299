// Who the relay lets in when one address crowds it: a flood of connections from one address takes
// only its own share of the places, and players from other addresses still get in.
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include "net/wire/Protocol.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

namespace ZoltTest {

using namespace Zolt::Online;

namespace {

/// Many ENet peers from one host (one socket, one address) that connect and never authenticate.
class Flood {
public:
    Flood(std::uint16_t port, const char* from, int peers) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, from);
        _host = enet_host_create(&local, static_cast<std::size_t>(peers), 3, 0, 0);
        ENetAddress relay{};
        enet_address_set_host_ip(&relay, "127.0.0.1");
        relay.port = port;
        for (int i = 0; i < peers; ++i)
            enet_host_connect(_host, &relay, 3, 0);
    }
    ~Flood() { enet_host_destroy(_host); }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

    /// Services for up to `waitMs`; counts connections made and those the relay closed as full.
    void Service(int waitMs) {
        ENetEvent e;
        int got = enet_host_service(_host, &e, static_cast<enet_uint32>(waitMs));
        while (got > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) ++Connected;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT &&
                e.data == static_cast<enet_uint32>(Zolt::Wire::DisconnectReason::ServerFull))
                ++RefusedFull;
            got = enet_host_check_events(_host, &e);
        }
    }
    int Connected = 0;
    int RefusedFull = 0;

private:
    ENetHost* _host = nullptr;
};

} // namespace

TEST(RelayAdmission, AFloodFromOneAddressTakesOnlyItsShareAndOthersGetIn) {
    ServerProcess server({"--max-clients", "12", "--relay-max-peers-per-address", "4",
                          "--relay-max-handshakes-per-address", "3", "--auth-timeout", "30"});
    Flood flood(server.RelayPort(), "127.0.0.7", 40);
    std::vector<std::unique_ptr<OnlinePlayer>> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(std::make_unique<OnlinePlayer>(server.Settings()));
        players.back()->SignUp("Other " + std::to_string(i));
    }
    // The flood's connections are in (or refused) before the players come.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (flood.Connected < 4 && std::chrono::steady_clock::now() < deadline)
        flood.Service(5);
    for (std::size_t i = 0; i < players.size(); ++i) {
        RelaySettings s = players[i]->RelaySettings();
        s.LocalHost = "127.0.0." + std::to_string(20 + i);
        players[i]->Relay.Connect(s);
    }
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allIn = [&] {
        return std::all_of(players.begin(), players.end(),
                           [](auto& p) { return p->Relay.IsConnectedAndReady(); });
    };
    while (!allIn() && std::chrono::steady_clock::now() < deadline) {
        flood.Service(1);
        for (auto& p : players)
            p->Relay.Service(0);
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        EXPECT_TRUE(players[i]->Relay.IsConnectedAndReady()) << "player " << i << " was not let in";
    EXPECT_LE(flood.Connected, 4)
        << "ENet lets one address have four peers, the rest of the flood is ignored";
    EXPECT_LE(flood.Connected - flood.RefusedFull, 3)
        << "and the relay three clients that have not authenticated";
    EXPECT_GE(flood.Connected, 1);
}

} // namespace ZoltTest

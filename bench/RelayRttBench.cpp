// The realtime relay of zolt-server against bare ENet on the same machine: relay-rtt, a raised
// event from one client to the other and back, through the real zolt-server, against the same two
// hops through a bare ENet forwarder that only copies packets to the other client (no
// authentication, rooms or message decoding).
#include "RelayBenchSupport.h"

namespace {
using namespace RelayBench;
using namespace Zolt::Online;

struct RttWorld {
    // No rate limit: the loop sends as fast as the answers come back.
    ZoltTest::ServerProcess Server{{"--quiet", "--relay-rate", "0", "--relay-max-peers-per-address", "0",
                                    "--relay-max-handshakes-per-address", "0"}};
    ZoltTest::OnlinePlayer A{Server.Settings()}, B{Server.Settings()};
    RttWorld() {
        A.SignUp("Bench A");
        B.SignUp("Bench B");
        A.ConnectRelay();
        B.ConnectRelay();
        Zolt::Wire::RoomOptions o;
        o.MaxPlayers = 2;
        A.Relay.CreateRoom("rtt", o);
        ZoltTest::Pump pump({&A.Relay, &B.Relay});
        pump.Until([&] { return A.Relay.InRoom(); });
        B.Relay.JoinRoom("rtt");
        pump.Until([&] { return B.Relay.InRoom(); });
        if (!A.Relay.InRoom() || !B.Relay.InRoom())
            throw std::runtime_error("the two bench clients did not meet");
        B.Relay.Callbacks.OnEvent = [this](std::uint8_t code, const nlohmann::json& content, int) {
            if (code == 1) B.Relay.RaiseEvent(2, content);
        };
    }
};

void RelayRttMeasured(benchmark::State& state) {
    static RttWorld world;
    int back = 0;
    world.A.Relay.Callbacks.OnEvent = [&](std::uint8_t code, const nlohmann::json&, int) {
        back += code == 2;
    };
    for (auto _ : state) {
        int before = back;
        world.A.Relay.RaiseEvent(1, {{"PlayerId", "0123456789ABCDEF"}});
        world.A.Relay.Service(0);
        while (back == before) {
            world.B.Relay.Service(0);
            world.A.Relay.Service(0);
        }
    }
}
BENCHMARK(RelayRttMeasured)->Name("relay-rtt/measured")->MinTime(1.0);

void RelayRttBaseline(benchmark::State& state) {
    static Forwarder forwarder;
    static BareClient a(forwarder.Port), b(forwarder.Port);
    auto ignore = [](const std::uint8_t*, std::size_t) {};
    while (!a.Connected)
        a.Service(ignore);
    while (!b.Connected)
        b.Service(ignore);
    auto message =
        Zolt::Wire::EncodeControl(109, {{"c", 1}, {"d", {{"PlayerId", "0123456789ABCDEF"}}}, {"s", 1}});
    for (auto _ : state) {
        bool home = false;
        a.Send(0, message, true);
        a.Service(ignore);
        while (!home) {
            b.Service([&](const std::uint8_t* d, std::size_t n) { b.Send(0, {d, d + n}, true); });
            a.Service([&](const std::uint8_t*, std::size_t) { home = true; });
        }
    }
}
BENCHMARK(RelayRttBaseline)->Name("relay-rtt/baseline")->MinTime(1.0);

} // namespace

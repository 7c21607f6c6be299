// The relay's admission under load, each comparison a share in one run. The iteration "time" of
// these cases is the share of clients that got in (manual time), so that bench/run's ratio reads
// measured / baseline:
//   relay-burst  share of 4,000 relay clients connecting at once that are authenticated within
//                10 s, against all of them (aim: 1.0)
//   relay-flood  share of 500 players from other addresses that are in within 10 s while one
//                address floods the relay with 4,000 connects, against all of them (aim: >= 0.95)
#include "RelayBenchSupport.h"

#include <ctime>

namespace {

using namespace RelayBench;
using namespace Zolt::Online;

// --- relay-burst ---------------------------------------------------------------------------

constexpr int BurstClients = 4000;

void RelayBurstMeasured(benchmark::State& state) {
    RaiseFileLimit();
    for (auto _ : state) {
        ZoltTest::ServerProcess server({"--quiet"});
        auto secrets = Zolt::Server::Secrets::LoadOrCreate(server.DataDir());
        Zolt::Server::RealtimeTokens tokens(secrets.RealtimeTokenKey);
        auto expires = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
        std::vector<std::unique_ptr<RelayClient>> clients;
        for (int i = 0; i < BurstClients; ++i) {
            auto c = std::make_unique<RelayClient>();
            Zolt::Online::RelaySettings s;
            s.Port = server.RelayPort();
            s.UserId = "BURST" + std::to_string(i);
            s.Token = tokens.Issue(s.UserId, expires);
            s.LocalHost = "127.0.1." + std::to_string(1 + i % 200); // 20 players behind each address
            s.TimeoutMs = 20000;
            c->Connect(s);
            clients.push_back(std::move(c));
        }
        std::vector<double> readyAt(BurstClients, 0);
        double start = NowSeconds();
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                while (NowSeconds() - start < 10.0) {
                    bool all = true;
                    for (int i = t; i < BurstClients; i += Threads) {
                        if (readyAt[i] > 0) continue;
                        clients[i]->Service(0);
                        if (clients[i]->IsConnectedAndReady())
                            readyAt[i] = NowSeconds() - start;
                        else
                            all = false;
                    }
                    if (all) break;
                }
            });
        for (auto& th : threads)
            th.join();
        std::vector<double> ready;
        for (double at : readyAt)
            if (at > 0) ready.push_back(at);
        double share = static_cast<double>(ready.size()) / BurstClients;
        state.SetIterationTime(share);
        state.counters["in"] = static_cast<double>(ready.size());
        state.counters["p99_seconds"] = P99(ready);
    }
}
BENCHMARK(RelayBurstMeasured)->Name("relay-burst/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void RelayBurstBaseline(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(1.0); // every client
        state.counters["in"] = BurstClients;
        state.counters["p99_seconds"] = 0;
    }
}
BENCHMARK(RelayBurstBaseline)->Name("relay-burst/baseline")->UseManualTime()->Iterations(1)->Repetitions(3);

// --- relay-flood ---------------------------------------------------------------------------

constexpr int FloodPlayers = 500;

void RelayFloodMeasured(benchmark::State& state) {
    RaiseFileLimit();
    for (auto _ : state) {
        ZoltTest::ServerProcess server({"--quiet"});
        auto secrets = Zolt::Server::Secrets::LoadOrCreate(server.DataDir());
        Zolt::Server::RealtimeTokens tokens(secrets.RealtimeTokenKey);
        auto expires = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
        // One socket of one address sends 4,000 connects (and never authenticates).
        ENetAddress from{};
        enet_address_set_host_ip(&from, "127.0.3.1");
        ENetHost* flood = enet_host_create(&from, 4000, 3, 0, 0);
        ENetAddress relay{};
        enet_address_set_host_ip(&relay, "127.0.0.1");
        relay.port = server.RelayPort();
        for (int i = 0; i < 4000; ++i)
            enet_host_connect(flood, &relay, 3, 0);
        auto serviceFlood = [&] {
            ENetEvent e;
            while (enet_host_service(flood, &e, 0) > 0) {
            }
        };
        double floodStart = NowSeconds();
        while (NowSeconds() - floodStart < 1.0)
            serviceFlood();
        std::vector<std::unique_ptr<RelayClient>> players;
        for (int i = 0; i < FloodPlayers; ++i) {
            auto c = std::make_unique<RelayClient>();
            Zolt::Online::RelaySettings s;
            s.Port = server.RelayPort();
            s.UserId = "PLAYER" + std::to_string(i);
            s.Token = tokens.Issue(s.UserId, expires);
            s.LocalHost = "127.0.2." + std::to_string(1 + i % 50);
            c->Connect(s);
            players.push_back(std::move(c));
        }
        double start = NowSeconds();
        std::vector<double> inAt(FloodPlayers, 0);
        int in = 0;
        while (NowSeconds() - start < 10.0 && in < FloodPlayers) {
            serviceFlood();
            for (int i = 0; i < FloodPlayers; ++i) {
                if (inAt[i] > 0) continue;
                players[i]->Service(0);
                if (players[i]->IsConnectedAndReady()) {
                    inAt[i] = NowSeconds() - start;
                    ++in;
                }
            }
        }
        enet_host_destroy(flood);
        double share = static_cast<double>(in) / FloodPlayers;
        state.SetIterationTime(share);
        std::vector<double> times;
        for (double at : inAt)
            if (at > 0) times.push_back(at);
        state.counters["in"] = in;
        state.counters["p99_seconds"] = P99(times);
    }
}
BENCHMARK(RelayFloodMeasured)->Name("relay-flood/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void RelayFloodBaseline(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(1.0); // every player
        state.counters["in"] = FloodPlayers;
        state.counters["p99_seconds"] = 0;
    }
}
BENCHMARK(RelayFloodBaseline)->Name("relay-flood/baseline")->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace

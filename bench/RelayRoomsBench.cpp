// The realtime relay of zolt-server against bare ENet on the same machine: relay-rooms, 1,000
// rooms of two clients, each client streaming the states of eleven pieces at 20 Hz, for three
// seconds per iteration. The iteration time is the CPU time the relay spent (one thread), against
// the CPU time of the bare forwarder carrying the same packets. Counters: the relay's CPU share of
// one core and the 99th-percentile delivery delay.
#include "RelayBenchSupport.h"

namespace {
using namespace RelayBench;
using namespace Zolt::Online;

/// Streams for `seconds`: each of `count` senders queues its eleven states every 50 ms (spread
/// over the period) and every client is serviced as often as the thread manages.
template <class Queue, class ServiceAll>
void Stream(int count, double seconds, Queue queue, ServiceAll service) {
    // Each client belongs to one thread for the whole run, so its state needs no lock: of six
    // threads, number 2 handles clients 2, 8, 14 and so on.
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([=] {
            double start = NowSeconds();
            std::vector<double> next(static_cast<std::size_t>(count));
            // First sends are spread in 1 ms steps over the 50 ms period: client 7 starts at 7 ms,
            // client 49 at 49 ms, and client 50 at 0 again. With 2,000 clients, 40 fall due in
            // each millisecond instead of all at once.
            for (int i = t; i < count; i += Threads)
                next[i] = start + 0.05 * (i % 50) / 50.0;
            while (NowSeconds() - start < seconds) {
                for (int i = t; i < count; i += Threads) {
                    double now = NowSeconds();
                    if (now >= next[i]) {
                        queue(i, now);
                        // The next moment is counted from the planned one, not from now, so a late
                        // round is caught up and the rate stays at 20 Hz, about 60 rounds in three
                        // seconds.
                        next[i] += 0.05;
                    }
                    // Servicing happens on every pass, whether or not a send was due, because the
                    // measured delay includes the time a packet waits to be picked up here.
                    service(i, t);
                }
            }
        });
    // The callables hold references to the caller's locals, so Stream must not return before the
    // last thread has ended.
    for (auto& th : threads)
        th.join();
}

struct RoomsWorld {
    ZoltTest::ServerProcess Server{{"--quiet", "--max-clients", "2100", "--relay-rate", "0",
                                    "--relay-max-peers-per-address", "0",
                                    "--relay-max-handshakes-per-address", "0"}};
    std::vector<std::unique_ptr<RelayClient>> Clients;
    // One bucket per streaming thread, so that callbacks can append without a lock.
    std::vector<std::vector<double>> Delays{Threads};

    RoomsWorld() {
        // Tokens are issued here with the key from the server's own data directory, so the 2,000
        // clients need no sign-up.
        auto secrets = Zolt::Server::Secrets::LoadOrCreate(Server.DataDir());
        Zolt::Server::RealtimeTokens tokens(secrets.RealtimeTokenKey);
        // Expiry is in seconds since the epoch, one hour ahead, hence the system clock and not the
        // steady one used for timing.
        auto expires = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count() +
                       3600;
        for (int i = 0; i < 2 * Rooms; ++i) {
            auto c = std::make_unique<RelayClient>();
            Zolt::Online::RelaySettings s;
            s.Port = Server.RelayPort();
            s.UserId = "BENCH" + std::to_string(i);
            s.Token = tokens.Issue(s.UserId, expires);
            s.TimeoutMs = 20000;
            c->Connect(s);
            Clients.push_back(std::move(c));
        }
        // Polls all clients in turn until the phase's condition holds or 60 seconds have passed.
        // Every client has to be serviced, not just the waiting ones, to keep all connections
        // moving.
        auto serviceAll = [&](auto done) {
            auto deadline = Clock::now() + std::chrono::seconds(60);
            while (!done() && Clock::now() < deadline)
                for (auto& c : Clients)
                    c->Service(0);
        };
        serviceAll([&] {
            return std::all_of(Clients.begin(), Clients.end(),
                               [](auto& c) { return c->IsConnectedAndReady(); });
        });
        Zolt::Wire::RoomOptions o;
        o.MaxPlayers = 2;
        for (int r = 0; r < Rooms; ++r)
            Clients[2 * r]->CreateRoom("room" + std::to_string(r), o);
        // The rooms must exist before the second clients ask to join them.
        serviceAll([&] {
            for (int r = 0; r < Rooms; ++r)
                if (!Clients[2 * r]->InRoom()) return false;
            return true;
        });
        for (int r = 0; r < Rooms; ++r)
            Clients[2 * r + 1]->JoinRoom("room" + std::to_string(r));
        serviceAll([&] {
            for (int r = 0; r < Rooms; ++r)
                if (!Clients[2 * r + 1]->InRoom()) return false;
            return true;
        });
        // The joining client owns its own eleven pieces' views (300..310), the creator keeps 200..210.
        for (int r = 0; r < Rooms; ++r)
            for (int p = 0; p < Pieces; ++p)
                Clients[2 * r]->TransferOwnership(300 + p, Clients[2 * r + 1]->LocalActorNumber());
        // View 310 is the last of the eleven handed over, so it stands for the whole series.
        serviceAll([&] {
            for (int r = 0; r < Rooms; ++r)
                if (!Clients[2 * r + 1]->IsMine(310)) return false;
            return true;
        });
        for (std::size_t i = 0; i < Clients.size(); ++i) {
            // Installed only after the setup phases. The index is captured by value and picks the
            // same bucket as the thread that services client i in Stream.
            Clients[i]->Callbacks.OnState = [this, i](const StateMessage& m) {
                Zolt::Wire::ByteReader r(m.Data);
                Delays[i % Threads].push_back(NowSeconds() - r.F64());
            };
        }
    }
};

void RelayRoomsMeasured(benchmark::State& state) {
    // Built on first entry and kept, so the connecting and joining lie before the first CPU
    // reading.
    static RoomsWorld world;
    for (auto _ : state) {
        for (auto& d : world.Delays)
            d.clear();
        double cpu0 = ProcessCpuSeconds(world.Server.Pid());
        double wall0 = NowSeconds();
        Stream(
            2 * Rooms, StreamSeconds,
            [&](int i, double now) {
                // Each client sends only the views it owns: 200..210 for the creator, 300..310 for
                // the joiner.
                int base = (i % 2 == 0) ? 200 : 300;
                for (int p = 0; p < Pieces; ++p)
                    world.Clients[i]->SendState(base + p, PieceState(now));
            },
            [&](int i, int) { world.Clients[i]->Service(0); });
        double cpu = ProcessCpuSeconds(world.Server.Pid()) - cpu0;
        double wall = NowSeconds() - wall0;
        std::vector<double> all;
        for (auto& d : world.Delays)
            all.insert(all.end(), d.begin(), d.end());
        // The reported time is the server's CPU time, not the elapsed time. A CPU time of 1.5
        // seconds over 3 seconds of wall time gives a share of 0.5.
        state.SetIterationTime(cpu);
        state.counters["server_cpu_share"] = cpu / wall;
        state.counters["p99_delay_ms"] = P99(all) * 1000;
        // With nothing lost this nears 2,000 clients × 11 pieces × 60 rounds = 1,320,000; states
        // still under way when streaming stops are not counted.
        state.counters["states_delivered"] = static_cast<double>(all.size());
    }
}
BENCHMARK(RelayRoomsMeasured)
    ->Name("relay-rooms/measured")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void RelayRoomsBaseline(benchmark::State& state) {
    // Declared before the clients, so it outlives them at program exit.
    static Forwarder forwarder;
    static std::vector<std::unique_ptr<BareClient>> clients = [] {
        std::vector<std::unique_ptr<BareClient>> out;
        for (int i = 0; i < 2 * Rooms; ++i) {
            out.push_back(std::make_unique<BareClient>(forwarder.Port));
            // Connect in order so that the forwarder pairs 2k with 2k+1.
            while (!out.back()->Connected)
                out.back()->Service([](const std::uint8_t*, std::size_t) {});
        }
        return out;
    }();
    static std::vector<std::vector<double>> delays(Threads);
    for (auto _ : state) {
        for (auto& d : delays)
            d.clear();
        // The forwarder refreshes this value once per pass of its loop, so a reading can lag by
        // one pass.
        double cpu0 = forwarder.Cpu;
        double wall0 = NowSeconds();
        Stream(
            2 * Rooms, StreamSeconds,
            [&](int i, double now) {
                std::vector<Zolt::Wire::StateRecord> states;
                // Both clients of a pair use the same ids, since the forwarder never looks inside
                // a packet. The eleven states travel as one unreliable message on channel 1.
                for (int p = 0; p < Pieces; ++p)
                    states.push_back({200 + p, 1, now, PieceState(now)});
                clients[i]->Send(1, Zolt::Wire::EncodeStateBatch(states), false);
            },
            [&](int i, int t) {
                clients[i]->Service([&](const std::uint8_t* d, std::size_t n) {
                    auto states = Zolt::Wire::DecodeStateBatch({d, n});
                    // A message that does not decode is left out of the samples.
                    if (!states) return;
                    for (auto& s : *states) {
                        Zolt::Wire::ByteReader r(s.Data);
                        delays[t].push_back(NowSeconds() - r.F64());
                    }
                });
            });
        double cpu = forwarder.Cpu - cpu0;
        double wall = NowSeconds() - wall0;
        std::vector<double> all;
        for (auto& d : delays)
            all.insert(all.end(), d.begin(), d.end());
        state.SetIterationTime(cpu);
        state.counters["server_cpu_share"] = cpu / wall;
        state.counters["p99_delay_ms"] = P99(all) * 1000;
        state.counters["states_delivered"] = static_cast<double>(all.size());
    }
}
BENCHMARK(RelayRoomsBaseline)
    ->Name("relay-rooms/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

// The realtime relay of zolt-server against bare ENet on the same machine.
//
// relay-rtt: a raised event from one client to the other and back, through the real zolt-server,
// against the same two hops through a bare ENet forwarder that only copies packets to the other
// client (no authentication, rooms or message decoding).
//
// relay-rooms: 1,000 rooms of two clients, each client streaming the states of eleven pieces at
// 20 Hz, for three seconds per iteration. The iteration time is the CPU time the relay spent
// (one thread), against the CPU time of the bare forwarder carrying the same packets. Counters:
// the relay's CPU share of one core and the 99th-percentile delivery delay.
#include "net/client/RelayClient.h"
#include "net/wire/Bytes.h"
#include "net/wire/Records.h"
#include "server/common/RealtimeToken.h"
#include "server/common/Secrets.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <time.h>

namespace {

using namespace Zolt::Online;
using Clock = std::chrono::steady_clock;

// Sends the same traffic once through the server process and once through an ENet loop on a thread
// of this process. The round-trip pair keeps one message in flight and times the wait for its
// echo. The rooms pair connects its clients once, in static objects, lets Stream split them among
// six threads, then merges the delay lists and reports CPU time as the iteration time. Each state
// carries its sending moment, and since senders and receivers share one clock, the receiver gets
// the delay by subtraction.
constexpr int Rooms = 1000;
constexpr int Pieces = 11;
constexpr double StreamSeconds = 3.0;
constexpr int Threads = 6;

double NowSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Reads user and system time from /proc in clock ticks and turns them into seconds: 250 + 50 ticks
// at 100 ticks a second give 3.0. Callers take the difference of two readings, as the value counts
// from the start of the process.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The command name stands in parentheses and may itself hold spaces or parentheses, so
    // splitting starts after the last one. The first field left is then number 3, which is why the
    // loop counts from 3 to reach 14 and 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counts only the thread that calls it, so the forwarder has to call it from inside its own loop.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes a copy because it sorts. The index is the size times 0.99, cut to a whole number: 250
// delays give 247.5, so v[247]. An empty list gives 0.
double P99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
}

/// One piece's state: the sending moment (this process's clock) and seven floats.
std::vector<std::uint8_t> PieceState(double sentAt) {
    std::vector<std::uint8_t> out;
    Zolt::Wire::ByteWriter w(out);
    // The receivers read only this value, from the front of the data, so it has to stay first. The
    // floats after it are just payload.
    w.F64(sentAt);
    for (int i = 0; i < 7; ++i)
        w.F32(static_cast<float>(i));
    return out;
}

/// A bare ENet server that copies every packet to the other peer of its pair (peers pair up in
/// the order they connect). Measures its own thread's CPU time.
class Forwarder {
public:
    // Port 0 lets the system pick a free port, which is read back from the socket into Port for
    // the clients. The thread starts last, since Loop uses the host at once.
    Forwarder() {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = 0;
        _host = enet_host_create(&a, 2 * Rooms + 16, 3, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(_host->socket, &bound);
        Port = bound.port;
        _thread = std::thread([this] { Loop(); });
    }
    // The loop must have ended before the host is destroyed under it. It checks the flag once per
    // pass, after waiting at most 2 ms for traffic.
    ~Forwarder() {
        _stop = true;
        _thread.join();
        enet_host_destroy(_host);
    }
    std::uint16_t Port = 0;
    // Written by the forwarder's thread at the end of each pass and read by the benchmark's
    // thread, hence atomic.
    std::atomic<double> Cpu{0};

private:
    void Loop() {
        std::vector<ENetPeer*> order;
        while (!_stop) {
            ENetEvent e;
            int got = enet_host_service(_host, &e, 2);
            while (got > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    // The peer's place in the connection order is kept in its data pointer as a
                    // plain number, not as an address.
                    e.peer->data = reinterpret_cast<void*>(order.size());
                    order.push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto index = reinterpret_cast<std::size_t>(e.peer->data);
                    // Flipping the lowest bit gives the partner: 6 and 7 map to each other, as do
                    // 0 and 1. If the partner has not connected yet, its index is past the end and
                    // the packet is dropped.
                    std::size_t other = index ^ 1;
                    if (other < order.size()) {
                        ENetPacket* copy =
                            enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags);
                        // ENet takes over the packet only when the send succeeds; after a failure
                        // it still belongs to the caller. The received packet is always the
                        // receiver's to destroy.
                        if (enet_peer_send(order[other], e.channelID, copy) != 0) enet_packet_destroy(copy);
                    }
                    enet_packet_destroy(e.packet);
                }
                got = enet_host_check_events(_host, &e);
            }
            enet_host_flush(_host);
            Cpu = ThreadCpuSeconds();
        }
    }
    ENetHost* _host = nullptr;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

/// A bare ENet client of the forwarder.
struct BareClient {
    ENetHost* Host = nullptr;
    ENetPeer* Peer = nullptr;
    bool Connected = false;
    // Only starts the connection. It completes while Service runs, so callers keep servicing until
    // Connected is set, and only then send.
    explicit BareClient(std::uint16_t port) {
        Host = enet_host_create(nullptr, 1, 3, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        Peer = enet_host_connect(Host, &a, 3, 0);
    }
    ~BareClient() {
        enet_peer_reset(Peer);
        enet_host_destroy(Host);
    }
    // Handles whatever has arrived without waiting, then flushes, so packets queued inside the
    // callback leave in the same call. The bytes passed to `on` are valid only during the
    // callback, because the packet is destroyed right after it.
    template <class OnPacket> void Service(OnPacket on) {
        ENetEvent e;
        int got = enet_host_service(Host, &e, 0);
        while (got > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) Connected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                on(e.packet->data, e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
            got = enet_host_check_events(Host, &e);
        }
        enet_host_flush(Host);
    }
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes, bool reliable) {
        ENetPacket* p =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(Peer, channel, p) != 0) enet_packet_destroy(p);
    }
};

// ---------------------------------------------------------------- relay-rtt

struct RttWorld {
    // No rate limit: the loop sends as fast as the answers come back.
    ZoltTest::ServerProcess Server{{"--quiet", "--relay-rate", "0"}};
    // Declared after Server, because both players are built from the running server's settings.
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
        // B can only join a room that exists, so the creator has to be inside before the join is
        // sent.
        pump.Until([&] { return A.Relay.InRoom(); });
        B.Relay.JoinRoom("rtt");
        pump.Until([&] { return B.Relay.InRoom(); });
        if (!A.Relay.InRoom() || !B.Relay.InRoom())
            throw std::runtime_error("the two bench clients did not meet");
        // B is the echo: it answers code 1 with code 2 and the same content. The different code
        // lets A tell an answer from a question.
        B.Relay.Callbacks.OnEvent = [this](std::uint8_t code, const nlohmann::json& content, int) {
            if (code == 1) B.Relay.RaiseEvent(2, content);
        };
    }
};

void RelayRttMeasured(benchmark::State& state) {
    // Static, because the library may call this function several times while it looks for an
    // iteration count; the server and the players are then set up only once.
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
    // Encoded once, before the timed loop, so the baseline pays for carrying the bytes but not for
    // building them.
    auto message =
        Zolt::Wire::EncodeControl(109, {{"c", 1}, {"d", {{"PlayerId", "0123456789ABCDEF"}}}, {"s", 1}});
    for (auto _ : state) {
        bool home = false;
        a.Send(0, message, true);
        a.Service(ignore);
        while (!home) {
            // B sends each packet straight back, copying the bytes first; the forwarder returns it
            // to A, where any packet ends the round.
            b.Service([&](const std::uint8_t* d, std::size_t n) { b.Send(0, {d, d + n}, true); });
            a.Service([&](const std::uint8_t*, std::size_t) { home = true; });
        }
    }
}
BENCHMARK(RelayRttBaseline)->Name("relay-rtt/baseline")->MinTime(1.0);

// ---------------------------------------------------------------- relay-rooms

/// Streams for `seconds`: each of `count` senders queues its eleven states every 50 ms (spread
/// over the period) and every client is serviced as often as the thread manages.
template <class Queue, class ServiceAll>
void Stream(int count, double seconds, Queue queue, ServiceAll service) {
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([=] {
            double start = NowSeconds();
            std::vector<double> next(static_cast<std::size_t>(count));
            for (int i = t; i < count; i += Threads)
                next[i] = start + 0.05 * (i % 50) / 50.0;
            // Spreads the first sends over the period in 1 ms steps: client 25 starts 25 ms after
            // client 0, and client 50 together with client 0.
            while (NowSeconds() - start < seconds) {
                for (int i = t; i < count; i += Threads) {
                    double now = NowSeconds();
                    if (now >= next[i]) {
                        queue(i, now);
                        // Adds to the planned moment, not to `now`, so a late send does not shift
                        // the later ones and the average stays at 20 a second.
                        next[i] += 0.05;
                    }
                    service(i, t);
                }
            }
        });
    for (auto& th : threads)
        th.join();
}

struct RoomsWorld {
    ZoltTest::ServerProcess Server{{"--quiet", "--max-clients", "2100", "--relay-rate", "0"}};
    std::vector<std::unique_ptr<RelayClient>> Clients;
    // One list per streaming thread.
    std::vector<std::vector<double>> Delays{Threads};

    RoomsWorld() {
        // The tokens are issued here with the key from the server's own data directory, so 2000
        // clients can connect without signing up one by one. They last an hour.
        auto secrets = Zolt::Server::Secrets::LoadOrCreate(Server.DataDir());
        Zolt::Server::RealtimeTokens tokens(secrets.RealtimeTokenKey);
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
        // Services all clients in turn until the condition holds, with a separate limit of 60
        // seconds for each stage of the setup.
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
        // Even clients create the rooms and the odd ones next to them join: room 3 holds clients 6
        // and 7. The joins wait until all the creators are inside.
        for (int r = 0; r < Rooms; ++r)
            Clients[2 * r]->CreateRoom("room" + std::to_string(r), o);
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
        serviceAll([&] {
            for (int r = 0; r < Rooms; ++r)
                if (!Clients[2 * r + 1]->IsMine(310)) return false;
            return true;
        });
        for (std::size_t i = 0; i < Clients.size(); ++i) {
            Clients[i]->Callbacks.OnState = [this, i](const StateMessage& m) {
                // Picks the list of the thread that services client i: client 13 belongs to thread
                // 1, as 13 % 6 = 1. This must match the split in Stream, because the lists have no
                // lock.
                Zolt::Wire::ByteReader r(m.Data);
                Delays[i % Threads].push_back(NowSeconds() - r.F64());
            };
        }
    }
};

void RelayRoomsMeasured(benchmark::State& state) {
    static RoomsWorld world;
    for (auto _ : state) {
        for (auto& d : world.Delays)
            d.clear();
        double cpu0 = ProcessCpuSeconds(world.Server.Pid());
        double wall0 = NowSeconds();
        Stream(
            2 * Rooms, StreamSeconds,
            [&](int i, double now) {
                // Each client sends only the views it owns after the setup.
                int base = (i % 2 == 0) ? 200 : 300;
                for (int p = 0; p < Pieces; ++p)
                    world.Clients[i]->SendState(base + p, PieceState(now));
            },
            [&](int i, int) { world.Clients[i]->Service(0); });
        // Stream has joined its threads by now, so the delay lists can be read without a lock.
        double cpu = ProcessCpuSeconds(world.Server.Pid()) - cpu0;
        double wall = NowSeconds() - wall0;
        std::vector<double> all;
        for (auto& d : world.Delays)
            all.insert(all.end(), d.begin(), d.end());
        state.SetIterationTime(cpu);
        // CPU seconds per wall second: 0.6 s of CPU over a 3 s run is a share of 0.2.
        state.counters["server_cpu_share"] = cpu / wall;
        state.counters["p99_delay_ms"] = P99(all) * 1000;
        state.counters["states_delivered"] = static_cast<double>(all.size());
    }
}
BENCHMARK(RelayRoomsMeasured)
    ->Name("relay-rooms/measured")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void RelayRoomsBaseline(benchmark::State& state) {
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
        // The last value the forwarder published, not a fresh reading, so it can lag by the pass
        // in progress.
        double cpu0 = forwarder.Cpu;
        double wall0 = NowSeconds();
        Stream(
            2 * Rooms, StreamSeconds,
            [&](int i, double now) {
                std::vector<Zolt::Wire::StateRecord> states;
                for (int p = 0; p < Pieces; ++p)
                    states.push_back({200 + p, 1, now, PieceState(now)});
                clients[i]->Send(1, Zolt::Wire::EncodeStateBatch(states), false);
            },
            [&](int i, int t) {
                clients[i]->Service([&](const std::uint8_t* d, std::size_t n) {
                    auto states = Zolt::Wire::DecodeStateBatch({d, n});
                    // A batch that can't be decoded adds no delays and is missing from
                    // states_delivered.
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

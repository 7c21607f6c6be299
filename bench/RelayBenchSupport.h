#pragma once
// What the relay benchmarks share: clocks, percentiles, the piece state they stream, and the bare
// ENet forwarder with its clients that stand as the baseline.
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
#include <sys/resource.h>
#include <thread>
#include <time.h>

namespace RelayBench {

using namespace Zolt::Online;
using Clock = std::chrono::steady_clock;

constexpr int Rooms = 1000;
constexpr int Pieces = 11;
constexpr double StreamSeconds = 3.0;
// Client i is served by thread i % Threads, and the delay buckets are sized and indexed by the
// same number.
constexpr int Threads = 6;

/// Every client of a burst has a socket of its own: take all the descriptors the system allows.
inline void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

double NowSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double ProcessCpuSeconds(pid_t pid) {
    // The second field, the process name, may itself hold spaces or brackets, so parsing starts
    // after the last ')'. The + 2 skips the bracket and the space and lands on field 3.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    // Both counts are in clock ticks: at 100 ticks per second, 250 + 50 ticks give 3.0 seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double P99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The index is truncated, so 250 samples pick index 247 of the sorted copy; the min keeps it
    // inside the vector.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
}

/// One piece's state: the sending moment (this process's clock) and seven floats.
std::vector<std::uint8_t> PieceState(double sentAt) {
    std::vector<std::uint8_t> out;
    Zolt::Wire::ByteWriter w(out);
    // The stamp goes first so that receivers can read it without parsing the floats.
    w.F64(sentAt);
    for (int i = 0; i < 7; ++i)
        w.F32(static_cast<float>(i));
    return out;
}

/// A bare ENet server that copies every packet to the other peer of its pair (peers pair up in
/// the order they connect). Measures its own thread's CPU time.
class Forwarder {
public:
    Forwarder() {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        // Port 0 lets the system pick a free port, which is read back from the socket before the
        // constructor returns.
        a.port = 0;
        _host = enet_host_create(&a, 2 * Rooms + 16, 3, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(_host->socket, &bound);
        Port = bound.port;
        _thread = std::thread([this] { Loop(); });
    }
    ~Forwarder() {
        // The loop waits at most 2 ms for an event, so it soon sees the flag; the host may be
        // destroyed only after the join, since the loop uses it.
        _stop = true;
        _thread.join();
        enet_host_destroy(_host);
    }
    std::uint16_t Port = 0;
    // Total CPU seconds of the loop thread so far, written there and read by the benchmark thread;
    // callers take differences.
    std::atomic<double> Cpu{0};

private:
    void Loop() {
        std::vector<ENetPeer*> order;
        while (!_stop) {
            ENetEvent e;
            int got = enet_host_service(_host, &e, 2);
            while (got > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    // The pointer field holds the arrival number itself, not an address.
                    e.peer->data = reinterpret_cast<void*>(order.size());
                    order.push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto index = reinterpret_cast<std::size_t>(e.peer->data);
                    // Flipping the lowest bit pairs 0 with 1 and 6 with 7. Until the second of a
                    // pair has connected, packets from the first are dropped.
                    std::size_t other = index ^ 1;
                    if (other < order.size()) {
                        ENetPacket* copy =
                            enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags);
                        // ENet takes ownership of the packet only when the send succeeds, so a
                        // refused copy is destroyed here.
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
    explicit BareClient(std::uint16_t port) {
        Host = enet_host_create(nullptr, 1, 3, 0, 0);
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        // This only starts the handshake; Connected turns true in a later Service call.
        Peer = enet_host_connect(Host, &a, 3, 0);
    }
    ~BareClient() {
        enet_peer_reset(Peer);
        enet_host_destroy(Host);
    }
    template <class OnPacket> void Service(OnPacket on) {
        ENetEvent e;
        int got = enet_host_service(Host, &e, 0);
        while (got > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) Connected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The bytes are valid only during the callback, as the packet is destroyed right
                // after it.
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
        // A successful send only queues the packet; the flush at the end of Service puts it on the
        // wire.
        if (enet_peer_send(Peer, channel, p) != 0) enet_packet_destroy(p);
    }
};

} // namespace RelayBench

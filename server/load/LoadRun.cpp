// The load and fault run of zolt-server: N players sign up and play matches through relay rooms
// at once, some of them vanish mid-room without a word, and one client sends random bytes the
// whole time. Every round prints the server's memory and its room and client counts; at the end
// the run waits out the time-outs and checks that no room is left. Loopback only; bounded in time.
// It starts the zolt-server of this build, or with --settings plays against the services a settings
// file names (a cluster's, from scripts/cluster up), whose "MetricsUrls" it reads for the rooms
// and clients of every relay. Exits 1 when any player failed or a room was left over.
//
//   zolt-server-load [--players 500] [--rounds 3] [--match-seconds 3] [--kill-share 0.1]
//                    [--settings DIR/settings.json]
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include "net/wire/Bytes.h"

#include <CLI/CLI.hpp>
#include <enet/enet.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace Zolt::Online;
using Clock = std::chrono::steady_clock;
namespace Wire = Zolt::Wire;

// Negative while `since` lies in the future, as it does between StartRound and a player's start
// time.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Reads Linux's /proc: from a line such as "VmRSS:    5120 kB" the six characters of the label are
// cut, and stol skips the blanks and stops before the unit. Gives -1 when the process is gone or
// has no such line.
long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

/// The last "clients N rooms M" counter line of the server's log.
std::pair<long, long> Counts(const std::string& log) {
    // The last match is the newest line. 15 is the length of the searched text, so the stream
    // starts at the first number, and `word` swallows "rooms" between the two. With no counter
    // line yet both values are -1, which the final check does not mistake for zero.
    auto at = log.rfind("relay: clients ");
    if (at == std::string::npos) return {-1, -1};
    std::istringstream in(log.substr(at + 15));
    long clients = -1, rooms = -1;
    std::string word;
    in >> clients >> word >> rooms;
    return {clients, rooms};
}

/// The sum of one metric over the processes' /metrics pages (-1 when none answered).
long MetricSum(const std::vector<std::string>& urls, const std::string& name, std::string* each = nullptr) {
    long sum = -1;
    for (const std::string& url : urls) {
        auto slash = url.find('/', 7);
        httplib::Client client(url.substr(0, slash));
        client.set_connection_timeout(2);
        auto answer = client.Get(url.substr(slash));
        if (!answer || answer->status != 200) continue;
        std::istringstream lines(answer->body);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(name + " ", 0) == 0) {
                long value = std::stol(line.substr(name.size() + 1));
                sum = std::max(sum, 0L) + value;
                if (each) *each += (each->empty() ? "" : " ") + std::to_string(value);
            }
    }
    return sum;
}

struct Totals {
    std::atomic<int> Matches{0}, Fallbacks{0}, Killed{0}, StatesReceived{0}, EventsReceived{0}, Failures{0},
        Lost{0};
};

/// One player's matches, run by the thread that owns it.
class LoadPlayer {
public:
    // Connects at once but stays in Finished until StartRound. The account and the totals are held
    // by reference and must outlive the player. The fixed seed makes a player's own random draws
    // repeatable.
    LoadPlayer(ZoltTest::OnlinePlayer& p, Totals& totals, double matchSeconds, double killShare,
               unsigned seed)
        : _p(p), _totals(totals), _matchSeconds(matchSeconds), _killShare(killShare), _random(seed) {
        Reconnect();
    }

    bool Done() const { return _phase == Phase::Finished; }
    /// Players start their search spread over two seconds, as people do.
    void StartRound() {
        _phase = Phase::Connecting;
        _since =
            Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 2000)(_random));
    }
    void Step() {
        _relay->Service(0);
        switch (_phase) {
        case Phase::Connecting:
            if (Clock::now() < _since) break;
            if (_relay->InRoom()) {
                _relay->LeaveRoom(); // still in last round's room
            } else if (_relay->State() == ClientState::ConnectedToMaster && _relay->JoinRandomRoom()) {
                _phase = Phase::Searching;
                _since = Clock::now();
            } else if (_lost && _relay->State() == ClientState::Disconnected) {
                // The relay went away: a new token names a live one, as signing in again would.
                _lost = false;
                _renewing = true;
                _since = Clock::now();
                _p.Backend.GetRealtimeToken([this](const Result<RealtimeToken>& t) {
                    _renewing = false;
                    if (!t.Ok) return;
                    _p.RealtimeToken = t.Value.Token;
                    _p.RelayAddress = t.Value.RelayAddress;
                    Reconnect();
                });
            } else if (_renewing) {
                _p.Backend.Dispatch();
                if (Seconds(_since) > 30) {
                    ++_totals.Failures; // no new token
                    Finish();
                }
            } else if (_relay->State() == ClientState::Disconnected || Seconds(_since) > 10) {
                ++_totals.Failures;
                Reconnect();
                _since = Clock::now();
            }
            break;
        case Phase::Searching:
        case Phase::Waiting:
            if (_relay->InRoom() && _relay->CurrentRoom()->PlayerCount() == 2) {
                _phase = Phase::Playing;
                _since = Clock::now();
                _nextState = 0;
            } else if (_phase == Phase::Searching && _relay->InRoom()) {
                _phase = Phase::Waiting; // joined a room whose other player has just gone
                _since = Clock::now();
            } else if (_phase == Phase::Searching && Seconds(_since) > 10) {
                ++_totals.Failures; // no answer to the search
                Finish();
            } else if (_phase == Phase::Waiting && Seconds(_since) > 8) {
                ++_totals.Fallbacks; // nobody came: the game plays the computer instead
                Finish();
            }
            break;
        case Phase::Playing:
            Play();
            break;
        case Phase::Finished:
            break;
        }
    }

private:
    enum class Phase { Connecting, Searching, Waiting, Playing, Finished };

    void Reconnect() {
        _relay = std::make_unique<RelayClient>();
        auto& cb = _relay->Callbacks;
        cb.OnJoinRandomFailed = [this](int, const std::string&) {
            Wire::RoomOptions o;
            o.MaxPlayers = 2;
            _relay->CreateRoom("", o);
            _phase = Phase::Waiting;
            _since = Clock::now();
        };
        cb.OnCreateRoomFailed = [this](int, const std::string&) {
            ++_totals.Failures;
            Finish();
        };
        cb.OnState = [this](const StateMessage&) { ++_totals.StatesReceived; };
        // A connection that the relay did not end: its relay is gone (or unreachable).
        cb.OnDisconnected = [this](DisconnectCause cause) {
            if (cause == DisconnectCause::Timeout || cause == DisconnectCause::ConnectFailed) _lost = true;
        };
        cb.OnEvent = [this](std::uint8_t code, const nlohmann::json& content, int) {
            ++_totals.EventsReceived;
            _relay->RaiseEvent(code, content, Wire::EventCaching::RemoveFromRoomCache);
        };
        cb.OnOwnershipRequest = [this](std::int32_t view, int requester) {
            _relay->TransferOwnership(view, requester);
        };
        auto settings = _p.RelaySettings();
        _relay->Connect(settings);
    }

    void Play() {
        if (_lost) {
            ++_totals.Lost; // its relay stopped: the match ends void
            _phase = Phase::Finished;
            return;
        }
        if (!_relay->InRoom()) { // the other player left, or the room went away
            ++_totals.Matches;
            Finish();
            return;
        }
        double t = Seconds(_since);
        if (t >= _nextState) {
            _nextState += 0.05;
            if (_relay->IsMasterClient()) {
                for (int piece = 0; piece < 11; ++piece) {
                    std::vector<std::uint8_t> data;
                    Wire::ByteWriter w(data);
                    for (int i = 0; i < 10; ++i)
                        w.F32(static_cast<float>(piece + i));
                    _relay->SendState(200 + piece, std::move(data));
                }
                if (static_cast<int>(t * 20) % 10 == 0)
                    _relay->RaiseEvent(10, {{"PlayerId", _p.PlayerId}}, Wire::EventCaching::AddToRoomCache);
            } else {
                const auto& props = _relay->CurrentRoom()->CustomProperties;
                double tt = props.contains("TT") && props["TT"].is_number() ? props["TT"].get<double>() : 0.0;
                _relay->SetRoomProperties({{"TT", tt + 0.05}});
            }
            // Some vanish during the match: gone without a word, the server only notices when the
            // connection times out.
            if (std::uniform_real_distribution<double>(0, 1)(_random) < _killShare / (_matchSeconds * 20)) {
                ++_totals.Killed;
                Reconnect();
                _phase = Phase::Finished;
                return;
            }
        }
        if (t >= _matchSeconds || !_relay->InRoom()) {
            ++_totals.Matches;
            Finish();
        }
    }

    void Finish() {
        if (_relay->InRoom()) {
            // The last player closes and hides the room before going, so that no searcher is sent
            // into it in the meantime. Finish is also called without a room, after a failed search
            // or creation, and then just ends the round.
            if (_relay->CurrentRoom()->PlayerCount() == 1) {
                _relay->SetRoomOpen(false);
                _relay->SetRoomVisible(false);
            }
            _relay->LeaveRoom();
        }
        _phase = Phase::Finished;
    }

    ZoltTest::OnlinePlayer& _p;
    Totals& _totals;
    double _matchSeconds;
    double _killShare;
    std::mt19937 _random;
    std::unique_ptr<RelayClient> _relay;
    Phase _phase = Phase::Finished;
    bool _lost = false;     ///< the relay connection went away without the relay ending it
    bool _renewing = false; ///< waiting for a new realtime token
    // When the current phase began, except after StartRound, where it is the time at which the
    // search may start.
    Clock::time_point _since;
    // Seconds since the match began, not a clock time.
    double _nextState = 0;
};

/// A signed-in client that sends random bytes on every channel, and bare UDP datagrams that are
/// not ENet at all.
void Hostile(std::uint16_t port, std::string user, std::string token, const std::atomic<bool>& stop,
             std::atomic<int>& sent) {
    // A fixed seed, so each run draws the same sequence of lengths and bytes.
    std::mt19937 random(7);
    ENetHost* host = enet_host_create(nullptr, 1, 3, 0, 0);
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    ENetPeer* peer = enet_host_connect(host, &a, 3, 0);
    ENetSocket raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    while (!stop) {
        ENetEvent e;
        // Waits up to 1 ms for an event, which also paces the outer loop: when nothing arrives,
        // each pass sends one batch of random bytes.
        while (enet_host_service(host, &e, 1) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                // Signs in with a real account first, so that the random packets arrive from an
                // authenticated client.
                auto auth = Wire::Encode(Wire::Authenticate{user, token, "hostile"});
                enet_peer_send(peer, 0,
                               enet_packet_create(auth.data(), auth.size(), ENET_PACKET_FLAG_RELIABLE));
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            if (e.type == ENET_EVENT_TYPE_DISCONNECT)
                peer = enet_host_connect(host, &a, 3, 0); // dropped: come back
        }
        // 0 to 299 bytes, so empty messages occur as well.
        std::vector<std::uint8_t> bytes(random() % 300);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        if (peer && peer->state == ENET_PEER_STATE_CONNECTED) {
            ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                               (random() % 2) ? ENET_PACKET_FLAG_RELIABLE : 0);
            // ENet takes over the packet only when the send succeeds; after a failure it still
            // belongs to this function and must be destroyed here.
            if (enet_peer_send(peer, static_cast<std::uint8_t>(random() % 3), p) != 0) enet_packet_destroy(p);
        }
        // The same bytes once more as a bare datagram from a second socket. This happens even
        // while the ENet peer is not connected, so the server's port gets noise during reconnects
        // too.
        ENetBuffer buffer{bytes.data(), bytes.size()};
        enet_socket_send(raw, &a, &buffer, 1);
        // Counts passes of the loop, each of which may have sent both an ENet packet and a
        // datagram.
        ++sent;
    }
    enet_socket_destroy(raw);
    enet_host_destroy(host);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zolt-server-load: the load and fault run of zolt-server (loopback only)"};
    int players = 500, rounds = 3, threads = 10;
    double matchSeconds = 3, killShare = 0.1;
    std::string settingsFile;
    app.add_option("--players", players, "players at once")->check(CLI::Range(2, 10000));
    app.add_option("--rounds", rounds, "matches each player plays")->check(CLI::Range(1, 100));
    app.add_option("--match-seconds", matchSeconds, "length of one match")->check(CLI::Range(0.5, 120.0));
    app.add_option("--kill-share", killShare, "share of the players that vanish during a match")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--threads", threads, "client threads")->check(CLI::Range(1, 64));
    app.add_option("--settings", settingsFile,
                   "play against the services this settings file names instead of starting a server")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it happens, also into a file

    // Every player has a socket of its own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }

    auto start = Clock::now();
    std::unique_ptr<ZoltTest::ServerProcess> server;
    ServiceSettings services;
    std::vector<std::string> metricsUrls;
    if (settingsFile.empty()) {
        server = std::make_unique<ZoltTest::ServerProcess>(std::vector<std::string>{
            "--quiet", "--stats-interval", "1", "--max-clients", "4000", "--peer-timeout-ms", "3000",
            "--seat-ttl-ms", "3000",
            // every player of the run connects from this one address
            "--relay-max-peers-per-address", "0", "--relay-max-handshakes-per-address", "0"});
        services = server->Settings();
        std::printf("server pid %d, relay port %u, rss %ld KiB at start\n", server->Pid(),
                    server->RelayPort(), RssKb(server->Pid()));
    } else {
        std::ifstream in(settingsFile);
        auto values = nlohmann::json::parse(in, nullptr, false);
        if (!values.is_object()) {
            std::fprintf(stderr, "zolt-server-load: %s is not a JSON object\n", settingsFile.c_str());
            return 2;
        }
        services = ServiceSettings::FromJson(values);
        services.RequestTimeoutSeconds = 30;
        if (values.contains("MetricsUrls") && values["MetricsUrls"].is_array())
            for (const auto& url : values["MetricsUrls"])
                if (url.is_string()) metricsUrls.push_back(url.get<std::string>());
        std::printf("services of %s: identity %u, backend %u, %zu processes' metrics\n", settingsFile.c_str(),
                    services.IdentityPort, services.BackendPort, metricsUrls.size());
    }
    // Rooms and clients now: the server's counter line, or the sum over the cluster's relays.
    auto counts = [&](std::string* each = nullptr) -> std::pair<long, long> {
        if (server) return Counts(server->Log());
        std::string rooms;
        long r = MetricSum(metricsUrls, "zolt_relay_rooms", &rooms);
        long c = MetricSum(metricsUrls, "zolt_relay_clients");
        if (each) *each = rooms;
        return {c, r};
    };
    auto rss = [&] { return server ? RssKb(server->Pid()) : -1L; };
    auto running = [&] { return !server || server->Running(); };

    // Everybody signs up and signs in, several at a time.
    std::vector<std::unique_ptr<ZoltTest::OnlinePlayer>> accounts(static_cast<std::size_t>(players));
    std::atomic<int> signUpFailures{0};
    {
        std::vector<std::thread> workers;
        std::atomic<int> next{0};
        std::string runTag =
            std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000);
        for (int t = 0; t < std::max(threads, 32); ++t)
            workers.emplace_back([&] {
                for (int i; (i = next++) < players;) {
                    accounts[i] = std::make_unique<ZoltTest::OnlinePlayer>(services);
                    try {
                        // A cluster's store outlives a run: names of this run only.
                        accounts[i]->SignUp("Load " + runTag + " " + std::to_string(i));
                    } catch (const std::exception& e) {
                        if (++signUpFailures <= 20)
                            std::fprintf(stderr, "sign-up failed at %.2f s: %s\n", Seconds(start), e.what());
                    }
                }
            });
        for (auto& w : workers)
            w.join();
        std::printf("%d players signed up and in (%d failed) in %.1f s, rss %ld KiB\n",
                    players - signUpFailures.load(), signUpFailures.load(), Seconds(start), rss());
    }
    if (signUpFailures.load() > 0)
        std::erase_if(accounts, [](const auto& a) { return !a || a->RealtimeToken.empty(); });
    if (accounts.size() < 2) return 1;

    Totals totals;
    std::atomic<bool> stopHostile{false};
    std::atomic<int> hostileSent{0};
    std::thread hostile(Hostile, services.RelayPort, accounts[0]->PlayerId, accounts[0]->RealtimeToken,
                        std::cref(stopHostile), std::ref(hostileSent));

    std::vector<std::vector<std::unique_ptr<LoadPlayer>>> groups(static_cast<std::size_t>(threads));
    for (std::size_t i = 0; i < accounts.size(); ++i)
        groups[i % static_cast<std::size_t>(threads)].push_back(std::make_unique<LoadPlayer>(
            *accounts[i], totals, matchSeconds, killShare, 1000u + static_cast<unsigned>(i)));
    for (int round = 1; round <= rounds; ++round) {
        auto roundStart = Clock::now();
        std::vector<std::thread> workers;
        std::atomic<int> groupsDone{0};
        std::atomic<long> peakRooms{0};
        std::string peakEach;
        std::atomic<bool> roundOver{false};
        // The rooms of every relay while the round is at its fullest.
        std::thread watcher([&] {
            while (!roundOver && !server) {
                std::string each;
                long rooms = counts(&each).second;
                if (rooms > peakRooms) {
                    peakRooms = rooms;
                    peakEach = each;
                }
                pollfd none{-1, 0, 0};
                ::poll(&none, 0, 200);
            }
        });
        for (auto& group : groups)
            workers.emplace_back([&group, &groupsDone, threads] {
                for (auto& p : group)
                    p->StartRound();
                auto deadline = Clock::now() + std::chrono::seconds(60);
                bool counted = false;
                // Every player is serviced until the whole round is over, as a running game would.
                while (Clock::now() < deadline && groupsDone.load() < threads) {
                    for (auto& p : group)
                        p->Step();
                    if (!counted &&
                        std::all_of(group.begin(), group.end(), [](auto& p) { return p->Done(); })) {
                        counted = true;
                        ++groupsDone;
                    }
                }
            });
        for (auto& w : workers)
            w.join();
        roundOver = true;
        watcher.join();
        auto [clients, rooms] = counts();
        std::printf("round %d: %.1f s, server rss %ld KiB, clients %ld, rooms %ld; matches %d, fallbacks %d, "
                    "killed %d, lost %d, states %d, events %d, random packets %d, failures %d, running %s\n",
                    round, Seconds(roundStart), rss(), clients, rooms, totals.Matches.load(),
                    totals.Fallbacks.load(), totals.Killed.load(), totals.Lost.load(),
                    totals.StatesReceived.load(), totals.EventsReceived.load(), hostileSent.load(),
                    totals.Failures.load(), running() ? "yes" : "NO");
        if (!server)
            std::printf("round %d: most rooms at once %ld, by relay: %s\n", round, peakRooms.load(),
                        peakEach.c_str());
    }
    stopHostile = true;
    hostile.join();
    groups.clear(); // every remaining client drops its connection without leaving first
    // The dead connections time out and their rooms go; the counters are read a few times a second.
    auto waitStart = Clock::now();
    std::pair<long, long> left{-1, -1};
    // A dropped player's seat then outlives it for the relay's seat time-to-live (3 s for the
    // server started here, 20 s on a cluster's relays) before its room may go.
    while (Seconds(waitStart) < 35) {
        left = counts();
        if (left.first == 0 && left.second == 0) break;
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 250); // the server's own counters are what is awaited
    }
    std::printf("after %.1f s: clients %ld, rooms %ld, server rss %ld KiB, running %s; failures %d\n",
                Seconds(waitStart), left.first, left.second, rss(), running() ? "yes" : "NO",
                totals.Failures.load() + signUpFailures.load());
    int code = 0;
    if (server) {
        std::string log = server->Log();
        auto tail = log.rfind("relay: clients ");
        if (tail != std::string::npos)
            std::printf("last counter line: %s", log.substr(tail, log.find('\n', tail) - tail + 1).c_str());
        code = server->Stop();
        std::printf("server stopped with exit code %d\n", code);
    }
    bool failed = left.second != 0 || code != 0 || totals.Failures.load() > 0 || signUpFailures.load() > 0;
    return failed ? 1 : 0;
}

// The load and fault run of zolt-server: N players sign up and play matches through relay rooms
// at once, some of them vanish mid-room without a word, and one client sends random bytes the
// whole time. Every round prints the server's memory and its room and client counts; at the end
// the run waits out the time-outs and checks that no room is left. Loopback only; bounded in time.
//
//   zolt-server-load [--players 500] [--rounds 3] [--match-seconds 3] [--kill-share 0.1]
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include "net/wire/Bytes.h"

#include <CLI/CLI.hpp>
#include <enet/enet.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <random>
#include <sstream>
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

// Shared by all client threads, hence the atomics. Nothing resets them between rounds, so the
// figures printed after a round are running totals.
struct Totals {
    std::atomic<int> Matches{0}, Fallbacks{0}, Killed{0}, StatesReceived{0}, EventsReceived{0}, Failures{0};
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
    // Moves the player on by at most one decision and never waits for an answer, so that one
    // thread can drive many players in turn. The usual path is Connecting, Searching, Playing,
    // Finished; a player who finds no partner passes through Waiting.
    void Step() {
        // Serviced in every phase, Finished included: the server drops a silent connection after 3
        // seconds, and players who are done early must last until the round is over.
        _relay->Service(0);
        switch (_phase) {
        case Phase::Connecting:
            if (Clock::now() < _since) break;
            // A room must be left before a new search. Later calls come back to this phase until
            // the client is out of the room and connected to the master again.
            if (_relay->InRoom()) {
                _relay->LeaveRoom(); // still in last round's room
            } else if (_relay->State() == ClientState::ConnectedToMaster && _relay->JoinRandomRoom()) {
                _phase = Phase::Searching;
                _since = Clock::now();
            } else if (_relay->State() == ClientState::Disconnected || Seconds(_since) > 10) {
                // Reached when the connection is lost or 10 seconds pass without a search being
                // started. The player gets a new client and stays in Connecting, so it tries again
                // within the same round.
                ++_totals.Failures;
                Reconnect();
                _since = Clock::now();
            }
            break;
        case Phase::Searching:
        case Phase::Waiting:
            // Tested first, so a player who joins a room with somebody in it goes straight to
            // Playing. Clearing _nextState makes the first state go out on the next step.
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
        // Replacing the pointer destroys the old client without LeaveRoom being called here, which
        // is how Play makes a player vanish. The callbacks set below capture `this`, so a
        // LoadPlayer must not move; main therefore keeps each one behind a unique_ptr.
        _relay = std::make_unique<RelayClient>();
        auto& cb = _relay->Callbacks;
        // No open room was found, so this player opens one for two and waits in it for the next
        // searcher.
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
        // Sends each event back with the same code and content but with RemoveFromRoomCache, the
        // counterpart of the AddToRoomCache used in Play, so a match exercises both cache modes.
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

    // Runs at 20 steps a second of match time, one step per call at most. The master client sends
    // piece states and events while the other player updates a room property, so both kinds of
    // traffic cross in one room.
    void Play() {
        double t = Seconds(_since);
        if (t >= _nextState) {
            // Advances by a fixed step and not from `t`, so a late thread catches up: at t = 0.12
            // with _nextState at 0.05 this call sends and sets 0.10, and the next call sends
            // again.
            _nextState += 0.05;
            if (_relay->IsMasterClient()) {
                // Eleven states of ten floats, 40 bytes each, for views 200 to 210: 220 messages a
                // second from each master client.
                for (int piece = 0; piece < 11; ++piece) {
                    std::vector<std::uint8_t> data;
                    Wire::ByteWriter w(data);
                    for (int i = 0; i < 10; ++i)
                        w.F32(static_cast<float>(piece + i));
                    _relay->SendState(200 + piece, std::move(data));
                }
                // True for the steps that fall in every tenth twentieth of a second, such as t =
                // 0.50 to 0.55, so about two events a second.
                if (static_cast<int>(t * 20) % 10 == 0)
                    _relay->RaiseEvent(10, {{"PlayerId", _p.PlayerId}}, Wire::EventCaching::AddToRoomCache);
            } else {
                const auto& props = _relay->CurrentRoom()->CustomProperties;
                // A missing or non-numeric value counts as 0, so the first update of a new room
                // writes 0.05.
                double tt = props.contains("TT") && props["TT"].is_number() ? props["TT"].get<double>() : 0.0;
                _relay->SetRoomProperties({{"TT", tt + 0.05}});
            }
            // Some vanish during the match: gone without a word, the server only notices when the
            // connection times out.
            if (std::uniform_real_distribution<double>(0, 1)(_random) < _killShare / (_matchSeconds * 20)) {
                ++_totals.Killed;
                // Finish must not be called here, because it would leave the room properly. The
                // new client connects during the rest of the round and is ready for the next one.
                Reconnect();
                _phase = Phase::Finished;
                return;
            }
        }
        // A match also ends, and is counted, when the player is no longer in the room before the
        // time is up.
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

// Starts a server, signs everybody up, plays the rounds and then checks that the server empties
// itself. The order at the end matters: the random sender stops and the players are destroyed
// before the wait, since any client still connected would keep the counters above zero.
int main(int argc, char** argv) {
    CLI::App app{"zolt-server-load: the load and fault run of zolt-server (loopback only)"};
    int players = 500, rounds = 3, threads = 10;
    double matchSeconds = 3, killShare = 0.1;
    app.add_option("--players", players, "players at once")->check(CLI::Range(2, 2000));
    app.add_option("--rounds", rounds, "matches each player plays")->check(CLI::Range(1, 100));
    app.add_option("--match-seconds", matchSeconds, "length of one match")->check(CLI::Range(0.5, 120.0));
    app.add_option("--kill-share", killShare, "share of the players that vanish during a match")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--threads", threads, "client threads")->check(CLI::Range(1, 64));
    CLI11_PARSE(app, argc, argv);

    auto start = Clock::now();
    // The one-second counter line and the 3-second peer time-out keep the final wait short. The
    // client limit of 4000 is twice the largest --players value, which leaves room for vanished
    // players whose old connections have not timed out yet.
    ZoltTest::ServerProcess server(
        {"--quiet", "--stats-interval", "1", "--max-clients", "4000", "--peer-timeout-ms", "3000"});
    std::printf("server pid %d, relay port %u, rss %ld KiB at start\n", server.Pid(), server.RelayPort(),
                RssKb(server.Pid()));

    // Everybody signs up and signs in, several at a time.
    std::vector<std::unique_ptr<ZoltTest::OnlinePlayer>> accounts(static_cast<std::size_t>(players));
    {
        std::vector<std::thread> workers;
        std::atomic<int> next{0}, failed{0};
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                // Each index is handed out once by the atomic counter, and the vector already has
                // its full size, so the threads write to separate elements and need no lock.
                for (int i; (i = next++) < players;) {
                    accounts[i] = std::make_unique<ZoltTest::OnlinePlayer>(server.Settings());
                    try {
                        accounts[i]->SignUp("Load Player " + std::to_string(i));
                    } catch (const std::exception& e) {
                        // A failed sign-up is counted and the run goes on; the account object
                        // already exists, so accounts[i] can still be dereferenced below.
                        ++failed;
                    }
                }
            });
        for (auto& w : workers)
            w.join();
        std::printf("%d players signed up and in (%d failed) in %.1f s, rss %ld KiB\n",
                    players - failed.load(), failed.load(), Seconds(start), RssKb(server.Pid()));
    }

    Totals totals;
    std::atomic<bool> stopHostile{false};
    std::atomic<int> hostileSent{0};
    // The id and token are copied into the thread, but the flag and the counter are passed by
    // reference, so the thread must be joined before they go out of scope.
    std::thread hostile(Hostile, server.RelayPort(), accounts[0]->PlayerId, accounts[0]->RealtimeToken,
                        std::cref(stopHostile), std::ref(hostileSent));

    std::vector<std::vector<std::unique_ptr<LoadPlayer>>> groups(static_cast<std::size_t>(threads));
    // Players are dealt out in turn, 50 to a thread with the defaults. A player stays in one group
    // and is stepped by that group's thread alone, so LoadPlayer needs no lock of its own.
    for (int i = 0; i < players; ++i)
        groups[i % threads].push_back(
            std::make_unique<LoadPlayer>(*accounts[i], totals, matchSeconds, killShare, 1000u + i));
    for (int round = 1; round <= rounds; ++round) {
        auto roundStart = Clock::now();
        std::vector<std::thread> workers;
        std::atomic<int> groupsDone{0};
        for (auto& group : groups)
            workers.emplace_back([&group, &groupsDone, threads] {
                for (auto& p : group)
                    p->StartRound();
                // Ends the round after 60 seconds even if a player never finishes.
                auto deadline = Clock::now() + std::chrono::seconds(60);
                bool counted = false;
                // Every player is serviced until the whole round is over, as a running game would.
                while (Clock::now() < deadline && groupsDone.load() < threads) {
                    for (auto& p : group)
                        p->Step();
                    // `counted` makes each group add itself once, as groupsDone must reach exactly
                    // the number of threads. A group left empty because there are fewer players
                    // than threads counts as done at once, since all_of is true for an empty
                    // range.
                    if (!counted &&
                        std::all_of(group.begin(), group.end(), [](auto& p) { return p->Done(); })) {
                        counted = true;
                        ++groupsDone;
                    }
                }
            });
        for (auto& w : workers)
            w.join();
        auto [clients, rooms] = Counts(server.Log());
        std::printf("round %d: %.1f s, server rss %ld KiB, clients %ld, rooms %ld; matches %d, fallbacks %d, "
                    "killed %d, "
                    "states %d, events %d, random packets %d, running %s\n",
                    round, Seconds(roundStart), RssKb(server.Pid()), clients, rooms, totals.Matches.load(),
                    totals.Fallbacks.load(), totals.Killed.load(), totals.StatesReceived.load(),
                    totals.EventsReceived.load(), hostileSent.load(), server.Running() ? "yes" : "NO");
    }
    stopHostile = true;
    hostile.join();
    groups.clear(); // every remaining client drops its connection without leaving first
    // The dead connections time out (3 s here) and their rooms go; the counter line comes every second.
    auto waitStart = Clock::now();
    std::pair<long, long> counts{-1, -1};
    // Leaves the loop as soon as a counter line shows no clients and no rooms, and gives up after
    // 15 seconds with the last counts read.
    while (Seconds(waitStart) < 15) {
        counts = Counts(server.Log());
        if (counts.first == 0 && counts.second == 0) break;
        // With no descriptors to watch, poll is simply a 250 ms pause between two looks at the
        // log.
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 250); // the server's own counter line is what is awaited
    }
    std::string log = server.Log();
    std::printf("after %.1f s: clients %ld, rooms %ld, server rss %ld KiB, running %s; failures %d\n",
                Seconds(waitStart), counts.first, counts.second, RssKb(server.Pid()),
                server.Running() ? "yes" : "NO", totals.Failures.load());
    auto tail = log.rfind("relay: clients ");
    if (tail != std::string::npos)
        std::printf("last counter line: %s", log.substr(tail, log.find('\n', tail) - tail + 1).c_str());
    int code = server.Stop();
    std::printf("server stopped with exit code %d\n", code);
    // Success needs a last count of zero rooms and a clean server exit. Failures and remaining
    // clients are printed but do not change the result; a log without any counter line leaves -1
    // and fails the run.
    return (counts.second == 0 && code == 0) ? 0 : 1;
}

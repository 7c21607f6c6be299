// zolt-server under load, each comparison a share in one run. The iteration "time" of these cases
// is a rate or a share (manual time), so that bench/run's ratio reads measured / baseline directly:
//   http-signin  sign-ins a second at the shipped password cost, against bare libsodium verifying
//                the same hash on as many threads as the server has hashing slots (aim: >= 0.8)
//   http-idle    backend requests a second with 1,000 idle keep-alive connections open, against
//                none open (aim: >= 0.9)
//   relay-burst  share of 4,000 relay clients connecting at once that are authenticated within
//                10 s, against all of them (aim: 1.0)
//   relay-flood  share of 500 players from other addresses that are in within 10 s while one
//                address floods the relay with 4,000 connects, against all of them (aim: >= 0.95)
#include "RelayBenchSupport.h"
#include "server/common/Crypto.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace RelayBench;
using namespace Zolt::Online;

constexpr double RunSeconds = 3.0;

int HashThreads() {
    return static_cast<int>(std::max(2u, std::min(8u, std::thread::hardware_concurrency())));
}

void RaiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// Runs `work` on `threads` threads for `seconds`; answers how many times it answered true.
template <class Work> double CountFor(int threads, double seconds, Work work) {
    std::atomic<long> done{0};
    std::vector<std::thread> pool;
    double until = NowSeconds() + seconds;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            while (NowSeconds() < until)
                if (work(t)) ++done;
        });
    for (auto& th : pool)
        th.join();
    return static_cast<double>(done.load());
}

// --- http-signin ---------------------------------------------------------------------------

void HttpSigninMeasured(benchmark::State& state) {
    int slots = HashThreads();
    ZoltTest::ServerProcess server(
        {"--quiet", "--password-hash-cost", "interactive", "--hash-slots", std::to_string(slots)});
    int clients = 2 * slots;
    for (int i = 0; i < clients; ++i) {
        httplib::Client c("127.0.0.1", server.IdentityPort());
        c.Post("/accounts",
               nlohmann::json{{"name", "signin" + std::to_string(i)}, {"password", "secret-pass"}}.dump(),
               "application/json");
    }
    std::vector<std::unique_ptr<httplib::Client>> http;
    for (int i = 0; i < clients; ++i) {
        http.push_back(std::make_unique<httplib::Client>("127.0.0.1", server.IdentityPort()));
        http.back()->set_keep_alive(true);
        http.back()->set_tcp_nodelay(true);
        http.back()->set_read_timeout(30);
    }
    for (auto _ : state) {
        double count = CountFor(clients, RunSeconds, [&](int t) {
            auto r = http[static_cast<std::size_t>(t)]->Post(
                "/login",
                nlohmann::json{{"name", "signin" + std::to_string(t)}, {"password", "secret-pass"}}.dump(),
                "application/json");
            return r && r->status == 200;
        });
        state.SetIterationTime(count / RunSeconds);
        state.counters["signins_per_second"] = count / RunSeconds;
    }
}
BENCHMARK(HttpSigninMeasured)->Name("http-signin/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void HttpSigninBaseline(benchmark::State& state) {
    Zolt::Server::Crypto::Init();
    std::string hash =
        Zolt::Server::Crypto::HashPassword("secret-pass", Zolt::Server::Crypto::HashCost::Interactive);
    for (auto _ : state) {
        double count = CountFor(HashThreads(), RunSeconds, [&](int) {
            return Zolt::Server::Crypto::VerifyPassword(hash, "secret-pass");
        });
        state.SetIterationTime(count / RunSeconds);
        state.counters["hashes_per_second"] = count / RunSeconds;
    }
}
BENCHMARK(HttpSigninBaseline)->Name("http-signin/baseline")->UseManualTime()->Iterations(1)->Repetitions(3);

// --- http-idle -----------------------------------------------------------------------------

/// A keep-alive connection that made one request and then stays quiet, from 127.0.0.`from`.
int IdleConnection(std::uint16_t port, int from) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl((127u << 24) | static_cast<unsigned>(from));
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) return fd;
    const char request[] = "GET /healthz HTTP/1.1\r\nHost: b\r\n\r\n";
    ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
    char answer[512];
    ::recv(fd, answer, sizeof answer, 0);
    return fd;
}

double BackendRate(bool idleOpen) {
    ZoltTest::ServerProcess server({"--quiet", "--password-hash-cost", "minimum", "--backend-rate", "0"});
    constexpr int Clients = 8;
    std::vector<std::unique_ptr<ZoltTest::OnlinePlayer>> players;
    std::vector<std::unique_ptr<httplib::Client>> http;
    for (int i = 0; i < Clients; ++i) {
        players.push_back(std::make_unique<ZoltTest::OnlinePlayer>(server.Settings()));
        players.back()->SignUp("idle" + std::to_string(i));
        http.push_back(std::make_unique<httplib::Client>("127.0.0.1", server.BackendPort()));
        http.back()->set_keep_alive(true);
        http.back()->set_tcp_nodelay(true); // the head and the body go out without waiting for an ack
        http.back()->set_bearer_token_auth(players.back()->Backend.SessionTicket());
    }
    std::vector<int> idle;
    if (idleOpen)
        for (int i = 0; i < 1000; ++i)
            idle.push_back(IdleConnection(server.BackendPort(), 2 + i % 10)); // 100 from each address
    double count = CountFor(Clients, RunSeconds, [&](int t) {
        auto r = http[static_cast<std::size_t>(t)]->Post("/Client/GetUserData", "{}", "application/json");
        return r && r->status == 200;
    });
    for (int fd : idle)
        ::close(fd);
    return count / RunSeconds;
}

void HttpIdleMeasured(benchmark::State& state) {
    RaiseFileLimit();
    for (auto _ : state) {
        double rate = BackendRate(true);
        state.SetIterationTime(rate);
        state.counters["requests_per_second"] = rate;
    }
}
BENCHMARK(HttpIdleMeasured)->Name("http-idle/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void HttpIdleBaseline(benchmark::State& state) {
    for (auto _ : state) {
        double rate = BackendRate(false);
        state.SetIterationTime(rate);
        state.counters["requests_per_second"] = rate;
    }
}
BENCHMARK(HttpIdleBaseline)->Name("http-idle/baseline")->UseManualTime()->Iterations(1)->Repetitions(3);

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
        double cpu0 = ProcessCpuSeconds(server.Pid());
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
        state.counters["server_cpu_share"] =
            (ProcessCpuSeconds(server.Pid()) - cpu0) / (NowSeconds() - start);
        std::vector<double> ready;
        for (double at : readyAt)
            if (at > 0) ready.push_back(at);
        double share = static_cast<double>(ready.size()) / BurstClients;
        state.SetIterationTime(share);
        state.counters["authenticated"] = static_cast<double>(ready.size());
        state.counters["p99_seconds"] = P99(ready);
        int states[8] = {};
        for (auto& c : clients)
            ++states[static_cast<int>(c->State())];
        state.counters["still_connecting"] = states[static_cast<int>(ClientState::Connecting)];
        state.counters["still_authenticating"] = states[static_cast<int>(ClientState::Authenticating)];
        state.counters["disconnected"] = states[static_cast<int>(ClientState::Disconnected)];
    }
}
BENCHMARK(RelayBurstMeasured)->Name("relay-burst/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void RelayBurstBaseline(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(1.0); // every client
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
        int in = 0;
        while (NowSeconds() - start < 10.0 && in < FloodPlayers) {
            serviceFlood();
            in = 0;
            for (auto& c : players) {
                c->Service(0);
                if (c->IsConnectedAndReady()) ++in;
            }
        }
        enet_host_destroy(flood);
        double share = static_cast<double>(in) / FloodPlayers;
        state.SetIterationTime(share);
        state.counters["players_in"] = in;
    }
}
BENCHMARK(RelayFloodMeasured)->Name("relay-flood/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void RelayFloodBaseline(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(1.0); // every player
}
BENCHMARK(RelayFloodBaseline)->Name("relay-flood/baseline")->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace

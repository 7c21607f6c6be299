// zolt-server's HTTP services under load, each comparison a share in one run. The iteration
// "time" of these cases is a rate (manual time), so that bench/run's ratio reads measured / baseline:
//   http-signin  sign-ins a second at the shipped password cost, against bare libsodium verifying
//                the same hash on as many threads as the server has hashing slots (aim: >= 0.8)
//   http-idle    backend requests a second with 1,000 idle keep-alive connections open, against
//                none open (aim: >= 0.9)
#include "RelayBenchSupport.h" // clocks and the server process
#include "server/common/Crypto.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace RelayBench;
using namespace Zolt::Online;

constexpr double RunSeconds = 3.0;

int HashThreads() {
    return static_cast<int>(std::max(2u, std::min(8u, std::thread::hardware_concurrency())));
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
        state.counters["per_second"] = count / RunSeconds;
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
        state.counters["per_second"] = count / RunSeconds;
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
        state.counters["per_second"] = rate;
    }
}
BENCHMARK(HttpIdleMeasured)->Name("http-idle/measured")->UseManualTime()->Iterations(1)->Repetitions(3);

void HttpIdleBaseline(benchmark::State& state) {
    for (auto _ : state) {
        double rate = BackendRate(false);
        state.SetIterationTime(rate);
        state.counters["per_second"] = rate;
    }
}
BENCHMARK(HttpIdleBaseline)->Name("http-idle/baseline")->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace

// zolt-server as several processes: roles, shared keys and store, and what every process serves
// to operators.
#include "server/common/Metrics.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>

namespace ZoltTest {

using namespace Zolt::Online;

namespace {

// Two different keys of equal length: processes given the same one form a cluster, and KeyB stands
// for a process outside it.
const char* const KeyA = "1111111111111111111111111111111111111111111111111111111111111111";
const char* const KeyB = "2222222222222222222222222222222222222222222222222222222222222222";

// Writes a JSON file with the key as its single field and returns the path for `--secrets`. The
// key is pasted in unescaped, so it must hold no quote or backslash.
std::string SecretsFile(const TempFolder& dir, const std::string& name, const char* key) {
    dir.Write(name, std::string(R"({"RealtimeTokenKey": ")") + key + "\"}\n");
    return (dir / name).string();
}

// Fetches a path from a local port. With no answer at all, the body is empty and `*status` becomes
// -1, so a refused connection differs from an empty reply with a status of its own.
std::string Get(std::uint16_t port, const std::string& path, int* status = nullptr) {
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get(path);
    if (status) *status = answer ? answer->status : -1;
    return answer ? answer->body : std::string();
}

} // namespace

TEST(MetricsText, EachFamilyOnceWithItsSamplesTogether) {
    Zolt::Server::MetricsText m;
    m.Counter("zolt_requests_total", "requests", 3, "service=\"identity\"");
    m.Gauge("zolt_rooms", "rooms", 2.5);
    // Added after the gauge, yet expected under the first counter: samples are grouped by family,
    // not by call order. The value has eight digits because default stream formatting of a double
    // would give 1.23457e+07.
    m.Counter("zolt_requests_total", "requests", 12345678, "service=\"backend\"");
    EXPECT_EQ(m.Text(), "# HELP zolt_requests_total requests\n"
                        "# TYPE zolt_requests_total counter\n"
                        "zolt_requests_total{service=\"identity\"} 3\n"
                        "zolt_requests_total{service=\"backend\"} 12345678\n"
                        "# HELP zolt_rooms rooms\n"
                        "# TYPE zolt_rooms gauge\n"
                        "zolt_rooms 2.5\n");
}

TEST(ClusterRoles, ProcessesSharingKeysAndStoreServeOnePlayerWhereverItsRequestsGo) {
    TempFolder dir;
    std::string shared = SecretsFile(dir, "shared.json", KeyA);
    std::string store = TestPostgres().NewDatabase();
    // Both front processes get the same store and key, while the relays get no store: a relay is
    // given only the key to judge a token by.
    ServerProcess front({"--role", "identity,backend", "--store", store, "--secrets", shared});
    ServerProcess second({"--role", "identity,backend", "--store", store, "--secrets", shared});
    ServerProcess relay({"--role", "relay", "--secrets", shared});
    ServerProcess stranger({"--role", "relay", "--secrets", SecretsFile(dir, "other.json", KeyB)});

    ServiceSettings settings = front.Settings();
    // `front` has no relay role, so the port has to come from the relay's own process.
    settings.RelayPort = relay.RelayPort();
    OnlinePlayer ada(settings);
    ada.SignUp("Ada");
    EXPECT_TRUE(ada.ConnectRelay()) << relay.Log();

    // The other identity and backend process knows the account, the session and the token.
    ServiceSettings other = second.Settings();
    other.RelayPort = relay.RelayPort();
    OnlinePlayer again(other);
    std::optional<Result<IdentitySession>> login;
    // The optional stays empty until the callback runs, which keeps "no answer yet" apart from
    // "answered with an error".
    again.Identity.Login("Ada", "secret-Ada", [&](const Result<IdentitySession>& r) { login = r; });
    // One pump drives both clients, so it serves the identity wait and the backend wait further
    // down.
    Pump pump({}, {&again.Backend}, {&again.Identity});
    ASSERT_TRUE(pump.Until([&] { return login.has_value(); }));
    ASSERT_TRUE(login->Ok) << login->Error.Message;
    std::optional<Result<LoginResult>> backendLogin;
    LoginRequest request;
    request.AccessToken = ada.AccessToken; // issued by the first process
    again.Backend.Login(request, [&](const Result<LoginResult>& r) { backendLogin = r; });
    ASSERT_TRUE(pump.Until([&] { return backendLogin.has_value(); }));
    ASSERT_TRUE(backendLogin->Ok) << backendLogin->Error.Message;
    EXPECT_EQ(backendLogin->Value.PlayerId, ada.PlayerId);
    // The account was created through `front`; finding it here rather than creating it shows that
    // both processes read one store.
    EXPECT_FALSE(backendLogin->Value.NewlyCreated);

    // A relay with other keys refuses the token.
    ServiceSettings strangers = settings;
    strangers.RelayPort = stranger.RelayPort();
    OnlinePlayer lost(strangers);
    // `lost` never signs up. It borrows Ada's id and the very token that `relay` accepted, which
    // leaves the relay's key as the difference under test.
    lost.PlayerId = ada.PlayerId;
    lost.RealtimeToken = ada.RealtimeToken;
    EXPECT_FALSE(lost.ConnectRelay());
    EXPECT_EQ(stranger.Log().find(KeyB), std::string::npos) << "a key reached the log";
}

TEST(ClusterRoles, AClusterProcessWithoutSharedKeysDoesNotStartAndTheEnvironmentCanHoldThem) {
    TempFolder dir;
    std::string store = TestPostgres().NewDatabase();
    EXPECT_THROW(ServerProcess({"--role", "relay"}), std::runtime_error);
    EXPECT_THROW(ServerProcess({"--store", store}), std::runtime_error) << "a shared store is a cluster too";
    ::setenv("ZOLT_REALTIME_TOKEN_KEY", KeyA, 1);
    // Declared outside the macro because the relay must outlive that statement and serve Ada
    // below.
    std::unique_ptr<ServerProcess> relay;
    // The vector is spelled out because `make_unique` can't deduce a type from a braced list.
    EXPECT_NO_THROW(relay = std::make_unique<ServerProcess>(std::vector<std::string>{"--role", "relay"}));
    ::unsetenv("ZOLT_REALTIME_TOKEN_KEY");
    // Started after the variable is unset, so its key can come only from the file.
    ServerProcess front(
        {"--role", "identity,backend", "--store", store, "--secrets", SecretsFile(dir, "shared.json", KeyA)});
    // `EXPECT_NO_THROW` lets the test go on after a failure, which would leave this pointer null.
    ASSERT_TRUE(relay);
    ServiceSettings settings = front.Settings();
    settings.RelayPort = relay->RelayPort();
    OnlinePlayer ada(settings);
    ada.SignUp("Ada");
    EXPECT_TRUE(ada.ConnectRelay()) << "the key from the environment is the file's";
    EXPECT_FALSE(std::filesystem::exists(relay->DataDir() / "secrets.json")) << "no key of its own";
}

TEST(ClusterOperations, EveryProcessAnswersHealthAndMetricsOfItsOwnServices) {
    TempFolder dir;
    std::string shared = SecretsFile(dir, "shared.json", KeyA);
    // Started without a role, it is expected to report relay and HTTP metrics together.
    ServerProcess all;
    ServerProcess relay({"--role", "relay", "--secrets", shared});
    ServerProcess front(
        {"--role", "identity,backend", "--store", TestPostgres().NewDatabase(), "--secrets", shared});
    // This sign-up causes the request counts expected of `front` below.
    OnlinePlayer ada(front.Settings());
    ada.SignUp("Ada");

    // `Has` and `HasNot` are matched as substrings of the metrics text, so an entry may stop
    // before the value where the number doesn't matter, or name just a prefix such as `zolt_http`
    // to rule out a whole group.
    struct Case {
        ServerProcess* Process;
        std::vector<std::string> Has;
        std::vector<std::string> HasNot;
    };
    for (const Case& c :
         {Case{&all,
               {"zolt_relay_rooms 0", "zolt_relay_dropped_messages_total{reason=\"malformed\"} 0",
                "zolt_http_requests_total{service=\"backend\"}"},
               {}},
          Case{&relay, {"zolt_relay_clients 0", "zolt_relay_states_per_second"}, {"zolt_http"}},
          Case{&front,
               {"zolt_http_requests_total{service=\"identity\"} 1", // the sign-up signs in too
                "zolt_http_requests_total{service=\"backend\"} 2"},
               {"zolt_relay"}}}) {
        int status = 0;
        EXPECT_EQ(Get(c.Process->MetricsPort(), "/healthz", &status), "ok\n");
        EXPECT_EQ(status, 200);
        // `Get` overwrites `status` on every call, so a failed fetch shows as -1 and not as the
        // 200 left by the health check.
        std::string metrics = Get(c.Process->MetricsPort(), "/metrics", &status);
        EXPECT_EQ(status, 200);
        for (const std::string& line : c.Has)
            EXPECT_NE(metrics.find(line), std::string::npos) << line << " in\n" << metrics;
        // An empty text would pass this loop; the status check and the `Has` entries above rule
        // that out.
        for (const std::string& line : c.HasNot)
            EXPECT_EQ(metrics.find(line), std::string::npos) << line << " in\n" << metrics;
    }
    // The load balancer checks the HTTP services on their own ports.
    int status = 0;
    Get(front.BackendPort(), "/healthz", &status);
    EXPECT_EQ(status, 200);
    Get(front.IdentityPort(), "/healthz", &status);
    EXPECT_EQ(status, 200);
}

} // namespace ZoltTest

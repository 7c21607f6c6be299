// zolt-server: the sign-in provider, the backend and the realtime relay, in one process or spread
// over the processes of a cluster by --role.
#include "server/backend/BackendHttp.h"
#include "server/common/Crypto.h"
#include "server/common/HttpServer.h"
#include "server/common/Metrics.h"
#include "server/common/Secrets.h"
#include "server/directory/RoomDirectory.h"
#include "server/directory/SeatDirectory.h"
#include "server/identity/IdentityHttp.h"
#include "server/identity/RedisFailureCounts.h"
#include "server/main/Options.h"
#include "server/relay/RelayServer.h"
#include "server/store/OpenStore.h"
#include "server/verify/ReplayVerifier.h"

#include <enet/enet.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

using namespace Zolt::Server;

namespace {

/// The HTTP settings of every service, from the flags.
HttpServerSettings HttpSettings(const ServerOptions& o) {
    // Settings that are not assigned here keep the defaults of HttpServerSettings. The result is a
    // fresh copy for each caller, so main can lower the workers of the operations server without
    // touching the other two.
    HttpServerSettings s;
    s.Workers = o.HttpThreads;
    s.QueueLength = o.HttpQueue;
    s.MaxBodyBytes = o.MaxRequestBytes;
    s.HeadTimeoutSeconds = o.HttpHeadTimeout;
    s.IdleTimeoutSeconds = o.HttpIdleTimeout;
    s.MinBodyBytesPerSecond = o.HttpMinBodyRate;
    s.MaxConnectionsPerAddress = o.HttpMaxConnectionsPerAddress;
    s.MaxConnections = o.HttpMaxConnections;
    s.TrustedProxies = o.TrustedProxies;
    // A replay of a match against the computer is larger than any other request.
    s.LargerBodies = {{"/Client/SubmitReplay", Backend::MaxReplayBodyBytes}};
    return s;
}

/// Every idle keep-alive connection is an open file: take all the descriptors the system allows.
void RaiseFileLimit() {
    // A process may raise its soft limit up to the hard one without privileges. With a soft limit
    // of 1,024 and a hard one of 524,288 it ends at 524,288. If either call fails the old limit
    // stays and start-up goes on.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// One process makes its own keys; the processes of a cluster must share theirs. A verifier alone
/// signs and checks nothing.
Secrets LoadSecrets(const ServerOptions& o) {
    // This case comes first so that a process with only the verifier role needs neither a secrets
    // file nor the environment variable, although InCluster would call it a cluster process. The
    // random key merely fills the place that main passes on to RealtimeTokens.
    if (!o.RunIdentity && !o.RunBackend && !o.RunRelay) {
        Secrets unused; // random, in memory only
        // The characters of the hex text are used as key bytes just as they are; they are not
        // decoded.
        for (char c : Crypto::RandomHex(32))
            unused.RealtimeTokenKey.push_back(static_cast<std::uint8_t>(c));
        return unused;
    }
    // The order is the precedence: a named file beats the environment, and keys kept in the data
    // folder come last, only for a process on its own. So --role relay without a file or the
    // variable throws here, and main ends with exit code 1 before any socket is opened.
    if (!o.SecretsFile.empty()) return Secrets::Load(o.SecretsFile);
    if (auto fromEnvironment = Secrets::FromEnvironment()) return *fromEnvironment;
    if (InCluster(o))
        throw std::runtime_error(std::string("a cluster process needs its keys from --secrets FILE or ") +
                                 Secrets::KeyVariable +
                                 ": keys made per process would refuse each other's tokens");
    return Secrets::LoadOrCreate(o.DataDir);
}

/// /healthz answers 200 while `healthy` says so (and 503 otherwise); /metrics renders `metrics`.
void RegisterOperations(Http::Router& router, MetricsRegistry& metrics, std::function<bool()> healthy) {
    // The handler keeps its own copy of healthy, since the parameter is gone when this function
    // returns. The registry below is held by reference instead, so it must live longer than the
    // router; main declares it earlier for that reason's sake.
    router.Get("/healthz", [healthy](const Http::Request&, Http::Response& res) {
        bool ok = healthy();
        res.Status = ok ? 200 : 503;
        res.SetContent(ok ? "ok\n" : "unavailable\n", "text/plain");
    });
    router.Get("/metrics", [&metrics](const Http::Request&, Http::Response& res) {
        // This content type names the Prometheus text format and its version, by which a scraper
        // picks its parser.
        res.SetContent(metrics.Render(), "text/plain; version=0.0.4");
    });
}

// Registers a callback that holds the relay by reference, so the relay must still exist whenever
// the metrics are rendered. The callback takes one snapshot and reads all its numbers from it, so
// rooms, clients and counters belong together.
void AddRelayMetrics(MetricsRegistry& metrics, const RelayServer& relay) {
    metrics.Add([&relay](MetricsText& m) {
        RelaySnapshot s = relay.Snapshot();
        const RelayCounters& c = s.Counters;
        m.Gauge("zolt_relay_rooms", "rooms open on this relay", static_cast<double>(s.Rooms));
        m.Gauge("zolt_relay_clients", "clients connected to this relay", static_cast<double>(s.Clients));
        m.Gauge("zolt_relay_states_per_second", "view states forwarded a second, over the last second",
                s.StatesPerSecond);
        m.Counter("zolt_relay_states_total", "view states forwarded", static_cast<double>(c.StatesForwarded));
        m.Counter("zolt_relay_connections_total", "connections accepted", static_cast<double>(c.Connections));
        m.Counter("zolt_relay_redirects_total", "clients sent to the relay that holds their room",
                  static_cast<double>(c.Redirects));
        // These counters share one metric name and differ in the label, such as
        // reason="oversized", so a query can add them up or split them. A new reason needs just
        // one more row here.
        const std::pair<const char*, std::uint64_t> dropped[] = {{"malformed", c.Malformed},
                                                                 {"oversized", c.Oversized},
                                                                 {"rate_limited", c.RateLimited},
                                                                 {"unauthenticated", c.Unauthenticated},
                                                                 {"auth_failure", c.AuthFailures},
                                                                 {"not_controller", c.NotController},
                                                                 {"crowded", c.Crowded}};
        for (const auto& [reason, count] : dropped)
            m.Counter("zolt_relay_dropped_messages_total", "messages and clients refused, by reason",
                      static_cast<double>(count), std::string("reason=\"") + reason + "\"");
    });
}

// The service name is copied into the callback and the server is held by reference. The label,
// such as service="backend", keeps the figures of the two HTTP services apart under the same
// metric names.
void AddHttpMetrics(MetricsRegistry& metrics, const std::string& service, const HttpServer& server) {
    metrics.Add([service, &server](MetricsText& m) {
        std::string label = "service=\"" + service + "\"";
        HttpServer::Counters c = server.Count();
        m.Counter("zolt_http_requests_total", "HTTP requests answered", static_cast<double>(c.Answered),
                  label);
        m.Counter("zolt_http_server_errors_total", "HTTP requests answered with a 5xx status",
                  static_cast<double>(c.ServerErrors), label);
        m.Gauge("zolt_http_connections", "HTTP connections open", static_cast<double>(c.Open), label);
        m.Counter("zolt_http_refused_connections_total", "HTTP connections closed at once for the caps",
                  static_cast<double>(c.Refused), label);
    });
}

} // namespace

// Brings the process up in a fixed order: flags, signal mask, libraries, data folder, keys, store,
// listening sockets, services, and last the HTTP servers. Sockets are opened before the services
// are built because the real port numbers go into the URLs and the relay's address. The main
// thread then runs the relay, or waits if there is none, until a stop signal. It returns 0 after a
// normal stop, 1 when start-up fails, and whatever ParseOptions says when that ends the run.
int main(int argc, char** argv) {
    ServerOptions options;
    // Comes before anything with an effect, so --help, --version and a bad flag leave no folder or
    // store behind.
    if (int code = ParseOptions(argc, argv, options); code >= 0) return code;

    // SIGINT and SIGTERM are taken by one waiting thread, so every other thread runs undisturbed.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before the first one starts. A thread
    // created earlier could still receive SIGTERM and end the process at once, without the orderly
    // stop. A blocked signal stays pending until sigwait takes it, so one that arrives during
    // start-up is not lost.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a socket that the other side has closed raises SIGPIPE, which would end the whole
    // process. Ignored, the write simply fails with an error for that one connection.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ,
                SIG_IGN); // a file at its size limit fails its write (the store answers busy), no more

    if (!Crypto::Init() || enet_initialize() != 0) {
        std::cerr << "zolt-server: cannot initialise the crypto or network library\n";
        return 1;
    }
    Log log(options.Quiet);
    std::error_code ec;
    // Errors go into ec instead of being thrown; the is_directory test below decides whether the
    // folder can be used. It is closed to other users because the store and generated keys may lie
    // in it.
    std::filesystem::create_directories(options.DataDir, ec);
    std::filesystem::permissions(options.DataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    if (!std::filesystem::is_directory(options.DataDir)) {
        std::cerr << "zolt-server: cannot use the data folder " << options.DataDir << "\n";
        return 1;
    }

    try {
        Secrets secrets = LoadSecrets(options);
        // The backend and the relay are given this one object and therefore the same key, which
        // lets the relay check tokens that the backend issues.
        RealtimeTokens tokens(secrets.RealtimeTokenKey);
        MetricsRegistry metrics;

        std::unique_ptr<Store> store;
        std::unique_ptr<Results::ResultsRecorder> results;
        if (options.RunIdentity || options.RunBackend || options.RunRelay || options.RunVerifier) {
            store =
                OpenStore(options.Store, options.DataDir, static_cast<std::size_t>(options.StoreConnections));
            // The cut-off is one day back: at 1,700,000,000 it is 1,699,913,600.
            store->Purge(Http::UnixNow() - 24 * 3600);
            // The relay records the matches of its rooms (and so opens the store too).
            results = std::make_unique<Results::ResultsRecorder>(*store, log, options.Backend.Boards);
            if (options.RunRelay && !options.RunBackend && options.Store.empty())
                log.Failure("relay",
                            "the matches of this relay are recorded in zolt.db of its own data folder, "
                            "where no backend reads them; give it the backend's --store");
        }

        RaiseFileLimit();
        // The servers are built on these routers while the service routes are still missing. The
        // routes are added further down, once the services exist, and Start() comes after that.
        Http::Router identityRoutes = IdentityRouter();
        Http::Router backendRoutes = BackendRouter();
        // This handler gives the operations server plain-text errors, in keeping with the plain
        // texts of /healthz and /metrics.
        Http::Router operationsRoutes(
            [](Http::Response& res, int status, const std::string&, const std::string& message) {
                res.Status = status;
                res.SetContent(message + "\n", "text/plain");
            });
        HttpServerSettings operationsSettings = HttpSettings(options);
        // Two threads instead of --http-threads: this server has only /healthz and /metrics to
        // answer.
        operationsSettings.Workers = 2;
        HttpServer identityHttp(identityRoutes, HttpSettings(options), log, "identity");
        HttpServer backendHttp(backendRoutes, HttpSettings(options), log, "backend");
        HttpServer operationsHttp(operationsRoutes, operationsSettings, log, "operations");
        std::string listenError;
        // Listen returns the port really opened, which matters when the flag was 0, or a negative
        // number on failure. A role that does not run gives 0, which is not an error.
        int identityPort =
            options.RunIdentity ? identityHttp.Listen(options.Host, options.IdentityPort, listenError) : 0;
        // Each step is tried only if the ones before it succeeded, so listenError still holds the
        // first failure when it is printed below.
        int backendPort = options.RunBackend && identityPort >= 0
                              ? backendHttp.Listen(options.Host, options.BackendPort, listenError)
                              : 0;
        int metricsPort =
            identityPort >= 0 && backendPort >= 0
                ? operationsHttp.Listen(options.Host, static_cast<std::uint16_t>(options.MetricsPort),
                                        listenError)
                : 0;
        if (identityPort < 0 || backendPort < 0 || metricsPort < 0) {
            std::cerr << "zolt-server: " << listenError << "\n";
            return 1;
        }
        // The relay and the HTTP services each talk to the directory over a connection of their own.
        std::unique_ptr<RoomDirectory> relayDirectory, backendDirectory;
        std::unique_ptr<RelayServer> relay;
        if (options.RunRelay) {
            // The rooms are kept in the data folder as they change: a relay started again brings
            // back the matches under way.
            options.Relay.ArchiveFile = options.DataDir / "relay-rooms.msgpack";
            relay = std::make_unique<RelayServer>(options.Relay, tokens, log);
            relay->RecordResultsWith(results.get());
            std::string error;
            // Must come before the directory part, because relay->Port() is needed there and is
            // known only once the socket is open.
            if (!relay->Listen(options.Host, options.RelayPort, error)) {
                std::cerr << "zolt-server: " << error << "\n";
                return 1;
            }
            AddRelayMetrics(metrics, *relay);
            if (!options.Directory.empty()) {
                relayDirectory = std::make_unique<RoomDirectory>(options.Directory);
                std::string address = options.RelayAddress.empty()
                                          ? options.Host + ":" + std::to_string(relay->Port())
                                          : options.RelayAddress;
                relay->UseDirectory(*relayDirectory, options.RelayId.empty() ? address : options.RelayId,
                                    address);
                // A directory that does not answer is logged and does not stop the start, so the
                // relay and the directory may come up in either order.
                if (!relay->Register())
                    log.Failure("relay", "the room directory " + options.Directory + " does not answer yet");
            }
        }
        if (options.RunBackend && !options.Directory.empty())
            backendDirectory = std::make_unique<RoomDirectory>(options.Directory);

        // These are this process's own addresses, printed at the end; the public ones, if given,
        // go to clients. Without the identity role the port is 0 and this URL is of no use, but
        // ParseOptions has then already demanded --identity-url from a backend.
        std::string identityUrl = "http://" + options.Host + ":" + std::to_string(identityPort) + "/";
        std::string backendUrl = "http://" + options.Host + ":" + std::to_string(backendPort) + "/";
        options.Backend.IdentityUrl =
            options.PublicIdentityUrl.empty() ? identityUrl : options.PublicIdentityUrl;
        options.Backend.BackendUrl = options.PublicBackendUrl.empty() ? backendUrl : options.PublicBackendUrl;
        std::unique_ptr<IdentityService> identity;
        std::unique_ptr<BackendService> backend;
        // Counts within this process unless a directory is in use; then UseShared below moves the
        // decision there.
        Http::RateLimiter limiter(options.BackendRate, options.BackendBurst);
        // The store answers a trivial read while it is reachable.
        auto storeHealthy = [&store] {
            try {
                store->FindAccountById("");
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        // Built even without the identity role, because BackendService below needs it. Only the
        // routes depend on the role.
        if (store) identity = std::make_unique<IdentityService>(*store, log, options.Identity);
        // Failed log-ins count for the whole cluster, whichever process a guess reaches.
        if (identity && options.RunIdentity && !options.Directory.empty())
            identity->UseSharedFailures(std::make_unique<RedisFailureCounts>(options.Directory));
        // The routes of /healthz and /metrics are added to this server too, on the one shared
        // registry, so each port shows the figures of the whole process.
        if (options.RunIdentity) {
            RegisterIdentityRoutes(identityRoutes, *identity);
            RegisterOperations(identityRoutes, metrics, storeHealthy);
            AddHttpMetrics(metrics, "identity", identityHttp);
        }
        if (options.RunBackend) {
            // Both pointers are set here: the backend role opens the store, and an open store
            // brings an IdentityService with it.
            backend = std::make_unique<BackendService>(*store, *identity, tokens, log, options.Backend);
            if (backendDirectory) {
                RoomDirectory& directory = *backendDirectory;
                // A player with a seat held on some relay goes back there; anyone else to the
                // relay with the most room.
                backend->UseRelayAssigner(
                    [&directory, seats = SeatDirectory(directory.Link())](
                        const std::string& player) mutable -> std::optional<std::string> {
                        if (auto seat = seats.Find(player, Http::UnixNowMs())) return seat->Address;
                        auto chosen = directory.AssignRelay(Http::UnixNowMs());
                        // No value means that the directory could name no relay; the backend gets
                        // that answer instead of an invented address.
                        if (!chosen) return std::nullopt;
                        return chosen->Address;
                    });
                // A player's calls count against one allowance, whichever process answers them.
                limiter.UseShared([&directory](const std::string& key, double rate, double burst) {
                    // The prefix keeps these allowances apart from other keys in the same
                    // directory: key K is counted as "backend:K".
                    return directory.Allow("backend:" + key, rate, burst, Http::UnixNowMs());
                });
            }
            RegisterBackendRoutes(backendRoutes, *backend, limiter);
            RegisterOperations(backendRoutes, metrics, storeHealthy);
            AddHttpMetrics(metrics, "backend", backendHttp);
        }
        std::unique_ptr<Verify::ReplayVerifier> verifier;
        if (options.RunVerifier) {
            Verify::VerifierSettings v;
            v.Workers = options.VerifyWorkers;
            v.TimeLimitSeconds = options.VerifyTimeLimit;
            v.WorkDir = options.DataDir / "verify";
            // Without the flag the search starts from the path of the running program, which Linux
            // gives as the link /proc/self/exe, so it does not depend on the current folder. If
            // the link cannot be read the path is empty and ec takes the error.
            v.Program =
                options.ReplayChecker.empty()
                    ? Verify::ReplayChecker::FindProgram(std::filesystem::read_symlink("/proc/self/exe", ec))
                    : options.ReplayChecker;
            verifier = std::make_unique<Verify::ReplayVerifier>(*store, log, options.Backend.Boards, v);
            // Tells the verifier at once when the backend of the same process queues a replay. A
            // verifier in another process gets no such call, since the hook exists only where both
            // roles run together.
            if (backend) backend->UseReplayQueued([&verifier] { verifier->Notify(); });
            metrics.Add([&verifier](MetricsText& m) {
                // Verified and refused replays share one metric name and differ in the verdict
                // label. Replays that the checker could not judge are counted under a name of
                // their own, so they do not look like refusals.
                Verify::ReplayVerifier::Counters c = verifier->Count();
                m.Counter("zolt_verify_replays_total", "replays of matches against the computer decided",
                          static_cast<double>(c.Verified), "verdict=\"verified\"");
                m.Counter("zolt_verify_replays_total", "replays of matches against the computer decided",
                          static_cast<double>(c.Refused), "verdict=\"refused\"");
                m.Counter("zolt_verify_checker_failures_total", "re-plays the checker could not judge",
                          static_cast<double>(c.CheckerFailures));
            });
            verifier->Start();
            log.Info("verify", "replays are played again by " +
                                   (v.Program.empty() ? std::string("nothing") : v.Program.string()));
        }
        // Registered whatever the roles are, so a relay or a verifier without an HTTP service of
        // its own can still be watched.
        RegisterOperations(operationsRoutes, metrics, [&] { return !store || storeHealthy(); });
        // From here on requests are answered, so the routes, the hooks and the services behind
        // them must be complete by now.
        if (options.RunIdentity) identityHttp.Start();
        if (options.RunBackend) backendHttp.Start();
        operationsHttp.Start();

        std::atomic<bool> stop{false};
        std::mutex stopMutex;
        std::condition_variable stopped;
        std::thread signalThread([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            // Setting stop under the mutex closes a gap: the waiting main thread could otherwise
            // test it, find it false, miss the notification and then sleep for good. It is atomic
            // as well because the relay reads it without this mutex.
            std::lock_guard lock(stopMutex);
            stop = true;
            stopped.notify_all();
        });

        if (options.RunIdentity) std::printf("zolt-server identity %s\n", identityUrl.c_str());
        if (options.RunBackend) std::printf("zolt-server backend %s\n", backendUrl.c_str());
        if (relay)
            std::printf("zolt-server relay udp://%s:%u\n", options.Host.c_str(),
                        static_cast<unsigned>(relay->Port()));
        std::printf("zolt-server metrics http://%s:%d/metrics\n", options.Host.c_str(), metricsPort);
        std::printf("zolt-server ready\n");
        // Output to a pipe or a file is buffered in blocks, so without the flush a program waiting
        // for "zolt-server ready" would wait on.
        std::fflush(stdout);
        log.Info("server", "data in " + options.DataDir.string());

        // The relay does its work on the main thread and Run returns once stop is set. Without a
        // relay the thread sleeps here; the condition is tested again after each wake-up, so a
        // spurious one does no harm.
        if (relay) {
            relay->Run(stop);
        } else {
            std::unique_lock lock(stopMutex);
            stopped.wait(lock, [&] { return stop.load(); });
        }

        // The backend stops before the verifier, since its requests may call verifier->Notify().
        // The operations server goes last, so health and metrics stay reachable while the others
        // wind down.
        identityHttp.Stop();
        backendHttp.Stop();
        if (verifier) verifier->Stop();
        operationsHttp.Stop();
        // If Run returned without a stop signal, the signal thread is still in sigwait and join
        // would wait forever. SIGTERM sent to that thread is taken by sigwait and does not end the
        // process, because the signal is blocked.
        if (!stop.load()) pthread_kill(signalThread.native_handle(), SIGTERM);
        signalThread.join();
        log.Always("server", "stopped");
    } catch (const std::exception& e) {
        // Missing cluster keys, a store that cannot be opened and other start-up failures end here
        // as one line with exit code 1, apart from the 2 of a bad flag.
        std::cerr << "zolt-server: " << e.what() << "\n";
        return 1;
    }
    // Stands after the try block so that the relay and its ENet sockets are already destroyed when
    // the library is shut down.
    enet_deinitialize();
    return 0;
}

// zolt-server: the sign-in provider, the backend and the realtime relay in one process.
#include "server/backend/BackendHttp.h"
#include "server/common/Crypto.h"
#include "server/common/Secrets.h"
#include "server/identity/IdentityHttp.h"
#include "server/main/Options.h"
#include "server/relay/RelayServer.h"
#include "server/store/OpenStore.h"

#include <enet/enet.h>
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

using namespace Zolt::Server;

namespace {

/// Serves a router's routes with the HTTP library.
void Serve(httplib::Server& server, const Http::Router& router) {
    auto handle = [&router](const httplib::Request& in, httplib::Response& out) {
        Http::Request req;
        req.Method = in.method;
        req.Path = in.path;
        req.Body = in.body;
        req.RemoteAddr = in.remote_addr;
        for (const auto& [name, value] : in.headers)
            req.Headers[Http::Lower(name)] = value;
        req.Params.insert(in.params.begin(), in.params.end());
        Http::Response res;
        router.Handle(req, res);
        out.status = res.Status;
        for (const auto& [name, value] : res.Headers)
            out.set_header(name, value);
        out.set_content(res.Body, res.ContentType);
    };
    server.Get(".*", handle);
    server.Post(".*", handle);
}

/// Logs one line per failed HTTP request (the path only: queries can carry tokens).
void LogFailures(httplib::Server& server, Log& log, const std::string& service) {
    server.set_logger([&log, service](const httplib::Request& req, const httplib::Response& res) {
        if (res.status >= 400)
            log.Failure(service, req.remote_addr + " " + req.method + " " + req.path + " -> " +
                                     std::to_string(res.status));
    });
}

void Configure(httplib::Server& server, const ServerOptions& o) {
    int threads = o.HttpThreads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_payload_max_length(o.MaxRequestBytes);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(1); // an idle connection holds up a stop for at most this long
    server.set_tcp_nodelay(true);
}

int Bind(httplib::Server& server, const std::string& host, std::uint16_t port) {
    // The HTTP library listens with a queue of 5 connections not yet accepted: a burst of sign-ins
    // (forty games starting at once) overflowed it and the connections that did not fit were reset.
    // The listening socket gets the system's largest queue instead.
    auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
    server.set_socket_options([listening](socket_t sock) {
        httplib::default_socket_options(sock);
        *listening = sock;
    });
    int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound > 0 && *listening != INVALID_SOCKET) ::listen(*listening, SOMAXCONN);
    return bound;
}

} // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    if (int code = ParseOptions(argc, argv, options); code >= 0) return code;

    // SIGINT and SIGTERM are taken by one waiting thread, so every other thread runs undisturbed.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (!Crypto::Init() || enet_initialize() != 0) {
        std::cerr << "zolt-server: cannot initialise the crypto or network library\n";
        return 1;
    }
    Log log(options.Quiet);
    std::error_code ec;
    std::filesystem::create_directories(options.DataDir, ec);
    std::filesystem::permissions(options.DataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    if (!std::filesystem::is_directory(options.DataDir)) {
        std::cerr << "zolt-server: cannot use the data folder " << options.DataDir << "\n";
        return 1;
    }

    try {
        Secrets secrets = Secrets::LoadOrCreate(options.DataDir);
        std::unique_ptr<Store> storePointer =
            OpenStore(options.Store, options.DataDir, static_cast<std::size_t>(options.StoreConnections));
        Store& store = *storePointer;
        store.Purge(Http::UnixNow() - 24 * 3600);
        RealtimeTokens tokens(secrets.RealtimeTokenKey);

        httplib::Server identityHttp, backendHttp;
        Configure(identityHttp, options);
        Configure(backendHttp, options);
        int identityPort = Bind(identityHttp, options.Host, options.IdentityPort);
        int backendPort = Bind(backendHttp, options.Host, options.BackendPort);
        if (identityPort < 0 || backendPort < 0) {
            std::cerr << "zolt-server: cannot listen on TCP " << options.Host << " ports "
                      << options.IdentityPort << ", " << options.BackendPort << "\n";
            return 1;
        }
        RelayServer relay(options.Relay, tokens, log);
        std::string error;
        if (!relay.Listen(options.Host, options.RelayPort, error)) {
            std::cerr << "zolt-server: " << error << "\n";
            return 1;
        }

        std::string identityUrl = "http://" + options.Host + ":" + std::to_string(identityPort) + "/";
        std::string backendUrl = "http://" + options.Host + ":" + std::to_string(backendPort) + "/";
        options.Backend.IdentityUrl = identityUrl;
        options.Backend.BackendUrl = backendUrl;
        IdentityService identity(store, log, options.Identity);
        BackendService backend(store, identity, tokens, log, options.Backend);
        Http::RateLimiter limiter(options.BackendRate, options.BackendBurst);
        Http::Router identityRoutes = IdentityRouter();
        Http::Router backendRoutes = BackendRouter();
        RegisterIdentityRoutes(identityRoutes, identity);
        RegisterBackendRoutes(backendRoutes, backend, limiter);
        Serve(identityHttp, identityRoutes);
        Serve(backendHttp, backendRoutes);
        LogFailures(identityHttp, log, "identity");
        LogFailures(backendHttp, log, "backend");

        std::thread identityThread([&] { identityHttp.listen_after_bind(); });
        std::thread backendThread([&] { backendHttp.listen_after_bind(); });

        std::atomic<bool> stop{false};
        std::thread signalThread([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            stop = true;
        });

        std::printf("zolt-server identity %s\n", identityUrl.c_str());
        std::printf("zolt-server backend %s\n", backendUrl.c_str());
        std::printf("zolt-server relay udp://%s:%u\n", options.Host.c_str(),
                    static_cast<unsigned>(relay.Port()));
        std::printf("zolt-server ready\n");
        std::fflush(stdout);
        log.Info("server", "data in " + options.DataDir.string());

        relay.Run(stop);

        identityHttp.stop();
        backendHttp.stop();
        identityThread.join();
        backendThread.join();
        if (!stop.load()) pthread_kill(signalThread.native_handle(), SIGTERM);
        signalThread.join();
        log.Always("server", "stopped");
    } catch (const std::exception& e) {
        std::cerr << "zolt-server: " << e.what() << "\n";
        return 1;
    }
    enet_deinitialize();
    return 0;
}

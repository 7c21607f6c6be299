#pragma once

#include "server/common/HttpRouter.h"
#include "server/common/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zolt::Server {

/// How an HTTP service treats its connections. Idle and slow connections cost a socket and a
/// little memory, never a worker: the sockets are served by one event-driven thread, and a request
/// reaches a worker only once its head and body are all in.
struct HttpServerSettings {
    int Workers = 32;               ///< threads that run handlers
    std::size_t QueueLength = 1024; ///< whole requests waiting for a worker; beyond it 503 at once
    std::size_t MaxBodyBytes = 65536;
    /// Paths whose requests may carry a larger body than MaxBodyBytes, each with its own limit.
    std::vector<std::pair<std::string, std::size_t>> LargerBodies;
    /// The body limit of a request to `target` (its path, with or without a query).
    std::size_t BodyLimitOf(const std::string& target) const {
        std::string path = target.substr(0, target.find('?'));
        for (const auto& [p, limit] : LargerBodies)
            if (p == path) return std::max(limit, MaxBodyBytes);
        return MaxBodyBytes;
    }
    std::size_t MaxHeadBytes = 16384;
    double HeadTimeoutSeconds = 10; ///< from a request's first byte to the end of its head
    double IdleTimeoutSeconds = 60; ///< a keep-alive connection between requests
    /// The body must come at least this fast: its deadline is the head time-out plus its length at
    /// this rate (a body over MaxBodyBytes is refused with 413 before it is read).
    double MinBodyBytesPerSecond = 4096;
    double WriteTimeoutSeconds = 10;
    int MaxConnectionsPerAddress = 256; ///< 0: no cap (behind a load balancer every peer is one address)
    int MaxConnections = 20000;
    /// Peers (load balancers) whose X-Forwarded-For names the client a request comes from, written
    /// as ParseAddressList writes them; every other peer is the client itself, whatever it sends.
    std::vector<std::string> TrustedProxies;
};

/// Serves a router over HTTP/1.1 (keep-alive, 100-continue) on one address. A connection whose
/// request head or body comes too slowly is closed; a connection beyond the caps is closed as soon
/// as it is accepted.
class HttpServer {
public:
    HttpServer(const Http::Router& router, HttpServerSettings settings, Log& log, std::string service);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Listens on host:port (0: a port the system picks). The bound port, or -1 with `error` set.
    int Listen(const std::string& host, std::uint16_t port, std::string& error);
    /// Starts serving on threads of its own; returns at once.
    void Start();
    /// Closes the listening socket and every connection, lets running handlers end, joins.
    void Stop();

    struct Counters {
        std::uint64_t Answered = 0;     ///< requests answered, by a handler or refused
        std::uint64_t ServerErrors = 0; ///< of them with a 5xx status
        std::uint64_t Open = 0;         ///< connections open now
        std::uint64_t Refused = 0;      ///< connections closed at once for the caps
    };
    Counters Count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Zolt::Server

/*
 * Accepts TCP connections and carries each through a loop of reading a head, reading a body,
 * running the router on a worker and writing the answer. One thread runs all socket work, and
 * handlers run only on the pool, so a worker never waits for a client. A connection starts its
 * next request only after the previous answer is written, which keeps answers in order. All
 * connections use one Shared object for settings, caps, pool and counters, so it must outlive
 * them. Listen comes before Start, and Stop ends both kinds of thread.
 */
#include "server/common/HttpServer.h"

#include "server/common/ClientAddress.h"
#include "server/common/WorkerPool.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace Zolt::Server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Fractions of a millisecond are cut off: 2.5 gives 2500 ms, 0.0004 gives 0.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

/// Open connections by peer address, for the caps.
class ConnectionCount {
public:
    // Checks and counts under one lock, so the caps hold exactly. Each true result must be paired
    // with one Remove, which ~Connection makes; after false nothing was counted. A perAddress of 0
    // or less means no cap for one address.
    bool TryAdd(const std::string& address, int perAddress, int total) {
        std::lock_guard lock(_mutex);
        if (_total >= total) return false;
        int& n = _byAddress[address];
        if (perAddress > 0 && n >= perAddress) {
            if (n == 0) _byAddress.erase(address);
            return false;
        }
        ++n;
        ++_total;
        return true;
    }
    void Remove(const std::string& address) {
        std::lock_guard lock(_mutex);
        auto it = _byAddress.find(address);
        // The entry goes with its last connection, so the map holds only addresses that are
        // connected now.
        if (it != _byAddress.end() && --it->second <= 0) _byAddress.erase(it);
        --_total;
    }

private:
    std::mutex _mutex;
    std::unordered_map<std::string, int> _byAddress;
    int _total = 0;
};

/// What every connection of one server shares. Outlives the connections (see Impl's members).
struct Shared {
    // Held by reference, like Logger: both must outlive the server, and workers read the routes
    // without a lock.
    const Http::Router& Routes;
    HttpServerSettings Settings;
    Server::Log& Logger;
    std::string Service;
    ConnectionCount Count;
    WorkerPool Pool;
    std::atomic<bool> Stopping{false};
    std::atomic<std::uint64_t> Answered{0}, ServerErrors{0}, Open{0}, Refused{0};

    Shared(const Http::Router& router, HttpServerSettings settings, Server::Log& log, std::string service)
        : Routes(router), Settings(settings), Logger(log), Service(std::move(service)),
          Pool(settings.Workers, settings.QueueLength) {}
};

// Owned only by its pending work: each asynchronous operation and each posted job holds a
// shared_ptr to it. When a step ends without starting another, the last pointer goes and the
// destructor gives back the count taken at accept. That can happen on a worker thread, so the
// destructor touches only atomics and the locked ConnectionCount.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, Shared& shared, std::string address)
        : _stream(std::move(socket)), _shared(shared), _address(std::move(address)) {
        ++_shared.Open;
    }
    ~Connection() {
        --_shared.Open;
        _shared.Count.Remove(_address);
    }

    void Start() { WaitForRequest(); }

private:
    /// Between requests: waits for the next one's first bytes for the idle time-out (no head
    /// deadline runs yet, so a quiet keep-alive connection is not cut short).
    void WaitForRequest() {
        // A client may send its next request before it has the answer to the last one. Those bytes
        // are already in _buffer, and waiting on the socket for them could last until the idle
        // time-out.
        if (_buffer.size() > 0) return ReadHead();
        _stream.expires_after(Millis(_shared.Settings.IdleTimeoutSeconds));
        _stream.async_read_some(_buffer.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) return self->Close();
                                    self->_buffer.commit(n);
                                    self->ReadHead();
                                });
    }

    void ReadHead() {
        // A Beast parser takes a single message, so each request gets a new one; _buffer stays, as
        // it may hold bytes of the next request.
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(_shared.Settings.MaxHeadBytes));
        // The largest limit of any path; the request's own is set once its head names the path.
        std::size_t largest = _shared.Settings.MaxBodyBytes;
        for (const auto& larger : _shared.Settings.LargerBodies)
            largest = std::max(largest, larger.second);
        _parser->body_limit(largest);
        _bodyLimit = _shared.Settings.MaxBodyBytes;
        _stream.expires_after(Millis(_shared.Settings.HeadTimeoutSeconds));
        http::async_read_header(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHead(ec); });
    }

    void OnHead(beast::error_code ec) {
        // A stream that timed out is closed already: nothing can be answered on it.
        if (ec == beast::error::timeout) return Close();
        if (ec == http::error::header_limit) return Refuse(431, "too_large", "The request head is too large");
        if (ec == http::error::end_of_stream || ec == asio::error::eof) return Close();
        if (ec == http::error::body_limit) return RefuseBody(); // a Content-Length over the limit
        if (ec) return Refuse(400, "bad_request", "The request is not valid HTTP/1.1");
        _keepAlive = _parser->get().keep_alive();
        // Only now is the target known, so the broad limit from ReadHead is narrowed to the path's
        // own. A Content-Length above it is refused before any wait for the body; a chunked body
        // has no length, so its excess shows only in ReadBody.
        _bodyLimit = _shared.Settings.BodyLimitOf(std::string(_parser->get().target()));
        _parser->body_limit(_bodyLimit);
        auto length = _parser->content_length();
        if (length && *length > _bodyLimit) return RefuseBody();
        if (_parser->is_done()) return Dispatch();
        // Without a length the whole limit is assumed. With the default settings, 8192 bytes get
        // 10 + 8192 / 4096 = 12 seconds, and a chunked body under the 65536 limit gets 10 + 16 =
        // 26.
        std::size_t expected = length ? static_cast<std::size_t>(*length) : _bodyLimit;
        double seconds = _shared.Settings.HeadTimeoutSeconds +
                         static_cast<double>(expected) / _shared.Settings.MinBodyBytesPerSecond;
        _stream.expires_after(Millis(seconds));
        // Such a client holds its body back until this interim answer comes, so reading at once
        // could stall until the deadline. The text is static because the buffer must stay valid
        // until the write ends.
        if (beast::iequals(_parser->get()[http::field::expect], "100-continue")) {
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(_stream, asio::buffer(kContinue),
                              [self = shared_from_this()](beast::error_code error, std::size_t) {
                                  if (error) return self->Close();
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(_stream, _buffer, *_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec == http::error::body_limit)
                                 return self->Refuse(413, "too_large", "The request body is too large");
                             if (ec) return self->Close();
                             self->Dispatch();
                         });
    }

    /// Hands the whole request to a worker; the answer comes back to this connection's strand.
    void Dispatch() {
        auto& in = _parser->get();
        Http::Request req;
        req.Method = std::string(in.method_string());
        std::string target(in.target());
        std::size_t question = target.find('?');
        // For "/a?x=1" the path is "/a" and Params holds x = "1". Without a '?' the whole target
        // is the path. The path is not percent-decoded, so routes are matched against it as sent.
        req.Path = target.substr(0, question);
        if (question != std::string::npos) req.Params = Http::ParseQuery(target.substr(question + 1));
        std::vector<std::string> forwardedFor;
        for (const auto& field : in) {
            // A repeated header keeps only its last value here. X-Forwarded-For is therefore also
            // collected field by field, in the order received, for ClientAddress.
            req.Headers[Http::Lower(std::string(field.name_string()))] = std::string(field.value());
            if (beast::iequals(field.name_string(), "x-forwarded-for"))
                forwardedFor.emplace_back(field.value());
        }
        req.Body = std::move(in.body());
        req.RemoteAddr = Http::ClientAddress(_address, forwardedFor, _shared.Settings.TrustedProxies);
        // From here the worker owns the request, and no read or write is pending on the stream, so
        // no socket deadline limits the handler.
        bool posted = _shared.Pool.TryPost([self = shared_from_this(), req = std::move(req)]() mutable {
            Http::Response res;
            self->_shared.Routes.Handle(req, res);
            if (res.Status >= 400)
                self->_shared.Logger.Failure(self->_shared.Service, req.RemoteAddr + " " + req.Method + " " +
                                                                        req.Path + " -> " +
                                                                        std::to_string(res.Status));
            // The stream may be used only on its own strand, so the worker posts the answer there
            // instead of writing it.
            asio::post(self->_stream.get_executor(),
                       [self, res = std::move(res)]() mutable { self->Write(std::move(res)); });
        });
        // The pool did not take the job, so the answer is written straight from the socket thread
        // and the connection may stay open.
        if (!posted) {
            Http::Response res;
            res.SetHeader("Retry-After", "1");
            _shared.Routes.Fail(res, 503, "unavailable", "The service is busy; try again in a moment");
            Write(std::move(res));
        }
    }

    /// Answers an error and closes: the rest of what the client sends is not read.
    void Refuse(int status, const std::string& code, const std::string& message) {
        // Unread bytes of the refused request may still arrive and would be taken for the start of
        // the next one, so the connection cannot be reused.
        _keepAlive = false;
        Http::Response res;
        _shared.Routes.Fail(res, status, code, message);
        Write(std::move(res));
    }

    void RefuseBody() {
        Refuse(413, "too_large", "The request body is larger than " + std::to_string(_bodyLimit) + " bytes");
    }

    void Write(Http::Response res) {
        ++_shared.Answered;
        if (res.Status >= 500) ++_shared.ServerErrors;
        // The response is a member because async_write needs it alive until its handler runs.
        _response = {};
        _response.version(11);
        _response.result(static_cast<unsigned>(res.Status));
        _response.set(http::field::server, "zolt-server");
        if (!res.ContentType.empty()) _response.set(http::field::content_type, res.ContentType);
        // set replaces, so a header from the handler wins over the Server and Content-Type set
        // above.
        for (const auto& [name, value] : res.Headers)
            _response.set(name, value);
        _response.body() = std::move(res.Body);
        // Decided once and captured below, so the connection does what its header told the client
        // even if Stopping changes during the write.
        bool keep = _keepAlive && !_shared.Stopping;
        _response.keep_alive(keep);
        // Derives Content-Length from the body, so it must follow the move of the body above.
        _response.prepare_payload();
        // Starts a fresh deadline; the one set for reading may have passed while the handler ran.
        _stream.expires_after(Millis(_shared.Settings.WriteTimeoutSeconds));
        http::async_write(_stream, _response,
                          [self = shared_from_this(), keep](beast::error_code ec, std::size_t) {
                              if (ec || !keep) return self->Close();
                              self->WaitForRequest();
                          });
    }

    void Close() {
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        _stream.close();
    }

    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _response;
    bool _keepAlive = false;
    std::size_t _bodyLimit = 0;
    Shared& _shared;
    std::string _address;
};

} // namespace

struct HttpServer::Impl {
    // Must stay the first member: members are destroyed in reverse order, and destroying Io
    // releases pending handlers with their connections, whose destructors still use Common.
    Shared Common;
    asio::io_context Io{1};
    tcp::acceptor Acceptor{Io};
    asio::steady_timer Pause{Io};
    std::thread IoThread;

    Impl(const Http::Router& router, HttpServerSettings settings, Log& log, std::string service)
        : Common(router, settings, log, std::move(service)) {}

    void Accept() {
        // Gives each new socket a strand of its own, so one connection's handlers never overlap.
        // One accept is pending at a time, and each outcome but shutdown leads to the next.
        Acceptor.async_accept(asio::make_strand(Io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !Acceptor.is_open()) return;
            if (ec) {
                // Out of file descriptors or the like: wait a little instead of spinning.
                Pause.expires_after(std::chrono::milliseconds(50));
                Pause.async_wait([this](beast::error_code) { Accept(); });
                return;
            }
            beast::error_code endpointError;
            auto peer = socket.remote_endpoint(endpointError);
            std::string address = endpointError ? std::string() : peer.address().to_string();
            const auto& s = Common.Settings;
            // A peer that is already gone has no readable address; it is closed and counted as
            // refused without entering the counts.
            if (!endpointError &&
                Common.Count.TryAdd(address, s.MaxConnectionsPerAddress, s.MaxConnections)) {
                socket.set_option(tcp::no_delay(true), endpointError);
                // Start cannot be part of the constructor, since shared_from_this works only once
                // a shared_ptr owns the object.
                std::make_shared<Connection>(std::move(socket), Common, address)->Start();
            } else {
                ++Common.Refused;
                socket.close(endpointError);
            }
            Accept();
        });
    }
};

HttpServer::HttpServer(const Http::Router& router, HttpServerSettings settings, Log& log, std::string service)
    : _impl(std::make_unique<Impl>(router, settings, log, std::move(service))) {}

HttpServer::~HttpServer() {
    Stop();
}

int HttpServer::Listen(const std::string& host, std::uint16_t port, std::string& error) {
    beast::error_code ec;
    auto address = asio::ip::make_address(host, ec);
    if (ec) {
        error = "not an IP address: " + host;
        return -1;
    }
    tcp::endpoint endpoint(address, port);
    auto& a = _impl->Acceptor;
    // Each step runs only if those before it succeeded, so ec keeps the first error. The address
    // reuse option has to be set before bind to have effect.
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        // The message is built before close, which overwrites ec.
        error = "cannot listen on TCP " + host + ":" + std::to_string(port) + ": " + ec.message();
        a.close(ec);
        return -1;
    }
    return a.local_endpoint().port();
}

void HttpServer::Start() {
    if (_impl->IoThread.joinable()) return;
    // Accept comes before the thread starts: run returns at once when an io_context has no work.
    _impl->Accept();
    _impl->IoThread = std::thread([this] { _impl->Io.run(); });
}

void HttpServer::Stop() {
    // Only the first call goes on, so the destructor may follow an explicit Stop. The flag also
    // makes answers written from now on close their connections.
    if (!_impl || _impl->Common.Stopping.exchange(true)) return;
    // The acceptor and timer belong to the socket thread, so they are closed there, not on the
    // caller's.
    asio::post(_impl->Io, [this] {
        beast::error_code ignored;
        _impl->Acceptor.close(ignored);
        _impl->Pause.cancel();
    });
    // The pool stops while the socket thread still runs, so answers posted by workers can still be
    // picked up. Io.stop then makes run return without waiting for idle connections, and the join
    // can finish.
    _impl->Common.Pool.Stop();
    _impl->Io.stop();
    if (_impl->IoThread.joinable()) _impl->IoThread.join();
}

HttpServer::Counters HttpServer::Count() const {
    const Shared& c = _impl->Common;
    return {c.Answered.load(), c.ServerErrors.load(), c.Open.load(), c.Refused.load()};
}

} // namespace Zolt::Server

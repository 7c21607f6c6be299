// How the HTTP services treat slow, idle, oversized and crowding connections (the real server).
#include "support/ServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace ZoltTest {

namespace {

/// A plain TCP connection from a chosen loopback address; reads wait at most 10 s.
class RawConnection {
public:
    // Binding to `from` before connecting decides which address the server sees as its peer; the
    // local port stays 0, so the system picks one. A failed connect is not reported here but makes
    // Send return false.
    RawConnection(std::uint16_t port, const char* from = "127.0.0.1")
        : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval wait{10, 0};
        ::setsockopt(_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { ::close(_fd); }
    // The object owns its descriptor, and a copy would close it a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole test process. A partial send counts as failure.
    bool Send(const std::string& bytes) {
        return _connected &&
               ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    /// What arrives until the head and a Content-Length body are in, or the peer closes.
    std::string ReadAnswer() {
        std::string in;
        char chunk[4096];
        for (;;) {
            std::size_t headEnd = in.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::size_t at = in.find("Content-Length: ");
                // The header name with its colon and space is 16 characters long. Without the
                // header the body counts as empty. With the head ending at 100 and a length of 20,
                // the answer is complete at 124 bytes.
                std::size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
                if (in.size() >= headEnd + 4 + length) return in;
            }
            ssize_t n = ::recv(_fd, chunk, sizeof chunk, 0);
            // A time-out ends up here as well, so the caller may get a partial or empty answer and
            // has to check the text.
            if (n <= 0) return in;
            in.append(chunk, static_cast<std::size_t>(n));
        }
    }
    /// True when the server closed the connection (a read sees its end or a reset, not a time-out).
    bool ClosedByServer() {
        // A byte still unread makes this return false, so an expected answer must be read in full
        // first. A time-out sets another errno and also gives false.
        char c;
        ssize_t n = ::recv(_fd, &c, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }

private:
    int _fd;
    bool _connected = false;
};

std::string Login(const std::string& body) {
    return "POST /login HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

TEST(HttpServing, SlowAndIdleConnectionsDoNotStopSignIn) {
    // Two handler threads: before, each open connection held one, so a few slow clients stopped
    // every sign-in until they gave up.
    ServerProcess server({"--http-threads", "2"});
    // RawConnection cannot be copied or moved, hence the pointers. The vector keeps every
    // connection open while the real client signs in.
    std::vector<std::unique_ptr<RawConnection>> crowd;
    // Forty rounds leave 80 open connections against two handler threads.
    for (int i = 0; i < 40; ++i) {
        auto slow = std::make_unique<RawConnection>(server.IdentityPort());
        ASSERT_TRUE(slow->Send("POST /login HTTP/1.1\r\nHost: t\r\n")) << "a head that never ends";
        crowd.push_back(std::move(slow));
        auto idle = std::make_unique<RawConnection>(server.IdentityPort());
        // The 400 proves that this connection was really served once before it goes idle.
        ASSERT_TRUE(idle->Send(Login("{}")));
        EXPECT_NE(idle->ReadAnswer().find("HTTP/1.1 400"), std::string::npos);
        crowd.push_back(std::move(idle)); // kept alive, idle
    }
    httplib::Client client("127.0.0.1", server.IdentityPort());
    // A server held up by the crowd shows as a failed request after 5 s and not as a hanging test.
    client.set_read_timeout(5);
    auto created =
        client.Post("/accounts", R"({"name":"Patient","password":"secret-pass"})", "application/json");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201);
    auto login = client.Post("/login", R"({"name":"Patient","password":"secret-pass"})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
}

TEST(HttpServing, ABodyOverTheLimitIsRefusedBeforeItIsSent) {
    ServerProcess server({"--max-request-bytes", "1024"});
    for (std::uint16_t port : {server.IdentityPort(), server.BackendPort()}) {
        RawConnection c(port);
        // Only the head is sent. It announces 1025 bytes, one more than allowed, so getting an
        // answer at all shows that the server decides by the header and does not wait for the
        // body.
        ASSERT_TRUE(c.Send("POST /login HTTP/1.1\r\nHost: t\r\nContent-Length: 1025\r\n\r\n"));
        std::string answer = c.ReadAnswer();
        ASSERT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
        auto body = nlohmann::json::parse(answer.substr(answer.find("\r\n\r\n") + 4), nullptr, false);
        ASSERT_TRUE(body.is_object()) << answer;
        // The same limit holds on both ports, but each service reports it in its own JSON shape.
        if (port == server.IdentityPort())
            EXPECT_EQ(body["error"]["code"], "too_large");
        else
            EXPECT_EQ(body["code"], 413);
        EXPECT_TRUE(c.ClosedByServer());
    }
    RawConnection fits(server.IdentityPort());
    // The body has 24 + 900 + 2 = 926 bytes, within the 1024 allowed, so the request gets as far
    // as the login, which refuses the unknown name with 401.
    ASSERT_TRUE(fits.Send(Login(R"({"name":"x","password":")" + std::string(900, 'p') + "\"}")));
    EXPECT_EQ(fits.ReadAnswer().rfind("HTTP/1.1 401", 0), 0u) << "a body at the limit is read and answered";
}

TEST(HttpServing, OneAddressCannotTakeEveryConnection) {
    ServerProcess server({"--http-max-connections-per-address", "3"});
    std::vector<std::unique_ptr<RawConnection>> mine;
    for (int i = 0; i < 3; ++i) {
        mine.push_back(std::make_unique<RawConnection>(server.BackendPort(), "127.0.0.5"));
        // Reading each answer before opening the next connection makes sure that all three are
        // admitted, and still open, when the fourth arrives.
        ASSERT_TRUE(mine.back()->Send("GET /Bots/1/picture HTTP/1.1\r\nHost: t\r\n\r\n"));
        EXPECT_EQ(mine.back()->ReadAnswer().rfind("HTTP/1.1 200", 0), 0u);
    }
    RawConnection fourth(server.BackendPort(), "127.0.0.5");
    // The result is ignored because the server may already have closed the connection, in which
    // case sending may fail.
    fourth.Send("GET /Bots/1/picture HTTP/1.1\r\nHost: t\r\n\r\n");
    EXPECT_TRUE(fourth.ClosedByServer());

    RawConnection other(server.BackendPort(), "127.0.0.6");
    ASSERT_TRUE(other.Send("GET /Bots/1/picture HTTP/1.1\r\nHost: t\r\n\r\n"));
    EXPECT_EQ(other.ReadAnswer().rfind("HTTP/1.1 200", 0), 0u) << "another address is served";

    mine.clear(); // once the first address lets go, it is served again
    bool served = false;
    // The server notices the closed connections in its own time, so new ones are tried up to 50
    // times. Each refused one is closed at the end of its round and does not add to the address's
    // count for good.
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        RawConnection retry(server.BackendPort(), "127.0.0.5");
        retry.Send("GET /Bots/1/picture HTTP/1.1\r\nHost: t\r\n\r\n");
        served = retry.ReadAnswer().rfind("HTTP/1.1 200", 0) == 0;
    }
    EXPECT_TRUE(served);
}

} // namespace ZoltTest

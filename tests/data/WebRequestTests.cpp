/*
 * Exercises WebRequest against files, a local HTTP server and a closed port, and checks the
 * conversion between paths and file addresses. A request stays pending in WebRequestSystem until a
 * frame is stepped, and its completion callback runs within that step. File answers are there
 * after one step, while HTTP answers depend on another thread, so those tests go through
 * StepUntilDone or tear the world down while the fetch is still open.
 */
#include "engine/WebRequest.h"

#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ZoltTest {

using Engine::WebRequest;
using Engine::WebRequestSystem;

class WebRequestTest : public TestWorld {
protected:
    /// Steps frames until the request has its answer, waiting on the system (never sleeping).
    void StepUntilDone(const std::shared_ptr<WebRequest>& request) {
        auto& system = WebRequestSystem::Current();
        // Waiting alone does not finish a request; the step after it delivers the answer. With two
        // requests in flight the wait may end for the other one, hence the loop, and its bound of
        // 100 passes turns a lost answer into a failed assertion.
        for (int i = 0; i < 100 && !request->IsDone(); ++i) {
            system.WaitForAnswer(std::chrono::seconds(10));
            Step();
        }
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(request->IsDone());
    }
    TempFolder dir;
};

TEST_F(WebRequestTest, AFileArrivesInTheInputPhaseOfTheNextFrame) {
    dir.Write("Configs/a b.json", "{\"x\":1}");
    // The file on disk has a blank in its name and the address has "%20", so the text arrives only
    // if the address is decoded.
    auto request = WebRequest::Get("file://" + (dir / "Configs/a%20b.json").string());
    int completions = 0;
    request->OnCompleted([&](WebRequest& r) {
        ++completions;
        EXPECT_TRUE(r.IsDone());
    });
    EXPECT_FALSE(request->IsDone()) << "never answered inside the call";
    EXPECT_EQ(WebRequestSystem::Current().PendingCount(), 1u);
    Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->HasError()) << request->Error();
    EXPECT_EQ(request->Text(), "{\"x\":1}");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(completions, 1);
    // A further frame would reveal a callback that runs twice or a request that stays in the
    // pending list.
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(WebRequestSystem::Current().PendingCount(), 0u);
}

TEST_F(WebRequestTest, AMissingFileOrAnUnknownSchemeAnswersWithAnError) {
    auto missing = WebRequest::Get("file://" + (dir / "nothing.json").string());
    auto scheme = WebRequest::Get("ftp://example.com/x");
    // "relative" stands where the host belongs, so this address names no local path.
    auto malformed = WebRequest::Get("file://relative/path");
    Step();
    for (auto& r : {missing, scheme, malformed}) {
        EXPECT_TRUE(r->IsDone());
        EXPECT_TRUE(r->HasError()) << r->Url();
        EXPECT_TRUE(r->Bytes().empty());
    }
    EXPECT_NE(missing->Error().find("nothing.json"), std::string::npos) << missing->Error();
    EXPECT_NE(scheme->Error().find("ftp"), std::string::npos);
}

TEST(WebRequestUrl, FileAddressesNameAbsolutePaths) {
    struct Case {
        const char* url;
        const char* path;
    };
    // Extra leading slashes shrink to one, the host "localhost" is dropped, "%C3%A9" becomes the
    // two bytes C3 A9, and the cut-off escape "%2" stays as it is. Another host or scheme gives an
    // empty path.
    for (const Case& c : {Case{"file:///a/b.json", "/a/b.json"}, Case{"file:////a/b.json", "/a/b.json"},
                          Case{"file://localhost/a/b", "/a/b"}, Case{"file:///a/%C3%A9%2", "/a/\xC3\xA9%2"},
                          Case{"file://a/b", ""}, Case{"http://a/b", ""}})
        EXPECT_EQ(WebRequest::FilePathOf(c.url), c.path) << c.url;
}

TEST(WebRequestUrl, AFileAddressMadeFromAPathNamesThatPath) {
    // Each path holds characters that could be misread in an address: an unescaped "#" or "?"
    // would end the path, and "%41" would come back as "A".
    for (const char* path :
         {"/plain/Game.json", "/opt/zolt%41/Configs/Game.json", "/with space/and#hash?/x.json",
          "/caf\xC3\xA9/%%/100%/x.json", "/a+b;c=d&e/@/~/x.json"}) {
        std::string url = WebRequest::FileUrlOf(path);
        EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
        EXPECT_EQ(WebRequest::FilePathOf(url), path) << url;
    }
    EXPECT_EQ(WebRequest::FileUrlOf("/a/b.json"), "file:///a/b.json") << "a plain path stays readable";
}

/// A tiny HTTP server on 127.0.0.1 with a port the system chooses.
class LocalServer {
public:
    // The route and the port are settled before the thread starts, so Url can be used as soon as
    // the constructor returns.
    LocalServer() {
        _server.Get("/balance.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"Teams\":[]}", "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until the loop runs.
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    // A test may end before the thread has entered its loop. The join is required because
    // destroying a joinable std::thread terminates the process.
    ~LocalServer() {
        while (!_server.is_running())
            std::this_thread::yield(); // stop() needs a running loop
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

TEST_F(WebRequestTest, AnHttpAnswerIsDeliveredOnTheMainThreadInAFrame) {
    LocalServer server;
    auto ok = WebRequest::Get(server.Url("/balance.json"));
    auto notFound = WebRequest::Get(server.Url("/missing"));
    // A default id matches no running thread, so the comparison below also fails if the callback
    // never ran.
    std::thread::id deliveredOn;
    ok->OnCompleted([&](WebRequest&) { deliveredOn = std::this_thread::get_id(); });
    StepUntilDone(ok);
    StepUntilDone(notFound);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_FALSE(ok->HasError()) << ok->Error();
    EXPECT_EQ(ok->Text(), "{\"Teams\":[]}");
    EXPECT_EQ(ok->ResponseCode(), 200);
    EXPECT_EQ(notFound->ResponseCode(), 404);
    EXPECT_NE(notFound->Error().find("404"), std::string::npos) << notFound->Error();
}

TEST_F(WebRequestTest, AnUnreachableHostAnswersWithAnError) {
    // A port the system gave out a moment ago and that nobody listens on.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The port is left at zero, which makes bind pick a free one; getsockname then reads back
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
    int port = ntohs(address.sin_port);
    ::close(fd);
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x");
    StepUntilDone(request);
    EXPECT_TRUE(request->HasError());
    // Code 0 tells a failed connection from an HTTP error such as the 404 above, which has both a
    // code and an error text.
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(WebRequestTest, AWorldTornDownWithAFetchInFlightWaitsForItsThread) {
    LocalServer server;
    auto request = WebRequest::Get(server.Url("/balance.json"));
    world.reset(); // must not crash or leave a thread running
    EXPECT_FALSE(request->IsDone());
}

} // namespace ZoltTest

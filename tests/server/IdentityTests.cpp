/*
 * Exercises accounts, sessions, login throttling and profile pictures against real server
 * processes, mostly through the game's own IdentityClient. That client answers by callback, so the
 * fixture's helpers pump it until the result is in and hand it back like a plain call. Throttling
 * tests go round the client and use httplib bound to chosen loopback addresses, because failures
 * are counted by address as well as by name. The fixture's cases run on each store engine, while
 * tests that need special server arguments start their own processes. Pictures are decoded by a
 * small PNG reader and judged by their pixels.
 */
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <latch>
#include <thread>

namespace ZoltTest {

using namespace Zolt::Online;

namespace {

/// Decodes an 8-bit RGB PNG without interlace whose rows use no filter (what the server makes).
struct Decoded {
    int Width = 0, Height = 0;
    // Three bytes per pixel, row after row from the top, with the PNG filter bytes already
    // removed.
    std::vector<unsigned char> Rgb;
    // In a picture 128 wide, pixel (2, 1) starts at (1 * 128 + 2) * 3 = 390. The caller must keep
    // x and y inside the picture.
    unsigned char* At(int x, int y) { return &Rgb[(static_cast<std::size_t>(y) * Width + x) * 3]; }
};

// PNG stores numbers with the highest byte first: 00 00 00 80 gives 128. Each char goes through
// unsigned char because a signed one of 0x80 or more would spread its sign over the higher bytes.
std::uint32_t U32(const std::string& s, std::size_t at) {
    return (std::uint32_t(static_cast<unsigned char>(s[at])) << 24) |
           (std::uint32_t(static_cast<unsigned char>(s[at + 1])) << 16) |
           (std::uint32_t(static_cast<unsigned char>(s[at + 2])) << 8) |
           std::uint32_t(static_cast<unsigned char>(s[at + 3]));
}

// Walks the chunks after the 8-byte signature, collects the compressed data and strips the filter
// byte of each row. Any format other than the expected one gives nullopt; chunk checksums are not
// compared.
std::optional<Decoded> DecodePng(const std::string& png) {
    if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    Decoded d;
    std::string idat;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        std::uint32_t length = U32(png, at);
        std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            d.Width = static_cast<int>(U32(png, at + 8));
            d.Height = static_cast<int>(U32(png, at + 12));
            // The chunk's data begins at + 8 with width and height, 4 bytes each, so the bit depth
            // sits at + 16 and the colour type at + 17. Depth 8 with type 2 means plain RGB.
            if (png[at + 16] != 8 || png[at + 17] != 2) return std::nullopt;
        }
        // A PNG may split its zlib stream over several IDAT chunks, so the pieces are joined
        // before they are inflated.
        if (type == "IDAT") idat += png.substr(at + 8, length);
        // Besides its data a chunk has 4 bytes each of length, type and checksum.
        at += 12 + length;
    }
    // Each row is one filter byte followed by its pixels: 128 by 128 needs 128 * (384 + 1) = 49280
    // bytes.
    std::vector<unsigned char> raw(static_cast<std::size_t>(d.Height) * (d.Width * 3 + 1));
    uLongf size = raw.size();
    // uncompress fails when the data exceeds the buffer and otherwise writes the real size back,
    // so the comparison catches a stream that is too short.
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
        size != raw.size())
        return std::nullopt;
    for (int y = 0; y < d.Height; ++y) {
        // Filter type 0 means the row's bytes are the pixel values themselves; any other type
        // would need undoing first.
        if (raw[y * (d.Width * 3 + 1)] != 0) return std::nullopt;
        auto row = raw.begin() + y * (d.Width * 3 + 1) + 1;
        d.Rgb.insert(d.Rgb.end(), row, row + d.Width * 3);
    }
    return d;
}

/// Every case runs on both store engines.
class IdentityTest : public ::testing::TestWithParam<std::string> {
protected:
    // GoogleTest builds a new fixture for each case, so every case starts its own server. The
    // order of the members matters: the client takes its settings from the server, and the pump
    // refers to the client.
    ServerProcess server{StoreArgs(GetParam())};
    IdentityClient identity{server.Settings()};
    Pump pump{{}, {}, {&identity}};

    // Turns the callback into a return value by pumping until it has run. If no answer comes, the
    // case is marked as failed and goes on with a default Result, so callers still check Ok or the
    // error code.
    Result<IdentitySession> Login(const std::string& name, const std::string& password) {
        std::optional<Result<IdentitySession>> answer;
        identity.Login(name, password, [&](const Result<IdentitySession>& r) { answer = r; });
        EXPECT_TRUE(pump.Until([&] { return answer.has_value(); }));
        return answer.value_or(Result<IdentitySession>{});
    }
    Result<IdentitySession> Create(const std::string& name, const std::string& password) {
        std::optional<Result<IdentitySession>> answer;
        identity.CreateAccount(name, password, [&](const Result<IdentitySession>& r) { answer = r; });
        EXPECT_TRUE(pump.Until([&] { return answer.has_value(); }));
        return answer.value_or(Result<IdentitySession>{});
    }
    Result<IdentityProfile> Name(const std::string& id, const std::string& token) {
        std::optional<Result<IdentityProfile>> answer;
        identity.GetName(id, token, [&](const Result<IdentityProfile>& r) { answer = r; });
        EXPECT_TRUE(pump.Until([&] { return answer.has_value(); }));
        return answer.value_or(Result<IdentityProfile>{});
    }
};

} // namespace

TEST_P(IdentityTest, SignUpLogInReadTheNameAndLogOut) {
    auto created = Create("Ada Lovelace", "difference-engine");
    ASSERT_TRUE(created.Ok) << created.Error.Message;
    EXPECT_EQ(created.Value.Name, "Ada Lovelace");
    EXPECT_EQ(created.Value.UserId.size(), 15u);
    // The new account is signed in already: its token reads the profile.
    auto own = Name("me", created.Value.AccessToken);
    ASSERT_TRUE(own.Ok) << own.Error.Message;
    EXPECT_EQ(own.Value.Id, created.Value.UserId);

    auto session = Login("ada lovelace", "difference-engine"); // names compare without case
    ASSERT_TRUE(session.Ok) << session.Error.Message;
    EXPECT_EQ(session.Value.UserId, created.Value.UserId);
    EXPECT_EQ(session.Value.AccessToken.size(), 64u);
    EXPECT_GT(session.Value.ExpiresIn, 0);

    auto name = Name(created.Value.UserId, session.Value.AccessToken);
    ASSERT_TRUE(name.Ok) << name.Error.Message;
    EXPECT_EQ(name.Value.Name, "Ada Lovelace");

    bool loggedOut = false;
    // The flag takes r.Ok and not merely the arrival of an answer, so a refused logout lets the
    // wait run out and fails the case.
    identity.Logout(session.Value.AccessToken, [&](const Result<Done>& r) { loggedOut = r.Ok; });
    ASSERT_TRUE(pump.Until([&] { return loggedOut; }));
    auto afterLogout = Name(created.Value.UserId, session.Value.AccessToken);
    EXPECT_FALSE(afterLogout.Ok);
    EXPECT_EQ(afterLogout.Error.Code, "invalid_token");
    EXPECT_EQ(afterLogout.Error.Status, 401);

    // Checked last, when the password has been through sign-up and login and the token through a
    // profile read and a logout.
    EXPECT_EQ(server.Log().find("difference-engine"), std::string::npos) << "a password reached the log";
    EXPECT_EQ(server.Log().find(session.Value.AccessToken), std::string::npos) << "a token reached the log";
}

TEST_P(IdentityTest, EveryRefusalIsAClearError) {
    // The wrong_password and name_taken cases need this account. They send at most two wrong
    // passwords for it, fewer than the three after which the throttle would answer instead.
    ASSERT_TRUE(Create("Grace", "compiler-1952").Ok);
    struct Case {
        const char* Name;
        const char* Password;
        bool Create;
        const char* Code;
        int Status;
    };
    const Case cases[] = {
        {"Nobody Here", "whatever-1", false, "unknown_user", 401},
        {"Grace", "wrong-password", false, "wrong_password", 401},
        {"grace", "another-pass", true, "name_taken", 409},
        {"Al", "long-enough", true, "invalid_name", 400},
        {" Padded", "long-enough", true, "invalid_name", 400},
        {"Shorty", "12345", true, "invalid_password", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " / " + c.Password);
        // Both calls return the same Result type, so one table serves sign-up and login alike.
        ServiceError error = c.Create ? Create(c.Name, c.Password).Error : Login(c.Name, c.Password).Error;
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(error.Status, c.Status);
        EXPECT_FALSE(error.Message.empty());
    }
}

TEST_P(IdentityTest, ASignUpSentAgainIsTheSameAccountButNoWayAroundTheThrottle) {
    auto first = Create("Hedy", "frequency-hop");
    ASSERT_TRUE(first.Ok);
    auto again = Create("Hedy", "frequency-hop");
    ASSERT_TRUE(again.Ok) << "the same name and password again: the first answer was lost";
    EXPECT_EQ(again.Value.UserId, first.Value.UserId);
    // The repeat opens a session of its own and does not hand out the first token again.
    EXPECT_NE(again.Value.AccessToken, first.Value.AccessToken);
    // Login ignores case, but a repeated sign-up counts as the same one only if the name is
    // spelled exactly as before.
    EXPECT_EQ(Create("HEDY", "frequency-hop").Error.Code, "name_taken") << "another spelling is another name";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Create("Hedy", "guess-" + std::to_string(i)).Error.Code, "name_taken");
    // The password is right here, so the refusal can only come from the guesses made through
    // Create.
    EXPECT_EQ(Login("Hedy", "frequency-hop").Error.Code, "too_many_attempts")
        << "guesses through the sign-up count as wrong passwords";
    // The same call succeeded before the guesses. Now it gets the answer any wrong password gets,
    // so the sign-up does not tell whether the password was right.
    EXPECT_EQ(Create("Hedy", "frequency-hop").Error.Code, "name_taken")
        << "not even checked while slowed down";
}

TEST_P(IdentityTest, RepeatedWrongPasswordsSlowDownThatAccountOnly) {
    ASSERT_TRUE(Create("Target", "right-password").Ok);
    ASSERT_TRUE(Create("Bystander", "right-password").Ok);
    // Three failures are still answered as wrong passwords; the slow-down shows from the next
    // attempt on.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Login("Target", "guess-" + std::to_string(i)).Error.Code, "wrong_password");
    auto locked = Login("Target", "right-password");
    EXPECT_FALSE(locked.Ok) << "the right password is not even checked while the account is slowed down";
    EXPECT_EQ(locked.Error.Code, "too_many_attempts");
    EXPECT_EQ(locked.Error.Status, 429);
    EXPECT_TRUE(Login("Bystander", "right-password").Ok);
}

/// The status of a log-in sent from `from` (a loopback address of this machine).
int LoginStatusFrom(std::uint16_t port, const std::string& from, const std::string& name,
                    const std::string& password) {
    httplib::Client http("127.0.0.1", port);
    // Binds the client's end to `from`, which is the address the server sees and counts failures
    // for.
    http.set_interface(from);
    auto res = http.Post("/login", nlohmann::json{{"name", name}, {"password", password}}.dump(),
                         "application/json");
    // 0 stands for no response and matches none of the statuses the tests expect.
    return res ? res->status : 0;
}

TEST_P(IdentityTest, AStrangersWrongPasswordsSlowDownOnlyTheStrangersAddress) {
    ASSERT_TRUE(Create("Target", "right-password").Ok);
    ASSERT_TRUE(Create("Bystander", "right-password").Ok);
    const auto port = server.IdentityPort();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LoginStatusFrom(port, "127.0.0.2", "Target", "guess-" + std::to_string(i)), 401);
    EXPECT_EQ(LoginStatusFrom(port, "127.0.0.2", "Target", "right-password"), 429)
        << "the right password is not even checked from the address that guessed";
    // The guessing address is held back for the guessed name only; its three failures are still
    // too few to block it for other names.
    EXPECT_EQ(LoginStatusFrom(port, "127.0.0.2", "Bystander", "right-password"), 200);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LoginStatusFrom(port, "127.0.0.1", "Target", "right-password"), 200)
            << "a stranger's guesses locked the owner out";
}

TEST(IdentityThrottle, AnAddressThatFailsForManyNamesIsSlowedDownForEveryName) {
    // Four failures from one address are let through over all names; the fifth attempt is answered
    // 429.
    ServerProcess server({"--login-address-free-failures", "4"});
    IdentityClient identity(server.Settings());
    Pump pump{{}, {}, {&identity}};
    std::optional<Result<IdentitySession>> made;
    identity.CreateAccount("Owner", "right-password", [&](const Result<IdentitySession>& r) { made = r; });
    ASSERT_TRUE(pump.Until([&] { return made.has_value(); }));
    const auto port = server.IdentityPort();
    // One guess per name stays under each name's slow-down, not under the address's.
    for (const char* name : {"Owner", "Alice", "Bob", "Carol"})
        EXPECT_EQ(LoginStatusFrom(port, "127.0.0.3", name, "a-guess"), 401) << name;
    EXPECT_EQ(LoginStatusFrom(port, "127.0.0.3", "Dave", "a-guess"), 429);
    // Owner had one wrong guess, far from that name's own limit, and the password is right, so
    // this 429 comes from the address's count.
    EXPECT_EQ(LoginStatusFrom(port, "127.0.0.3", "Owner", "right-password"), 429);
    EXPECT_EQ(LoginStatusFrom(port, "127.0.0.1", "Owner", "right-password"), 200);
}

/// A login sent from `from` with the given X-Forwarded-For header, as a load balancer would send it.
int ForwardedLoginStatus(std::uint16_t port, const std::string& from, const std::string& forwardedFor,
                         const std::string& name, const std::string& password) {
    httplib::Client http("127.0.0.1", port);
    http.set_interface(from);
    auto res = http.Post("/login", {{"X-Forwarded-For", forwardedFor}},
                         nlohmann::json{{"name", name}, {"password", password}}.dump(), "application/json");
    return res ? res->status : 0;
}

TEST(IdentityThrottle, ClientsBehindATrustedProxyAreThrottledApartAndForgedForwardingIsIgnored) {
    // 127.0.0.5 stands for the load balancer; 127.0.0.6 is a client that writes the header itself.
    ServerProcess server({"--login-address-free-failures", "4", "--trusted-proxies", "127.0.0.9, 127.0.0.5"});
    IdentityClient identity(server.Settings());
    Pump pump{{}, {}, {&identity}};
    std::optional<Result<IdentitySession>> made;
    identity.CreateAccount("Owner", "right-password", [&](const Result<IdentitySession>& r) { made = r; });
    ASSERT_TRUE(pump.Until([&] { return made.has_value(); }));
    const auto port = server.IdentityPort();
    // The second entry of the trusted list, written after a comma and a space, so the test also
    // covers how the list is split.
    const char* proxy = "127.0.0.5";

    // A guesser behind the proxy uses up its own allowance, whatever it puts first in the header.
    for (const char* name : {"Owner", "Alice", "Bob", "Carol"})
        EXPECT_EQ(ForwardedLoginStatus(port, proxy, "203.0.113.50, 198.51.100.7", name, "a-guess"), 401)
            << name;
    // The first entry of the header has changed and the last has not, yet the fifth attempt is
    // refused: the client is told by the entry nearest the proxy, not by what stands in front of
    // it.
    EXPECT_EQ(ForwardedLoginStatus(port, proxy, "203.0.113.51, 198.51.100.7", "Dave", "a-guess"), 429);
    EXPECT_EQ(ForwardedLoginStatus(port, proxy, "198.51.100.7", "Owner", "right-password"), 429);
    // Another player behind the same proxy, and the proxy's own checks, are not slowed down.
    EXPECT_EQ(ForwardedLoginStatus(port, proxy, "198.51.100.8", "Owner", "right-password"), 200)
        << "one client's guesses locked out everyone behind the load balancer";
    // Without the header the proxy's own address counts, and the failures above were not charged
    // to it.
    EXPECT_EQ(LoginStatusFrom(port, proxy, "Owner", "right-password"), 200);

    // A peer that is not a trusted proxy cannot pass as a new client with each request.
    int forged = 0;
    for (const char* name : {"Alice", "Bob", "Carol", "Dave"})
        EXPECT_EQ(
            ForwardedLoginStatus(port, "127.0.0.6", "192.0.2." + std::to_string(++forged), name, "a-guess"),
            401);
    EXPECT_EQ(ForwardedLoginStatus(port, "127.0.0.6", "192.0.2.99", "Owner", "right-password"), 429)
        << "a forged X-Forwarded-For from an untrusted peer was believed";
}

TEST(IdentityThrottle, TwoProcessesOfOneClusterCountEveryFailedLoginTogether) {
    // Behind a load balancer a guesser's tries alternate between the processes: each must see
    // them all, or two processes double the allowance.
    RedisProcess redis;
    // One database, one Redis directory and one secrets file go to both processes, so an account
    // made through the first can log in on the second.
    std::string store = TestPostgres().NewDatabase();
    std::vector<std::string> args{"--role",    "identity,backend", "--store",
                                  store,       "--directory",      redis.Url(),
                                  "--secrets", TestSecretsFile(),  "--login-address-free-failures",
                                  "4"};
    // Declared after redis, so both servers are gone before the Redis process is stopped.
    ServerProcess first(args), second(args);
    IdentityClient identity(first.Settings());
    Pump pump{{}, {}, {&identity}};
    std::optional<Result<IdentitySession>> made;
    identity.CreateAccount("Owner", "right-password", [&](const Result<IdentitySession>& r) { made = r; });
    ASSERT_TRUE(pump.Until([&] { return made.has_value(); }));
    ASSERT_TRUE(made->Ok) << made->Error.Message;
    // Indexing with i % 2 alternates the processes: of three guesses the first server gets numbers
    // 0 and 2 and the second gets number 1. Neither sees three by itself, so a 429 on both needs a
    // shared count.
    const std::uint16_t ports[] = {first.IdentityPort(), second.IdentityPort()};

    // Three wrong passwords for one account, over both processes: the account is slowed down for
    // that address on both.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LoginStatusFrom(ports[i % 2], "127.0.0.7", "Owner", "guess-" + std::to_string(i)), 401);
    for (std::uint16_t port : ports)
        EXPECT_EQ(LoginStatusFrom(port, "127.0.0.7", "Owner", "right-password"), 429) << port;
    EXPECT_EQ(LoginStatusFrom(ports[1], "127.0.0.1", "Owner", "right-password"), 200)
        << "another address is not slowed down";

    // Unknown names, two on each process: the address's cap over all names is reached on both.
    const char* names[] = {"Alice", "Bob", "Carol", "Dave"};
    // A new address starts from zero, free of the failures of 127.0.0.7. Each process handles two
    // of the four guesses, and only together do they reach the cap of 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LoginStatusFrom(ports[i % 2], "127.0.0.8", names[i], "a-guess"), 401) << names[i];
    // Eve was never tried before, so the refusal cannot come from a count kept for that name.
    for (std::uint16_t port : ports)
        EXPECT_EQ(LoginStatusFrom(port, "127.0.0.8", "Eve", "a-guess"), 429) << port;
}

TEST_P(IdentityTest, PictureShowsWhiteInitialsOnTheAccountsColour) {
    auto created = Create("Zed Quinn", "picture-pass");
    ASSERT_TRUE(created.Ok);
    httplib::Client http("127.0.0.1", server.IdentityPort());
    struct Case {
        std::string Query;
        int Side;
    };
    // Without a query the picture is 128 pixels wide and high, as with the explicit square
    // request; "large" stands for 200.
    for (const Case& c : {Case{"", 128}, Case{"?type=square&height=128&width=128", 128},
                          Case{"?width=64&height=64", 64}, Case{"?type=large", 200}}) {
        SCOPED_TRACE(c.Query);
        auto res = http.Get("/" + created.Value.UserId + "/picture" + c.Query);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        auto png = DecodePng(res->body);
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(png->Width, c.Side);
        EXPECT_EQ(png->Height, c.Side);
        // The corner lies outside the initials, so its colour is the background's.
        unsigned char* corner = png->At(0, 0);
        EXPECT_FALSE(corner[0] == 255 && corner[1] == 255 && corner[2] == 255)
            << "the background is a colour";
        // Counts pure white only, so pixels blended at the edge of a letter do not matter. At 128
        // by 128 the count must lie above 16384 / 50 = 327 and below 16384 / 3 = 5461: letters are
        // there, but they do not fill the picture.
        int white = 0;
        for (int y = 0; y < png->Height; ++y)
            for (int x = 0; x < png->Width; ++x)
                if (std::memcmp(png->At(x, y), "\xff\xff\xff", 3) == 0) ++white;
        EXPECT_GT(white, c.Side * c.Side / 50) << "two initials are drawn";
        EXPECT_LT(white, c.Side * c.Side / 3);
    }
    // Unequal sides, sizes out of range and an unknown type are refused, not adjusted to something
    // near.
    for (const char* bad : {"?width=64&height=32", "?width=8", "?width=100000", "?type=huge"})
        EXPECT_EQ(http.Get("/" + created.Value.UserId + "/picture" + bad)->status, 400) << bad;
    // Has the 15 characters of a real id but belongs to no account, so the answer is 404 and not
    // 400.
    EXPECT_EQ(http.Get("/123456789012345/picture")->status, 404);
}

TEST(IdentityUnderLoad, FortySignUpsAtOnceAreAllAnswered) {
    // Forty games starting together: every connection must be taken, however long the hashing
    // (at the shipped cost) keeps the later ones waiting.
    ServerProcess server({"--password-hash-cost", "interactive"});
    constexpr int Count = 40;
    // Each thread writes only its own element, which needs no lock; the results are read after all
    // threads are joined.
    std::vector<int> status(Count, 0);
    std::latch go(Count);
    std::vector<std::thread> threads;
    for (int i = 0; i < Count; ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server.IdentityPort());
            client.set_connection_timeout(30);
            client.set_read_timeout(30);
            std::string body =
                nlohmann::json{{"name", "burst" + std::to_string(i)}, {"password", "secret-burst"}}.dump();
            // Nobody passes before the fortieth thread has arrived, so the requests leave as close
            // together as possible.
            go.arrive_and_wait();
            auto answer = client.Post("/accounts", body, "application/json");
            // A failed connection or read is stored as httplib's error number made negative, so
            // the failure message tells it apart from an HTTP status.
            status[static_cast<std::size_t>(i)] = answer ? answer->status : -static_cast<int>(answer.error());
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(status[static_cast<std::size_t>(i)], 201) << "sign-up " << i;
}

TEST(IdentityExpiry, AnExpiredTokenIsRefusedByTheProviderAndTheBackend) {
    // A lifetime of 0 makes each token expire as soon as it is issued, with no need to wait.
    ServerProcess server({"--access-token-ttl", "0"});
    OnlinePlayer player(server.Settings());
    // SignUp gets its token from the identity service and fails at a later step, which is why
    // AccessToken is set although the call throws.
    EXPECT_THROW(player.SignUp("Late Comer"), std::runtime_error);
    ASSERT_FALSE(player.AccessToken.empty()) << "the login itself worked";
    Pump pump({}, {&player.Backend}, {&player.Identity});
    std::optional<Result<IdentityProfile>> name;
    player.Identity.GetName(player.IdentityId, player.AccessToken,
                            [&](const Result<IdentityProfile>& r) { name = r; });
    ASSERT_TRUE(pump.Until([&] { return name.has_value(); }));
    EXPECT_EQ(name->Error.Code, "expired_token");
    std::optional<Result<LoginResult>> login;
    // Sends the expired token to the backend directly, to see the error code and message
    // themselves and not just the exception from SignUp.
    LoginRequest request;
    request.AccessToken = player.AccessToken;
    player.Backend.Login(request, [&](const Result<LoginResult>& r) { login = r; });
    ASSERT_TRUE(pump.Until([&] { return login.has_value(); }));
    // The two services name the same condition differently: expired_token from the identity
    // service, ExpiredAccessToken from the backend.
    EXPECT_EQ(login->Error.Code, "ExpiredAccessToken");
    EXPECT_EQ(login->Error.Message, "The sign-in has expired, sign in again");
}

// Each string both chooses the store through StoreArgs and ends the test's name. GoogleTest
// accepts only letters, digits and underscores there, so a new value has to keep to those.
INSTANTIATE_TEST_SUITE_P(Stores, IdentityTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace ZoltTest

// A store that cannot write (a full disk, here a file-size limit put on the running server): every
// write is answered 503 in the service's JSON shape, reads go on, and writes work again after.
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

namespace ZoltTest {

using namespace Zolt::Online;

namespace {

/// Lets the server's files grow by nothing (a full disk, as the store sees it) or without limit.
void LimitFileSize(pid_t pid, bool full) {
    rlimit limit{full ? 1 : RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
}

template <class T, class Start> Result<T> Await(BackendClient& backend, Start start) {
    std::optional<Result<T>> answer;
    start([&](const Result<T>& r) { answer = r; });
    Pump pump({}, {&backend});
    EXPECT_TRUE(pump.Until([&] { return answer.has_value(); }));
    return answer.value_or(Result<T>{});
}

} // namespace

TEST(FullDisk, WritesAnswerUnavailableReadsGoOnAndWritesComeBack) {
    ServerProcess server;
    OnlinePlayer ada(server.Settings());
    ada.SignUp("Ada");
    auto& b = ada.Backend;
    ASSERT_TRUE((Await<Done>(b, [&](auto d) { b.UpdateUserData({{"Style", "3"}}, d); })).Ok);

    LimitFileSize(server.Pid(), true);
    httplib::Client identity("127.0.0.1", server.IdentityPort());
    for (const char* path : {"/accounts", "/login"}) {
        std::string body = path == std::string("/accounts") ? R"({"name":"Bob","password":"secret-bob"})"
                                                            : R"({"name":"Ada","password":"secret-Ada"})";
        auto answer = identity.Post(path, body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 503) << path;
        EXPECT_FALSE(answer->get_header_value("Retry-After").empty());
        auto json = nlohmann::json::parse(answer->body, nullptr, false);
        EXPECT_EQ(json["error"]["code"], "unavailable") << answer->body;
    }
    auto write = Await<Done>(b, [&](auto d) { b.UpdateUserData({{"Style", "4"}}, d); });
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Error.Status, 503);
    EXPECT_EQ(write.Error.Code, "ServiceUnavailable");
    EXPECT_FALSE(write.Error.Message.empty());

    auto read = Await<std::map<std::string, std::string>>(b, [&](auto d) { b.GetUserData({}, d); });
    ASSERT_TRUE(read.Ok) << "reads go on: " << read.Error.Message;
    EXPECT_EQ(read.Value.at("Style"), "3") << "the refused write changed nothing";
    auto me = identity.Get("/me?access_token=" + ada.AccessToken);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);

    LimitFileSize(server.Pid(), false);
    EXPECT_TRUE((Await<Done>(b, [&](auto d) { b.UpdateUserData({{"Style", "4"}}, d); })).Ok);
    auto bob = identity.Post("/accounts", R"({"name":"Bob","password":"secret-bob"})", "application/json");
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->status, 201);
    EXPECT_TRUE(server.Running());
}

} // namespace ZoltTest

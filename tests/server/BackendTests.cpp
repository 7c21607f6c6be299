#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace ZoltTest {

using namespace Zolt::Online;

namespace {

/// Every case runs on both store engines.
class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    ServerProcess server{StoreArgs(GetParam())};

    // The player comes back signed up, with its access token, player id and Backend client ready
    // for calls. The caller owns it and must keep it alive while references to its Backend are in
    // use.
    std::unique_ptr<OnlinePlayer> Player(const std::string& name) {
        auto p = std::make_unique<OnlinePlayer>(server.Settings());
        p->SignUp(name);
        return p;
    }

    /// Runs one call and waits (bounded) for its answer.
    template <class T, class Start> Result<T> Await(BackendClient& backend, Start start) {
        // Stays empty until the callback runs, which is what the pump waits for. The Result is
        // copied, so it remains readable after the callback has returned.
        std::optional<Result<T>> answer;
        start([&](const Result<T>& r) { answer = r; });
        Pump pump({}, {&backend});
        EXPECT_TRUE(pump.Until([&] { return answer.has_value(); }));
        return answer.value_or(Result<T>{});
    }

    // Asks for two named data keys, the ones the tests read back from UserData. With create set to
    // false, a valid token whose account has no player yet is answered with AccountNotFound
    // instead of a new player.
    Result<LoginResult> Login(BackendClient& backend, const std::string& accessToken, bool create = true) {
        LoginRequest request;
        request.AccessToken = accessToken;
        request.CreateAccount = create;
        request.UserDataKeys = {"GoalsDifference", "WinsDifference"};
        return Await<LoginResult>(backend, [&](auto done) { backend.Login(request, done); });
    }
};

} // namespace

TEST_P(BackendTest, LoginCreatesThePlayerOnceAndReturnsItsProfileAndData) {
    auto ada = Player("Ada");
    EXPECT_TRUE(ada->NewlyCreated);
    // SignUp logged in once already: a second sign-in of the same account finds the same player.
    BackendClient second(server.Settings());
    auto again = Login(second, ada->AccessToken);
    ASSERT_TRUE(again.Ok) << again.Error.Message;
    EXPECT_EQ(again.Value.PlayerId, ada->PlayerId);
    EXPECT_FALSE(again.Value.NewlyCreated);
    EXPECT_EQ(ada->PlayerId.size(), 16u);

    BackendClient fresh(server.Settings());
    OnlinePlayer bob(server.Settings());
    EXPECT_NO_THROW(bob.SignUp("Bob"));
    auto first = Login(fresh, bob.AccessToken);
    ASSERT_TRUE(first.Ok);
    EXPECT_FALSE(first.Value.NewlyCreated) << "only the very first login creates the player";

    auto& b = ada->Backend;
    ASSERT_TRUE((Await<Done>(b, [&](auto d) { b.UpdateDisplayName("Ada L", d); })).Ok);
    ASSERT_TRUE((Await<Done>(b, [&](auto d) { b.UpdateAvatarUrl("http://127.0.0.1/a.png", d); })).Ok);
    ASSERT_TRUE((Await<Done>(b, [&](auto d) { b.UpdateUserData({{"Other", "x"}}, d); })).Ok);
    // The totals are the player's values on the boards.
    server.SetStatistic("zolt.goals_difference", ada->PlayerId, 4);
    server.SetStatistic("zolt.wins_difference", ada->PlayerId, 1);
    ASSERT_TRUE((Await<Done>(b, [&](auto d) { b.UpdateUserData({{"Other", std::nullopt}}, d); })).Ok);

    auto data = Await<std::map<std::string, std::string>>(b, [&](auto d) { b.GetUserData({}, d); });
    ASSERT_TRUE(data.Ok);
    EXPECT_EQ(data.Value,
              (std::map<std::string, std::string>{{"GoalsDifference", "4"}, {"WinsDifference", "1"}}));

    auto relogin = Login(second, ada->AccessToken);
    ASSERT_TRUE(relogin.Ok);
    ASSERT_TRUE(relogin.Value.Profile.has_value());
    EXPECT_EQ(relogin.Value.Profile->DisplayName, "Ada L");
    EXPECT_EQ(relogin.Value.Profile->AvatarUrl, "http://127.0.0.1/a.png");
    EXPECT_EQ(relogin.Value.UserData.at("GoalsDifference"), "4");
    EXPECT_EQ(relogin.Value.UserData.at("WinsDifference"), "1");

    auto info =
        Await<AccountInfo>(bob.Backend, [&](auto d) { bob.Backend.GetAccountInfo(ada->PlayerId, d); });
    ASSERT_TRUE(info.Ok) << info.Error.Message;
    EXPECT_EQ(info.Value.PlayerId, ada->PlayerId);
    EXPECT_EQ(info.Value.DisplayName, "Ada L");
    EXPECT_EQ(info.Value.AvatarUrl, "http://127.0.0.1/a.png");
}

TEST_P(BackendTest, LogOutEndsThatSessionTicketOnly) {
    auto ada = Player("Ada");
    BackendClient second(server.Settings());
    ASSERT_TRUE(Login(second, ada->AccessToken).Ok);
    const std::string ticket = second.SessionTicket();
    ASSERT_FALSE(ticket.empty());

    auto out = Await<Done>(second, [&](auto d) { second.Logout(d); });
    ASSERT_TRUE(out.Ok) << out.Error.Message;
    EXPECT_TRUE(second.SessionTicket().empty());

    httplib::Client http("127.0.0.1", server.BackendPort());
    httplib::Headers bearer{{"Authorization", "Bearer " + ticket}};
    for (const char* call : {"/Client/GetUserData", "/Client/GetRealtimeToken", "/Client/Logout"}) {
        SCOPED_TRACE(call);
        auto res = http.Post(call, bearer, R"({"ApplicationId":"zolt-relay"})", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401);
        EXPECT_NE(res->body.find("NotAuthenticated"), std::string::npos) << res->body;
    }
    // The player's other session goes on.
    auto data = Await<std::map<std::string, std::string>>(ada->Backend,
                                                          [&](auto d) { ada->Backend.GetUserData({}, d); });
    EXPECT_TRUE(data.Ok) << data.Error.Message;
    EXPECT_EQ(server.Log().find(ticket), std::string::npos) << "a ticket reached the log";
}

TEST_P(BackendTest, RefusedCallsAnswerAMessageTheGameCanShow) {
    auto ada = Player("Ada");
    auto& b = ada->Backend;
    BackendClient anonymous(server.Settings());
    Zolt::Online::ServiceSettings wrongIds = server.Settings();
    wrongIds.TitleId = "OTHER";
    wrongIds.RealtimeAppId = "other-app";
    BackendClient wrongTitle(wrongIds);

    struct Case {
        const char* What;
        ServiceError Error;
        const char* Code;
    };
    std::vector<Case> cases = {
        {"no session",
         Await<AccountInfo>(anonymous, [&](auto d) { anonymous.GetAccountInfo(ada->PlayerId, d); }).Error,
         "NotAuthenticated"},
        {"unknown sign-in",
         Login(anonymous, "0000000000000000000000000000000000000000000000000000000000000000").Error,
         "InvalidAccessToken"},
        {"unknown title", Login(wrongTitle, ada->AccessToken).Error, "InvalidTitleId"},
        {"no player, none to be made",
         [&] {
             OnlinePlayer carl(server.Settings());
             Pump pump({}, {}, {&carl.Identity});
             bool done = false;
             carl.Identity.CreateAccount("Carl", "secret-carl", [&](const Result<IdentitySession>& s) {
                 carl.AccessToken = s.Value.AccessToken;
                 done = true;
             });
             pump.Until([&] { return done; });
             return Login(carl.Backend, carl.AccessToken, false).Error;
         }(),
         "AccountNotFound"},
        {"unknown player",
         Await<AccountInfo>(b, [&](auto d) { b.GetAccountInfo("0123456789ABCDEF", d); }).Error,
         "AccountNotFound"},
        {"blank name", Await<Done>(b, [&](auto d) { b.UpdateDisplayName(" ", d); }).Error, "InvalidParams"},
        {"long name", Await<Done>(b, [&](auto d) { b.UpdateDisplayName(std::string(40, 'x'), d); }).Error,
         "InvalidParams"},
        {"not a web address",
         Await<Done>(b, [&](auto d) { b.UpdateAvatarUrl("file:///etc/passwd", d); }).Error, "InvalidParams"},
        {"eleven keys at once",
         Await<Done>(b,
                     [&](auto d) {
                         std::map<std::string, std::optional<std::string>> many;
                         for (int i = 0; i < 11; ++i)
                             many["k" + std::to_string(i)] = "v";
                         b.UpdateUserData(many, d);
                     })
             .Error,
         "InvalidParams"},
        {"unknown function",
         Await<CloudScriptResult>(b, [&](auto d) { b.ExecuteCloudScript("dropTables", "", d); }).Error,
         "CloudScriptNotFound"},
        {"bad leaderboard name", Await<Done>(b, [&](auto d) { b.UpdateStatistic("no spaces", 1, d); }).Error,
         "InvalidParams"},
        {"a board", Await<Done>(b, [&](auto d) { b.UpdateStatistic("zolt.wins_difference", 1, d); }).Error,
         "NotAuthorized"},
        {"no board", Await<Done>(b, [&](auto d) { b.UpdateStatistic("zolt.made_up", 1, d); }).Error,
         "StatisticNotFound"},
        {"a total",
         Await<Done>(b,
                     [&](auto d) {
                         b.UpdateUserData({{"WinsDifference", "99"}}, d);
                     })
             .Error,
         "NotAuthorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Error.Code, c.Code);
        EXPECT_GE(c.Error.Status, 400);
        EXPECT_FALSE(c.Error.Message.empty());
    }

    // The realtime token names the application of the settings.
    auto login = Login(wrongTitle, ada->AccessToken);
    EXPECT_FALSE(login.Ok);
    BackendClient wrongApp(wrongIds);
    wrongIds.TitleId = "ZOLT";
    BackendClient rightTitleWrongApp(wrongIds);
    ASSERT_TRUE(Login(rightTitleWrongApp, ada->AccessToken).Ok);
    auto token =
        Await<RealtimeToken>(rightTitleWrongApp, [&](auto d) { rightTitleWrongApp.GetRealtimeToken(d); });
    EXPECT_EQ(token.Error.Code, "InvalidApplicationId");
}

TEST_P(BackendTest, CloudFunctionsAnswerTheShapesTheGameReads) {
    auto ada = Player("Ada");
    auto& b = ada->Backend;
    struct Case {
        const char* Function;
        std::vector<std::string> Fields;
    };
    // Alone on the server: generated players fill in.
    auto urls = Await<CloudScriptResult>(b, [&](auto d) {
        b.ExecuteCloudScript("getRandomPlayersAvatarUrl", b.CloudParameter({"10", "100", ada->PlayerId}), d);
    });
    ASSERT_TRUE(urls.Ok) << urls.Error.Message;
    ASSERT_FALSE(urls.Value.ScriptError) << urls.Value.ScriptError->Message;
    ASSERT_TRUE(urls.Value.FunctionResult.is_array());
    EXPECT_EQ(urls.Value.FunctionResult.size(), 10u);
    for (const auto& url : urls.Value.FunctionResult)
        ASSERT_TRUE(url.is_string());

    auto bot = Await<CloudScriptResult>(b, [&](auto d) {
        b.ExecuteCloudScript("getRandomPlayerData", b.CloudParameter({"10", ada->PlayerId}), d);
    });
    ASSERT_TRUE(bot.Ok);
    ASSERT_TRUE(bot.Value.FunctionResult.is_object());
    std::string botPicture = bot.Value.FunctionResult.value("AvatarUrl", "");
    EXPECT_FALSE(bot.Value.FunctionResult.value("DisplayName", "").empty());
    // The generated player's picture is served.
    ASSERT_EQ(botPicture.rfind(server.Settings().BackendUrl(), 0), 0u) << botPicture;
    httplib::Client http("127.0.0.1", server.BackendPort());
    auto picture = http.Get(botPicture.substr(server.Settings().BackendUrl().size() - 1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    // A real player with a name and a picture is picked before any generated one.
    auto bob = Player("Bob");
    auto& bb = bob->Backend;
    ASSERT_TRUE((Await<Done>(bb, [&](auto d) { bb.UpdateDisplayName("Bob B", d); })).Ok);
    ASSERT_TRUE((Await<Done>(bb, [&](auto d) { bb.UpdateAvatarUrl("http://127.0.0.1:1/bob.png", d); })).Ok);
    auto real = Await<CloudScriptResult>(b, [&](auto d) {
        b.ExecuteCloudScript("getRandomPlayerData", b.CloudParameter({"10", ada->PlayerId}), d);
    });
    ASSERT_TRUE(real.Ok);
    EXPECT_EQ(real.Value.FunctionResult,
              (nlohmann::json{{"DisplayName", "Bob B"}, {"AvatarUrl", "http://127.0.0.1:1/bob.png"}}));
    auto withBob = Await<CloudScriptResult>(b, [&](auto d) {
        b.ExecuteCloudScript("getRandomPlayersAvatarUrl", b.CloudParameter({"10", "100", ada->PlayerId}), d);
    });
    ASSERT_TRUE(withBob.Ok);
    EXPECT_EQ(withBob.Value.FunctionResult.size(), 10u);
    EXPECT_NE(std::find(withBob.Value.FunctionResult.begin(), withBob.Value.FunctionResult.end(),
                        "http://127.0.0.1:1/bob.png"),
              withBob.Value.FunctionResult.end());

    // The function's own failures come back as a script error of a successful call.
    for (const Case& c :
         {Case{"getRandomPlayersAvatarUrl", {"WRONGID", "10", "100", "x"}},
          Case{"getRandomPlayersAvatarUrl", {"", "10"}}, Case{"getRandomPlayerData", {"", "ten", "x"}}}) {
        std::string parameter;
        for (const auto& f : c.Fields)
            parameter += (parameter.empty() ? "" : ":") + f;
        if (c.Fields[0].empty()) parameter = b.CloudParameter({c.Fields.begin() + 1, c.Fields.end()});
        SCOPED_TRACE(parameter);
        auto failed =
            Await<CloudScriptResult>(b, [&](auto d) { b.ExecuteCloudScript(c.Function, parameter, d); });
        ASSERT_TRUE(failed.Ok);
        ASSERT_TRUE(failed.Value.ScriptError.has_value());
        EXPECT_FALSE(failed.Value.ScriptError->Message.empty());
        EXPECT_TRUE(failed.Value.FunctionResult.is_null());
    }
}

TEST_P(BackendTest, LeaderboardsOrderByValueAndThenByWhoReachedItFirst) {
    auto ada = Player("Ada");
    auto bob = Player("Bob");
    auto cid = Player("Cid");
    auto dee = Player("Dee");
    auto report = [&](OnlinePlayer& p, int value) {
        server.SetStatistic("zolt.wins_difference", p.PlayerId, value);
    };
    report(*ada, 5);
    report(*bob, 7);
    report(*cid, 5);
    report(*dee, -2);
    report(*ada, 5); // the same value again keeps its earlier place

    auto& b = ada->Backend;
    auto top = Await<std::vector<LeaderboardEntry>>(
        b, [&](auto d) { b.GetLeaderboard("zolt.wins_difference", 0, 10, d); });
    ASSERT_TRUE(top.Ok);
    std::vector<std::pair<std::string, long long>> order;
    for (const auto& e : top.Value)
        order.emplace_back(e.PlayerId, e.StatValue);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, long long>>{
                         {bob->PlayerId, 7}, {ada->PlayerId, 5}, {cid->PlayerId, 5}, {dee->PlayerId, -2}}));
    for (std::size_t i = 0; i < top.Value.size(); ++i)
        EXPECT_EQ(top.Value[i].Position, static_cast<long long>(i));

    auto page = Await<std::vector<LeaderboardEntry>>(
        b, [&](auto d) { b.GetLeaderboard("zolt.wins_difference", 1, 2, d); });
    ASSERT_EQ(page.Value.size(), 2u);
    EXPECT_EQ(page.Value[0].PlayerId, ada->PlayerId);
    EXPECT_EQ(page.Value[1].PlayerId, cid->PlayerId);

    struct Around {
        OnlinePlayer* Who;
        int Count;
        std::vector<long long> Positions;
    };
    for (const Around& a : {Around{cid.get(), 3, {1, 2, 3}}, Around{bob.get(), 3, {0, 1, 2}},
                            Around{dee.get(), 3, {1, 2, 3}}, Around{ada.get(), 1, {1}}}) {
        SCOPED_TRACE(a.Who->PlayerId);
        auto around = Await<std::vector<LeaderboardEntry>>(b, [&](auto d) {
            b.GetLeaderboardAroundPlayer("zolt.wins_difference", a.Who->PlayerId, a.Count, d);
        });
        ASSERT_TRUE(around.Ok);
        std::vector<long long> positions;
        for (const auto& e : around.Value)
            positions.push_back(e.Position);
        EXPECT_EQ(positions, a.Positions);
    }
    auto empty =
        Await<std::vector<LeaderboardEntry>>(b, [&](auto d) { b.GetLeaderboard("zolt.nobody", 0, 10, d); });
    ASSERT_TRUE(empty.Ok);
    EXPECT_TRUE(empty.Value.empty());
}

TEST_P(BackendTest, NoClientWritesABoardOrATotalAndNoBoardIsMadeForANewName) {
    auto mallory = Player("Mallory");
    auto& b = mallory->Backend;
    httplib::Client http("127.0.0.1", server.BackendPort());
    httplib::Headers bearer{{"Authorization", "Bearer " + b.SessionTicket()}};
    struct Case {
        const char* Body;
        int Status;
        const char* Error;
    } cases[] = {
        {R"({"Statistics":[{"StatisticName":"zolt.wins_difference","Value":2147483647}]})", 403,
         "NotAuthorized"},
        {R"({"Statistics":[{"StatisticName":"zolt.goals_difference","Value":5}]})", 403, "NotAuthorized"},
        {R"({"Statistics":[{"StatisticName":"zolt.my_own_board","Value":5}]})", 404, "StatisticNotFound"},
        {R"({"Statistics":[{"StatisticName":"zolt.my_own_board","Value":5},)"
         R"({"StatisticName":"zolt.wins_difference","Value":5}]})",
         404, "StatisticNotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        auto res = http.Post("/Client/UpdatePlayerStatistics", bearer, c.Body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.Status);
        auto body = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << res->body;
        EXPECT_EQ(body.value("error", ""), c.Error);
        EXPECT_FALSE(body.value("errorMessage", "").empty());
    }
    auto res = http.Post("/Client/UpdateUserData", bearer, R"({"Data":{"GoalsDifference":"100"}})",
                         "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403) << res->body;
    for (const char* board : {"zolt.wins_difference", "zolt.goals_difference", "zolt.my_own_board"}) {
        SCOPED_TRACE(board);
        auto rows =
            Await<std::vector<LeaderboardEntry>>(b, [&](auto d) { b.GetLeaderboard(board, 0, 10, d); });
        ASSERT_TRUE(rows.Ok);
        EXPECT_TRUE(rows.Value.empty());
    }
    auto data = Await<std::map<std::string, std::string>>(b, [&](auto d) { b.GetUserData({}, d); });
    ASSERT_TRUE(data.Ok);
    EXPECT_TRUE(data.Value.empty()) << "no totals before a first recorded match";
}

TEST_P(BackendTest, LeaderboardRowsCarryThePlayersPictures) {
    auto ada = Player("Ada");
    auto bob = Player("Bob");
    ASSERT_TRUE((Await<Done>(ada->Backend, [&](auto d) {
                    ada->Backend.UpdateAvatarUrl("http://pictures/ada", d);
                })).Ok);
    for (OnlinePlayer* p : {ada.get(), bob.get()})
        server.SetStatistic("zolt.goals_difference", p->PlayerId, 3);
    for (bool around : {false, true}) {
        auto rows = Await<std::vector<LeaderboardEntry>>(ada->Backend, [&](auto d) {
            if (around)
                ada->Backend.GetLeaderboardAroundPlayer("zolt.goals_difference", "", 2, d);
            else
                ada->Backend.GetLeaderboard("zolt.goals_difference", 0, 2, d);
        });
        ASSERT_EQ(rows.Value.size(), 2u);
        EXPECT_EQ(rows.Value[0].AvatarUrl, "http://pictures/ada");
        EXPECT_EQ(rows.Value[1].AvatarUrl, "") << "a player without a picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, BackendTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

} // namespace ZoltTest

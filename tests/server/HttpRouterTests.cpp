/*
 * Drives the HTTP router without a socket: requests are built by hand, passed to Handle, and the
 * filled response is inspected. Sample() adds small handlers to the identity router so that a
 * throw, a full store and an empty refusal can be provoked at will, while the backend router is
 * used as it comes to show its different error shape. Query splitting is tested apart from both.
 */
#include "server/backend/BackendHttp.h"
#include "server/common/HttpRouter.h"
#include "server/identity/IdentityHttp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ZoltTest {

using namespace Zolt::Server;
using Json = nlohmann::json;

namespace {

// Headers and body of the request stay empty, so a route tested through here can depend on method
// and path only.
Http::Response Answer(const Http::Router& router, const std::string& method, const std::string& path) {
    Http::Request req;
    req.Method = method;
    req.Path = path;
    Http::Response res;
    router.Handle(req, res);
    return res;
}

// Starting from IdentityRouter() is what gives failures of the added routes the identity JSON
// shape.
Http::Router Sample() {
    Http::Router router = IdentityRouter();
    router.Get("/exact",
               [](const Http::Request&, Http::Response& res) { res.SetContent("exact", "text/plain"); });
    // The group in the pattern is handed over as Matches.at(1): /items/42 answers "item 42".
    router.Get(R"(/items/([0-9]+))", [](const Http::Request& req, Http::Response& res) {
        res.SetContent("item " + req.Matches.at(1), "text/plain");
    });
    router.Post("/throws",
                [](const Http::Request&, Http::Response&) { throw std::runtime_error("secret detail"); });
    router.Post("/full",
                [](const Http::Request&, Http::Response&) { throw Http::Unavailable("The disk is full"); });
    router.Post("/silent", [](const Http::Request&, Http::Response& res) { res.Status = 403; });
    return router;
}

} // namespace

TEST(HttpRouter, RoutesByExactPathOrWholePatternAndAnswersEveryFailureInTheIdentityShape) {
    Http::Router router = Sample();
    EXPECT_EQ(Answer(router, "GET", "/exact").Body, "exact");
    EXPECT_EQ(Answer(router, "GET", "/items/42").Body, "item 42");

    struct Case {
        std::string Method, Path;
        int Status;
        std::string Code;
    } cases[] = {
        {"GET", "/items/42x", 404, "not_found"}, // a pattern matches the whole path only
        {"GET", "/exact/", 404, "not_found"},    {"POST", "/exact", 405, "method_not_allowed"},
        {"POST", "/throws", 500, "internal"},    {"POST", "/full", 503, "unavailable"},
        {"POST", "/silent", 403, "forbidden"}, // a status without a body still gets the JSON shape
    };
    for (const Case& c : cases) {
        auto res = Answer(router, c.Method, c.Path);
        SCOPED_TRACE(c.Method + " " + c.Path);
        EXPECT_EQ(res.Status, c.Status);
        EXPECT_EQ(res.ContentType, "application/json");
        auto body = Json::parse(res.Body, nullptr, false);
        // Parsing without exceptions yields a discarded value for bad JSON; stopping here keeps
        // the lookups below from running on something that is not an object.
        ASSERT_TRUE(body.is_object()) << res.Body;
        EXPECT_EQ(body["error"]["code"], c.Code);
        EXPECT_FALSE(body["error"]["message"].get<std::string>().empty());
        EXPECT_EQ(res.Body.find("secret detail"), std::string::npos) << "an exception's text is not shown";
    }
    // The size is asserted first because the next check reads element 0.
    auto full = Answer(router, "POST", "/full");
    ASSERT_EQ(full.Headers.size(), 1u);
    EXPECT_EQ(full.Headers[0].first, "Retry-After");
}

TEST(HttpRouter, TheBackendAnswersItsFailuresInItsOwnShape) {
    Http::Router router = BackendRouter();
    auto res = Answer(router, "GET", "/nowhere");
    auto body = Json::parse(res.Body);
    EXPECT_EQ(res.Status, 404);
    EXPECT_EQ(body["code"], 404);
    EXPECT_EQ(body["status"], "NotFound");
    EXPECT_EQ(body["error"], "NotFound");
    EXPECT_TRUE(body["errorMessage"].is_string());
}

TEST(HttpRouter, QueriesAreSplitAndDecoded) {
    // Both %20 and + become a space, so b is "x y z". The empty piece between the two & adds no
    // entry, which leaves a, b, flag, c and d.
    auto params = Http::ParseQuery("a=1&b=x%20y+z&flag&&c=%zz&d=%4");
    EXPECT_EQ(params.find("a")->second, "1");
    EXPECT_EQ(params.find("b")->second, "x y z");
    EXPECT_EQ(params.find("flag")->second, "");
    EXPECT_EQ(params.find("c")->second, "%zz") << "a broken escape stays as it came";
    EXPECT_EQ(params.find("d")->second, "%4");
    EXPECT_EQ(params.size(), 5u);
}

} // namespace ZoltTest

// libFuzzer target: the backend's and the sign-in provider's readers of request bodies and
// parameters. The first byte picks the reader, the rest is the body.
#include "server/backend/BackendRequests.h"
#include "server/identity/IdentityHttp.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Zolt::Server::Backend;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto body = nlohmann::json::parse(text, nullptr, false);
    switch (data[0] % 13) {
    case 0:
        (void)ParseLogin(body);
        break;
    case 1:
        (void)ParseRealtimeToken(body);
        break;
    case 2:
        (void)ParseAccountInfo(body);
        break;
    case 3:
        (void)ParseDisplayName(body);
        break;
    case 4:
        (void)ParseAvatarUrl(body);
        break;
    case 5:
        (void)ParseGetUserData(body);
        break;
    case 6:
        (void)ParseUpdateUserData(body);
        break;
    case 7:
        (void)ParseCloudScript(body);
        break;
    case 8:
        (void)ParseUpdateStatistics(body);
        break;
    case 9:
        (void)ParseLeaderboard(body);
        break;
    case 10:
        (void)ParseLeaderboardAround(body);
        break;
    case 11:
        (void)SplitParameter(text);
        break;
    case 12: {
        // A picture request's query: "key=value" pairs split at '&'.
        Zolt::Server::Http::Request req;
        req.Params = Zolt::Server::Http::ParseQuery(text);
        (void)Zolt::Server::PictureSize(req);
        break;
    }
    }
    return 0;
}

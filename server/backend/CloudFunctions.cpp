/*
 * Runs the two cloud functions, picked by name, that hand a player the pictures or the profile of
 * others. Each splits its parameter into fields, checks their number and the first field against
 * `CloudId`, then draws from the store's recent players. Where the store gives too few, bots fill
 * the gap. A bad parameter comes back as a script error inside a successful answer; only an
 * unknown function name fails the call itself.
 */
#include "server/backend/BackendService.h"

#include "server/backend/Bots.h"
#include "server/common/Crypto.h"

#include <algorithm>
#include <charconv>

namespace Zolt::Server {

namespace {

using Json = nlohmann::json;

// Reads the whole text as a non-negative number and caps it at `max`. With max 50, "200" gives 50,
// while "", "-1" and "12x" give none. A number too large for an int is refused too, not capped.
std::optional<int> Number(const std::string& text, int max) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return std::min(value, max);
}

/// A cloud function's own failure: the call succeeds and the answer carries the error.
BackendAnswer ScriptError(const std::string& function, const std::string& message) {
    return BackendAnswer::Ok({{"FunctionName", function},
                              {"FunctionResult", nullptr},
                              {"Error", {{"Error", "CloudScriptError"}, {"Message", message}}}});
}

// Fisher-Yates: the last open place swaps with a random one up to and including itself, then the
// range shrinks. Lists of 0 or 1 items skip the loop.
template <class T> void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[Crypto::RandomBelow(static_cast<std::uint32_t>(i))]);
}

} // namespace

BackendAnswer BackendService::ExecuteCloudScript(const std::string& player,
                                                 const Backend::CloudScriptRequest& request) {
    const std::string& name = request.FunctionName;
    auto fields = Backend::SplitParameter(request.FunctionParameter);

    // A player without a picture address of their own gets the sign-in provider's, built from the
    // account id.
    auto pictureOf = [this](const PlayerRecord& p) {
        return p.AvatarUrl.empty()
                   ? _settings.IdentityUrl + p.AccountId + "/picture?type=square&height=128&width=128"
                   : p.AvatarUrl;
    };

    if (name == "getRandomPlayersAvatarUrl") {
        // identifier : pictures wanted : players to draw from : the caller's id
        if (fields.size() != 4) return ScriptError(name, "The parameter has four fields joined by ':'");
        if (fields[0] != _settings.CloudId) return ScriptError(name, "Unknown backend identifier");
        auto count = Number(fields[1], 50);
        auto pool = Number(fields[2], 1000);
        if (!count || !pool) return ScriptError(name, "The counts must be whole numbers");
        auto players = _store.RecentPlayers(static_cast<std::size_t>(*pool), fields[3], true);
        // Shuffled before the cut to `count`, so the picks come from the whole pool and not just
        // from its front.
        Shuffle(players);
        // An explicit array, so that a count of 0 answers [] and not null.
        Json urls = Json::array();
        for (std::size_t i = 0; i < players.size() && urls.size() < static_cast<std::size_t>(*count); ++i)
            urls.push_back(pictureOf(players[i]));
        std::vector<std::size_t> bots(Backend::BotCount);
        for (std::size_t i = 0; i < bots.size(); ++i)
            bots[i] = i;
        Shuffle(bots);
        // Bots top the list up to exactly `count`. Shuffled indices repeat none until all 24 are
        // used: 10 wanted with 3 players takes 7 different bots, 50 with no players goes round
        // twice and takes 2 more.
        for (std::size_t i = 0; urls.size() < static_cast<std::size_t>(*count); ++i)
            urls.push_back(Backend::BotPictureUrl(_settings.BackendUrl, bots[i % bots.size()]));
        return BackendAnswer::Ok({{"FunctionName", name}, {"FunctionResult", urls}});
    }

    if (name == "getRandomPlayerData") {
        // identifier : players to draw from : the caller's id
        if (fields.size() != 3) return ScriptError(name, "The parameter has three fields joined by ':'");
        if (fields[0] != _settings.CloudId) return ScriptError(name, "Unknown backend identifier");
        auto pool = Number(fields[1], 1000);
        if (!pool) return ScriptError(name, "The count must be a whole number");
        auto players = _store.RecentPlayers(static_cast<std::size_t>(*pool), fields[2], false);
        // Filtering follows the draw, so a small pool can end up empty here. The caller is matched
        // by the `player` argument, whatever id the parameter names.
        std::erase_if(players,
                      [&](const PlayerRecord& p) { return p.DisplayName.empty() || p.Id == player; });
        // Must come before the draw, as `RandomBelow(0)` returns 0 and would index an empty list.
        if (!players.empty()) {
            const PlayerRecord& chosen =
                players[Crypto::RandomBelow(static_cast<std::uint32_t>(players.size()))];
            return BackendAnswer::Ok(
                {{"FunctionName", name},
                 {"FunctionResult",
                  {{"DisplayName", chosen.DisplayName}, {"AvatarUrl", pictureOf(chosen)}}}});
        }
        // One index serves both calls, so the name fits the picture.
        std::size_t bot = Crypto::RandomBelow(static_cast<std::uint32_t>(Backend::BotCount));
        return BackendAnswer::Ok({{"FunctionName", name},
                                  {"FunctionResult",
                                   {{"DisplayName", Backend::BotName(bot)},
                                    {"AvatarUrl", Backend::BotPictureUrl(_settings.BackendUrl, bot)}}}});
    }

    return BackendAnswer::Fail(400, "CloudScriptNotFound", "No cloud function is called " + name);
}

} // namespace Zolt::Server

/*
 * Keeps a count of wrong tries for each key, with one key for the player and one for the address,
 * and believes the shared count, when there is one, before the local one.
 */
#include "server/relay/CodeTries.h"

namespace Zolt::Server {

namespace {

std::string PlayerKey(const std::string& player) {
    return "player:" + player;
}
std::string AddressKey(const std::string& address) {
    return "address:" + address;
}

} // namespace

long long CodeTries::Tries(const std::string& key, std::int64_t nowMs) {
    if (_shared)
        if (auto shared = _shared->WrongTries(key)) return *shared;
    auto it = _local.find(key);
    // A window that has ended but is not yet pruned reads as 0, so Prune may run late.
    return it == _local.end() || it->second.EndsMs <= nowMs ? 0 : it->second.Count;
}

void CodeTries::Count(const std::string& key, std::int64_t nowMs) {
    // Counted in both places, so the local count is up to date when the shared one gives no
    // answer.
    if (_shared) _shared->CountWrongTry(key, _limit.WindowMs);
    Window& w = _local[key];
    if (w.EndsMs <= nowMs) w = Window{0, nowMs + _limit.WindowMs};
    ++w.Count;
}

bool CodeTries::Exhausted(const std::string& player, const std::string& address, std::int64_t nowMs) {
    return Tries(PlayerKey(player), nowMs) >= _limit.PerPlayer ||
           Tries(AddressKey(address), nowMs) >= _limit.PerAddress;
}

void CodeTries::CountWrong(const std::string& player, const std::string& address, std::int64_t nowMs) {
    Count(PlayerKey(player), nowMs);
    Count(AddressKey(address), nowMs);
}

void CodeTries::Prune(std::int64_t nowMs) {
    std::erase_if(_local, [nowMs](const auto& entry) { return entry.second.EndsMs <= nowMs; });
}

} // namespace Zolt::Server

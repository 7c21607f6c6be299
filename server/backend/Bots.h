#pragma once

#include <cstddef>
#include <string>

namespace Zolt::Server::Backend {

/// The generated players that stand in when the store has too few real ones.
constexpr std::size_t BotCount = 24;

/// The display name of bot `index` (below `BotCount`).
std::string BotName(std::size_t index);
/// The address of bot `index`'s picture on the backend, from its base "http://host:port/".
std::string BotPictureUrl(const std::string& backendUrl, std::size_t index);

} // namespace Zolt::Server::Backend

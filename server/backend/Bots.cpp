/*
 * Gives generated players a name and a picture address by index; both wrap the index with the same
 * modulo, so the two always belong together.
 */
#include "server/backend/Bots.h"

namespace Zolt::Server::Backend {

namespace {
// Needs exactly `BotCount` entries: a missing one would be a null pointer.
constexpr const char* Names[BotCount] = {
    "Alex K", "Maya R", "Leo S",  "Noa B",  "Sam T",  "Iris M", "Omar F", "Lena G",
    "Kai D",  "Zoe P",  "Ravi N", "Ella W", "Tom H",  "Yara L", "Ben C",  "Mila V",
    "Dan O",  "Nina J", "Eli Z",  "Sara Q", "Theo A", "Luca E", "Ana I",  "Finn U",
};
} // namespace

// Index 25 wraps to 1, "Maya R".
std::string BotName(std::size_t index) {
    return Names[index % BotCount];
}

std::string BotPictureUrl(const std::string& backendUrl, std::size_t index) {
    return backendUrl + "Bots/" + std::to_string(index % BotCount) +
           "/picture?type=square&height=128&width=128";
}

} // namespace Zolt::Server::Backend

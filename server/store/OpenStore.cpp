/*
 * Decides from the form of the location text which kind of store to open, and opens it.
 */
#include "server/store/OpenStore.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

#include <stdexcept>

namespace Zolt::Server {

namespace {
bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}
} // namespace

std::string StoreKind(const std::string& location) {
    // The prefix has 7 characters, so a bare "sqlite:" without a path is refused. OpenStore cuts
    // off the same 7 to get the path.
    if (location.empty() || (StartsWith(location, "sqlite:") && location.size() > 7)) return "sqlite";
    if (StartsWith(location, "postgresql://") || StartsWith(location, "postgres://")) return "postgresql";
    return {};
}

std::unique_ptr<Store> OpenStore(const std::string& location, const std::filesystem::path& dataDir,
                                 std::size_t connections) {
    std::string kind = StoreKind(location);
    if (kind == "postgresql") return std::make_unique<PostgresStore>(location, connections);
    if (kind == "sqlite")
        return std::make_unique<SqliteStore>(location.empty() ? dataDir / "zolt.db"
                                                              : std::filesystem::path(location.substr(7)));
    throw std::runtime_error("--store must be sqlite:PATH or a postgresql:// address");
}

} // namespace Zolt::Server

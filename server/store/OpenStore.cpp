#include "server/store/OpenStore.h"

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

#include <stdexcept>

namespace Zolt::Server {

namespace {
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}
} // namespace

std::string StoreKind(const std::string& spec) {
    if (spec.empty() || (StartsWith(spec, "sqlite:") && spec.size() > 7)) return "sqlite";
    if (StartsWith(spec, "postgresql://") || StartsWith(spec, "postgres://")) return "postgresql";
    return {};
}

std::unique_ptr<Store> OpenStore(const std::string& spec, const std::filesystem::path& dataDir,
                                 std::size_t connections) {
    std::string kind = StoreKind(spec);
    if (kind == "postgresql") return std::make_unique<PostgresStore>(spec, connections);
    if (kind == "sqlite")
        return std::make_unique<SqliteStore>(spec.empty() ? dataDir / "zolt.db"
                                                          : std::filesystem::path(spec.substr(7)));
    throw std::runtime_error("--store must be sqlite:PATH or a postgresql:// address");
}

} // namespace Zolt::Server

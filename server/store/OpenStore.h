#pragma once

#include "server/store/Store.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Zolt::Server {

/// The store that `--store` names: empty for the SQLite file zolt.db in `dataDir`, "sqlite:PATH"
/// for another SQLite file, or a postgresql:// (postgres://) URI for a PostgreSQL database with at
/// most `connections` connections. Raises std::runtime_error for anything else or when it cannot
/// be opened.
std::unique_ptr<Store> OpenStore(const std::string& location, const std::filesystem::path& dataDir,
                                 std::size_t connections);

/// The kind of store a --store location names ("sqlite" or "postgresql"), empty when it names none.
std::string StoreKind(const std::string& location);

} // namespace Zolt::Server

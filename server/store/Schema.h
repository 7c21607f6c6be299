#pragma once

#include <vector>

/// The store's one versioned schema. Each engine keeps the number of the last step it applied in
/// its `schema_version` table and applies the later steps, in order, inside one transaction each,
/// so an older database is brought up to date at start and a newer one is refused.
namespace Zolt::Server::Schema {

struct Step {
    int Version;
    std::vector<const char*> Sqlite;
    std::vector<const char*> Postgres;
};

/// Every step, by rising version, from 1.
const std::vector<Step>& Steps();

/// The version the steps lead to.
int CurrentVersion();

} // namespace Zolt::Server::Schema

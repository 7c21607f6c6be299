#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Zolt::Server {

/// The server's own secrets, made at first start into the data folder (a file only its owner can
/// read) and read back afterwards. Never logged.
struct Secrets {
    std::vector<std::uint8_t> RealtimeTokenKey;

    /// Reads `dir`/secrets.json, or makes it; raises std::runtime_error when neither works.
    static Secrets LoadOrCreate(const std::filesystem::path& dir);
};

} // namespace Zolt::Server

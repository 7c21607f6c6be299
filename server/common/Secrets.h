#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::Server {

/// The server's own secrets. One process makes them at first start into the data folder (a file
/// only its owner can read) and reads them back afterwards; the processes of a cluster all read
/// one shared file or the environment instead, so that each accepts the others' tokens. Never
/// logged.
struct Secrets {
    std::vector<std::uint8_t> RealtimeTokenKey;

    /// The variable that can hold the realtime token key (64 hexadecimal digits).
    static constexpr const char* KeyVariable = "ZOLT_REALTIME_TOKEN_KEY";

    /// Reads `dir`/secrets.json, or makes it; raises std::runtime_error when neither works.
    static Secrets LoadOrCreate(const std::filesystem::path& dir);
    /// Reads a secrets file of the same form; raises std::runtime_error when it is missing or bad.
    static Secrets Load(const std::filesystem::path& file);
    /// The key from the environment; none when the variable is not set. Raises when it is bad.
    static std::optional<Secrets> FromEnvironment();
};

} // namespace Zolt::Server

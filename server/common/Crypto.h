#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// libsodium behind small text helpers: random tokens, hashes for storing tokens, Argon2id
/// passwords, signed realtime tokens and constant-time compares.
namespace Zolt::Server::Crypto {

/// Initialises libsodium; false when it cannot (the server then refuses to start).
bool Init();

/// `bytes` random bytes as lower-case hex.
std::string RandomHex(std::size_t bytes);
/// A random whole number below `bound` (uniform).
std::uint32_t RandomBelow(std::uint32_t bound);
/// The hex BLAKE2b hash of a token: what the store keeps instead of the token.
std::string TokenHash(const std::string& token);

/// How much work one password hash costs.
enum class HashCost { Interactive, Moderate, Minimum };

/// The Argon2id string of a password (salted). Empty when out of memory.
std::string HashPassword(const std::string& password, HashCost cost);
bool VerifyPassword(const std::string& hash, const std::string& password);

/// Compares two texts in time that depends only on their lengths.
bool ConstantTimeEquals(const std::string& a, const std::string& b);

/// The HMAC-SHA-512/256 of `message` under `key` (raw key bytes), as hex.
std::string Sign(const std::vector<std::uint8_t>& key, const std::string& message);

/// The bytes of standard Base64 text (padding required, no spaces); none when it is not Base64.
std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text);

} // namespace Zolt::Server::Crypto

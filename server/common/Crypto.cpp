/*
 * Wraps libsodium so that callers handle strings and byte vectors, mostly with hex as output. Init
 * has to succeed before the other functions are used.
 */
#include "server/common/Crypto.h"

#include <sodium.h>

namespace Zolt::Server::Crypto {

namespace {
std::string Hex(const unsigned char* bytes, std::size_t size) {
    // One byte more than the digits, for the terminating zero that sodium_bin2hex writes; it is
    // removed again below.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}
} // namespace

bool Init() {
    // sodium_init returns 1 when it has already run, so a repeated call also counts as success.
    return sodium_init() >= 0;
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return Hex(buffer.data(), buffer.size());
}

std::uint32_t RandomBelow(std::uint32_t bound) {
    return bound == 0 ? 0 : randombytes_uniform(bound);
}

// Unsalted, so the same token gives the same hash and can be looked up by it. That suits long
// random tokens; passwords go through HashPassword.
std::string TokenHash(const std::string& token) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return Hex(hash, sizeof hash);
}

std::string HashPassword(const std::string& password, HashCost cost) {
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (cost == HashCost::Moderate) {
        ops = crypto_pwhash_OPSLIMIT_MODERATE;
        mem = crypto_pwhash_MEMLIMIT_MODERATE;
    } else if (cost == HashCost::Minimum) {
        ops = crypto_pwhash_OPSLIMIT_MIN;
        mem = crypto_pwhash_MEMLIMIT_MIN;
    }
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    // The text holds the salt and the cost, so VerifyPassword needs no HashCost and older hashes
    // still verify after the cost is changed.
    return out;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Sign(const std::vector<std::uint8_t>& key, const std::string& message) {
    unsigned char mac[crypto_auth_hmacsha512256_BYTES];
    crypto_auth_hmacsha512256_state state;
    crypto_auth_hmacsha512256_init(&state, key.data(), key.size());
    crypto_auth_hmacsha512256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size());
    crypto_auth_hmacsha512256_final(&state, mac);
    return Hex(mac, sizeof mac);
}

std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text) {
    // Four characters give three bytes; the extra 3 cover a length that is not a multiple of four.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // The decoder stops at the first foreign character without failing, so `end` must be compared:
    // "AAAA!" yields three bytes but stops at 4 of 5 and is refused.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace Zolt::Server::Crypto

/*
 * Obtains the 32-byte realtime token key from a JSON file, from the environment, or from fresh
 * random bytes that are then written to disk. Each way ends in a key of exactly KeyBytes or an
 * exception, except that an unset variable gives nullopt. A created file holds the key as 64
 * hexadecimal digits, the form that Load reads back.
 */
#include "server/common/Secrets.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace Zolt::Server {

namespace {
constexpr std::size_t KeyBytes = 32;

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> out(hex.size() / 2);
    std::size_t length = 0;
    // With no end pointer given, sodium fails unless the whole string is hexadecimal pairs, so a
    // stray character or an odd digit gives an empty key.
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0)
        return {};
    out.resize(length);
    return out;
}

/// The key of a secrets file's text; empty when it holds none of the right size.
std::vector<std::uint8_t> KeyOf(const std::string& text) {
    // Parsing without exceptions turns malformed JSON into a discarded value, which is not an
    // object and so takes the same exit as a missing key.
    auto values = nlohmann::json::parse(text, nullptr, false);
    if (!values.is_object() || !values.contains("RealtimeTokenKey") ||
        !values["RealtimeTokenKey"].is_string())
        return {};
    auto key = FromHex(values["RealtimeTokenKey"].get<std::string>());
    return key.size() == KeyBytes ? key : std::vector<std::uint8_t>{};
}

std::string FileText(const std::vector<std::uint8_t>& key) {
    // 64 digits and the terminating zero that sodium_bin2hex writes; pop_back then removes that
    // zero so it stays out of the JSON.
    std::string hex(KeyBytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.data(), KeyBytes);
    hex.pop_back();
    std::string text = nlohmann::json{{"RealtimeTokenKey", hex}}.dump(2) + "\n";
    sodium_memzero(hex.data(), hex.size());
    return text;
}
} // namespace

Secrets Secrets::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the secrets file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    Secrets secrets;
    secrets.RealtimeTokenKey = KeyOf(text.str());
    if (secrets.RealtimeTokenKey.empty())
        throw std::runtime_error("the secrets file " + file.string() + " holds no valid RealtimeTokenKey");
    return secrets;
}

std::optional<Secrets> Secrets::FromEnvironment() {
    const char* value = std::getenv(KeyVariable);
    // An empty variable counts as unset; one with a malformed value raises instead.
    if (!value || !*value) return std::nullopt;
    Secrets secrets;
    secrets.RealtimeTokenKey = FromHex(value);
    if (secrets.RealtimeTokenKey.size() != KeyBytes)
        throw std::runtime_error(std::string(KeyVariable) + " must be 64 hexadecimal digits");
    return secrets;
}

Secrets Secrets::LoadOrCreate(const std::filesystem::path& dir) {
    std::filesystem::path file = dir / "secrets.json";
    // A file that exists but cannot be opened falls through to creation, where O_EXCL refuses to
    // replace it.
    if (std::ifstream(file)) {
        try {
            return Load(file);
        } catch (const std::runtime_error&) {
            throw std::runtime_error("the secrets file " + file.string() +
                                     " is damaged; remove it to make new ones");
        }
    }
    Secrets secrets;
    secrets.RealtimeTokenKey.resize(KeyBytes);
    randombytes_buf(secrets.RealtimeTokenKey.data(), KeyBytes);
    std::string text = FileText(secrets.RealtimeTokenKey);
    // The mode is set at creation, so the file is at no time open to others, and of two processes
    // starting together only one creates it.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) throw std::runtime_error("cannot create the secrets file " + file.string());
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // fsync stands first so that it runs even after a short write; either failure makes ok false.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    sodium_memzero(text.data(), text.size());
    if (!ok) throw std::runtime_error("cannot write the secrets file " + file.string());
    return secrets;
}

} // namespace Zolt::Server

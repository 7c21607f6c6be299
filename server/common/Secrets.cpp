/*
 * Loads the realtime token key from secrets.json, or makes a random one and stores it as hex. A
 * damaged file raises an error and is never replaced, since a new key would invalidate every token
 * signed with the old one.
 */
#include "server/common/Secrets.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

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
    // With no end pointer given, a stray character or an odd digit fails the whole text.
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0)
        return {};
    out.resize(length);
    return out;
}
} // namespace

Secrets Secrets::LoadOrCreate(const std::filesystem::path& dir) {
    std::filesystem::path file = dir / "secrets.json";
    std::ifstream in(file);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        auto values = nlohmann::json::parse(text.str(), nullptr, false);
        Secrets secrets;
        if (values.is_object() && values.contains("RealtimeTokenKey") &&
            values["RealtimeTokenKey"].is_string())
            secrets.RealtimeTokenKey = FromHex(values["RealtimeTokenKey"].get<std::string>());
        // Broken JSON, a missing entry and bad hex all leave the key empty, so this one length
        // check catches them too.
        if (secrets.RealtimeTokenKey.size() != KeyBytes)
            throw std::runtime_error("the secrets file " + file.string() +
                                     " is damaged; remove it to make new ones");
        return secrets;
    }
    Secrets secrets;
    secrets.RealtimeTokenKey.resize(KeyBytes);
    randombytes_buf(secrets.RealtimeTokenKey.data(), KeyBytes);
    std::string hex(KeyBytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), secrets.RealtimeTokenKey.data(), KeyBytes);
    hex.pop_back();
    std::string text = nlohmann::json{{"RealtimeTokenKey", hex}}.dump(2) + "\n";
    // `O_EXCL` refuses an existing file, so one that is there but could not be opened above ends
    // in an error and is not overwritten. Mode 0600 applies from creation on.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) throw std::runtime_error("cannot create the secrets file " + file.string());
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // `fsync` stands first so that it runs even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    sodium_memzero(hex.data(), hex.size());
    if (!ok) throw std::runtime_error("cannot write the secrets file " + file.string());
    return secrets;
}

} // namespace Zolt::Server

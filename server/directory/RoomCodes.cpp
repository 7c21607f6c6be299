/*
 * Stores each code as one Redis string, "relay id, newline, room name", and counts wrong tries in
 * separate expiring keys. Checks that depend on a value just read run as Lua scripts, which Redis
 * executes atomically.
 */
#include "server/directory/RoomCodes.h"

#include <cstdlib>

namespace Zolt::Server {

namespace {

// KEYS: the code. ARGV: room.
const char* const ReleaseScript = R"(
local v = redis.call('GET', KEYS[1])
if v and string.sub(v, -string.len(ARGV[1]) - 1) == '\n' .. ARGV[1] then redis.call('DEL', KEYS[1]) end
return 1
)";

// KEYS: the counter. ARGV: window.
const char* const CountScript = R"(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('PEXPIRE', KEYS[1], ARGV[1]) end
return n
)";

std::string CodeKey(const std::string& code) {
    return "zolt:code:" + code;
}

} // namespace

std::optional<bool> RoomCodes::Claim(const std::string& code, const CodedRoom& room, std::int64_t ttlMs) {
    // NX writes only when the code is free and otherwise answers nil, so claim and check are one
    // step. PX lets the code lapse by itself if it is not released.
    auto r = _link.Command(
        {"SET", CodeKey(code), room.RelayId + "\n" + room.Room, "NX", "PX", std::to_string(ttlMs)});
    if (!r || r->Type == RedisReply::Kind::Error) return std::nullopt;
    return r->Type != RedisReply::Kind::Nil;
}

std::optional<CodedRoom> RoomCodes::Find(const std::string& code) {
    auto r = _link.Command({"GET", CodeKey(code)});
    if (!r || r->Type != RedisReply::Kind::Text) return std::nullopt;
    // Splits at the first newline, so a relay id must not contain one.
    auto cut = r->Text.find('\n');
    if (cut == std::string::npos) return std::nullopt;
    return CodedRoom{r->Text.substr(0, cut), r->Text.substr(cut + 1)};
}

void RoomCodes::Release(const std::string& code, const std::string& room) {
    // The script compares the end of the value, newline included: for "r1\nlobby", room "lobby"
    // matches but "by" does not.
    _link.Script(ReleaseScript, {CodeKey(code)}, {room});
}

std::optional<long long> RoomCodes::WrongTries(const std::string& key) {
    auto r = _link.Command({"GET", "zolt:codetries:" + key});
    if (!r || r->Type == RedisReply::Kind::Error) return std::nullopt;
    // No counter means no tries in this window, which differs from nullopt, where the count is
    // unknown.
    if (r->Type == RedisReply::Kind::Nil) return 0;
    return std::atoll(r->Text.c_str());
}

void RoomCodes::CountWrongTry(const std::string& key, std::int64_t windowMs) {
    // Only the first try sets the expiry: with a 60000 ms window, a try at 50 s does not keep the
    // counter past 60 s.
    _link.Script(CountScript, {"zolt:codetries:" + key}, {std::to_string(windowMs)});
}

} // namespace Zolt::Server

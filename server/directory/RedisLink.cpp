/*
 * Keeps one hiredis connection and sends commands over it, opening it when the first command needs
 * it and again after a failure. Script builds an EVAL command and passes it to Command, which
 * takes the lock, asks Connected for a usable context and returns the reply as a copy independent
 * of hiredis. Callers get nullopt when no reply came, while an error reported by Redis arrives as
 * a reply of kind Error.
 */
#include "server/directory/RedisLink.h"

#include <hiredis/hiredis.h>

#include <stdexcept>

namespace Zolt::Server {

namespace {

bool Split(const std::string& url, std::string& host, int& port) {
    const std::string scheme = "redis://";
    if (url.rfind(scheme, 0) != 0) return false;
    std::string rest = url.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rest.size()) return false;
    host = rest.substr(0, colon);
    std::string digits = rest.substr(colon + 1);
    // Five digits at most keep std::stoi within int; 99999 still gets through here and fails the
    // range check below.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    return port > 0 && port < 65536 && host.find_first_of("/@?#") == std::string::npos;
}

// Recurses into arrays, so nested replies are copied whole. Text is taken by length, which keeps
// embedded zero bytes, and types without a case stay Nil.
RedisReply Copy(const redisReply* r) {
    RedisReply out;
    switch (r->type) {
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
        out.Type = RedisReply::Kind::Text;
        out.Text.assign(r->str, r->len);
        break;
    case REDIS_REPLY_ERROR:
        out.Type = RedisReply::Kind::Error;
        out.Text.assign(r->str, r->len);
        break;
    case REDIS_REPLY_INTEGER:
        out.Type = RedisReply::Kind::Integer;
        out.Integer = r->integer;
        break;
    case REDIS_REPLY_ARRAY:
        out.Type = RedisReply::Kind::Array;
        for (std::size_t i = 0; i < r->elements; ++i)
            out.Items.push_back(Copy(r->element[i]));
        break;
    default:
        break;
    }
    return out;
}

} // namespace

bool IsRedisUrl(const std::string& url) {
    std::string host;
    int port = 0;
    return Split(url, host, port);
}

void RedisLink::Free::operator()(redisContext* c) const {
    redisFree(c);
}

RedisLink::RedisLink(const std::string& url, int timeoutMs) : _timeoutMs(timeoutMs) {
    if (!Split(url, _host, _port)) throw std::invalid_argument("the directory must be redis://HOST:PORT");
}

RedisLink::~RedisLink() = default;

// Call with _mutex held, since it may replace _context.
bool RedisLink::Connected() {
    if (_context && !_context->err) return true;
    // Whole seconds and the rest in microseconds: 1500 ms becomes 1 and 500000.
    timeval limit{_timeoutMs / 1000, (_timeoutMs % 1000) * 1000};
    _context.reset(redisConnectWithTimeout(_host.c_str(), _port, limit));
    if (!_context || _context->err) {
        _context.reset();
        return false;
    }
    // The limit given at connect covers connecting; this one covers the reads and writes of later
    // commands.
    redisSetTimeout(_context.get(), limit);
    return true;
}

std::optional<RedisReply> RedisLink::Command(const std::vector<std::string>& args) {
    // These pointers refer into args, which must stay unchanged until the command is sent.
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    // Held across the retry too, so that each thread reads the reply to its own command.
    std::lock_guard lock(_mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Connected()) return std::nullopt;
        auto* reply = static_cast<redisReply*>(
            redisCommandArgv(_context.get(), static_cast<int>(argv.size()), argv.data(), lengths.data()));
        if (reply) {
            RedisReply out = Copy(reply);
            freeReplyObject(reply);
            return out;
        }
        _context.reset(); // broken or timed out: a fresh connection, once
    }
    return std::nullopt;
}

std::optional<RedisReply> RedisLink::Script(const char* lua, const std::vector<std::string>& keys,
                                            const std::vector<std::string>& args) {
    // The key count tells Redis where KEYS ends and ARGV begins; with no keys it is "0" and every
    // value lands in ARGV.
    std::vector<std::string> command = {"EVAL", lua, std::to_string(keys.size())};
    command.insert(command.end(), keys.begin(), keys.end());
    command.insert(command.end(), args.begin(), args.end());
    return Command(command);
}

} // namespace Zolt::Server

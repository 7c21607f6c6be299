#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace Zolt::Server {

/// One reply of Redis, copied out of hiredis: a text, an integer, nil, an error or an array.
struct RedisReply {
    enum class Kind { Nil, Text, Integer, Array, Error };
    Kind Type = Kind::Nil;
    std::string Text;
    long long Integer = 0;
    std::vector<RedisReply> Items;
};

/// One connection to Redis (redis://HOST:PORT), shared by the threads of a process: commands are
/// serialised, each with a short time-out, and a connection that failed is opened again on the
/// next command. Arguments travel as separate values, never spliced into a command text.
class RedisLink {
public:
    /// Raises std::invalid_argument for an address that is not redis://HOST:PORT.
    explicit RedisLink(const std::string& url, int timeoutMs = 500);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    /// None when Redis cannot be reached or did not answer in time.
    std::optional<RedisReply> Command(const std::vector<std::string>& args);
    /// Runs a Lua script with its keys and arguments.
    std::optional<RedisReply> Script(const char* lua, const std::vector<std::string>& keys,
                                     const std::vector<std::string>& args);
    const std::string& Host() const { return _host; }
    int Port() const { return _port; }

private:
    bool Connected();

    std::string _host;
    int _port = 0;
    int _timeoutMs;
    std::mutex _mutex;
    struct Free {
        void operator()(redisContext* c) const;
    };
    std::unique_ptr<redisContext, Free> _context;
};

/// Whether `url` has the form redis://HOST:PORT.
bool IsRedisUrl(const std::string& url);

} // namespace Zolt::Server

/*
 * Formats each log line and writes it to stderr. The quiet flag is tested in `Info` alone, so
 * whatever goes straight to `Write` is printed regardless.
 */
#include "server/common/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Zolt::Server {

void Log::Info(const std::string& service, const std::string& line) {
    if (!_quiet) Write("info", service, line);
}

void Log::Failure(const std::string& service, const std::string& line) {
    Write("fail", service, line);
}

void Log::Write(const char* level, const std::string& service, const std::string& line) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Seconds and milliseconds come from the same `now`, so they can't disagree across a second's
    // edge.
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    // Held over print and flush, so lines from several threads don't mix.
    std::lock_guard lock(_mutex);
    std::fprintf(stderr, "%s.%03dZ %s %s: %s\n", stamp, static_cast<int>(millis), level, service.c_str(),
                 line.c_str());
    std::fflush(stderr);
}

} // namespace Zolt::Server

/*
 * Writes each log line to stderr in one of two forms, chosen when the Log is made: with a syslog
 * priority for the journal, or with a UTC time and level. Every line goes through Write, whose
 * mutex lets several threads share one Log.
 */
#include "server/common/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace Zolt::Server {

void Log::Info(const std::string& service, const std::string& line) {
    if (!_quiet) Write("info", service, line);
}

void Log::Failure(const std::string& service, const std::string& line) {
    Write("fail", service, line);
}

bool Log::StderrIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (!stream) return false;
    unsigned long long device = 0, inode = 0;
    // A child process can inherit the variable although its stderr was redirected, so the device
    // and inode it names must match those of the open descriptor.
    if (std::sscanf(stream, "%llu:%llu", &device, &inode) != 2) return false;
    struct stat info {};
    return ::fstat(STDERR_FILENO, &info) == 0 && static_cast<unsigned long long>(info.st_dev) == device &&
           static_cast<unsigned long long>(info.st_ino) == inode;
}

void Log::Write(const char* level, const std::string& service, const std::string& line) {
    if (_journal) {
        const char* priority = std::string_view(level) == "fail" ? "<3>" : "<6>";
        std::lock_guard lock(_mutex);
        std::fprintf(stderr, "%s%s: %s\n", priority, service.c_str(), line.c_str());
        std::fflush(stderr);
        return;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    // Only output is locked; the stamp is taken before, so lines of two threads may stand slightly
    // out of time order.
    std::lock_guard lock(_mutex);
    std::fprintf(stderr, "%s.%03dZ %s %s: %s\n", stamp, static_cast<int>(millis), level, service.c_str(),
                 line.c_str());
    std::fflush(stderr);
}

} // namespace Zolt::Server

#pragma once

#include <mutex>
#include <string>

namespace Zolt::Server {

/// The server's log: one line per call on stderr, stamped with the UTC time and the service.
/// Never given a secret, a password, a token or a ticket. When stderr is the systemd journal's
/// stream (a service), each line starts with its syslog level instead ("<6>" information,
/// "<3>" failure), which the journal keeps as the line's priority, and the journal stamps it.
class Log {
public:
    explicit Log(bool quiet = false) : _quiet(quiet), _journal(StderrIsJournal()) {}
    /// Whether stderr is the stream that systemd named in JOURNAL_STREAM ("device:inode").
    static bool StderrIsJournal();
    /// A connection, a sign-in, a room: skipped with --quiet.
    void Info(const std::string& service, const std::string& line);
    /// Counters and start/stop lines: always written.
    void Always(const std::string& service, const std::string& line) { Write("info", service, line); }
    /// A failure: always written.
    void Failure(const std::string& service, const std::string& line);

private:
    void Write(const char* level, const std::string& service, const std::string& line);
    std::mutex _mutex;
    bool _quiet;
    bool _journal;
};

} // namespace Zolt::Server

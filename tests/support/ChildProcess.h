#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ZoltTest {

/// A program of this build run as a child: its standard output read line by line (waiting on the
/// pipe, bounded, never sleeping), its standard error in a file. Stopped with SIGTERM at the end.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> args, std::filesystem::path errorFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Reads lines until one satisfies `wanted` (answered) or `limit` has passed or the output ends
    /// (empty).
    std::string WaitForLine(const std::function<bool(const std::string&)>& wanted,
                            std::chrono::milliseconds limit);
    /// Every line read so far.
    const std::vector<std::string>& Lines() const { return _lines; }
    pid_t Pid() const { return _pid; }
    /// Stops reading: what the program writes on is thrown away.
    void CloseOutput();
    /// Whether it still runs (its exit code is kept once it has ended).
    bool Running();
    /// SIGTERM, then waits (bounded) and answers the exit code (-1 when it had to be killed).
    int Stop();

private:
    pid_t _pid = -1;
    int _out = -1;
    int _exitCode = -1;
    std::string _pending;
    std::vector<std::string> _lines;
};

/// Waits (bounded) for a process that need not be a child of this one to end.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit);

} // namespace ZoltTest

/*
 * Starts a program with fork and execv, gathers its standard output line by line through a pipe,
 * and ends it with signals. The constructor leaves the read end in _out and the process id in
 * _pid; each becomes -1 once closed or reaped, and the other methods test for that before using
 * it. Bytes go from the pipe into _pending and, cut at newlines, into _lines, which WaitForLine
 * searches.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZoltTest {

ChildProcess::ChildProcess(std::vector<std::string> args, std::filesystem::path errorFile) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out[1], 1);
        if (err >= 0) ::dup2(err, 2);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // With the parent's copy of the write end closed, read can report the end of the output once
    // the child's side is closed too.
    _out = out[0];
}

ChildProcess::~ChildProcess() {
    Stop();
    CloseOutput();
}

std::string ChildProcess::WaitForLine(const std::function<bool(const std::string&)>& wanted,
                                      std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    // Each call starts at the first stored line, so a line read by an earlier call is found
    // without waiting; later rounds look only at new lines.
    for (std::size_t seen = 0;;) {
        for (; seen < _lines.size(); ++seen)
            if (wanted(_lines[seen])) return _lines[seen];
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Tested after the stored lines, so a match already read is returned even with a limit of
        // 0 or a closed pipe.
        if (_out < 0 || left.count() <= 0) return {};
        pollfd p{_out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[1024];
        ssize_t n = ::read(_out, buffer, sizeof buffer);
        if (n <= 0) {
            CloseOutput();
            continue;
        }
        _pending.append(buffer, static_cast<std::size_t>(n));
        // A read may stop in the middle of a line: "ab\ncd" stores "ab" and leaves "cd" in
        // _pending until its newline comes.
        for (auto end = _pending.find('\n'); end != std::string::npos; end = _pending.find('\n')) {
            _lines.push_back(_pending.substr(0, end));
            _pending.erase(0, end + 1);
        }
    }
}

void ChildProcess::CloseOutput() {
    if (_out >= 0) ::close(_out);
    _out = -1;
}

bool ChildProcess::Running() {
    if (_pid <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(_pid, &status, WNOHANG);
    if (r == 0) return true;
    // This waitpid has reaped the child, so its code must be kept now and _pid dropped: the system
    // may reuse the number.
    if (r == _pid) _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _pid = -1;
    return false;
}

bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    // The process's own descriptor turns readable when it ends.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return ::kill(pid, 0) != 0;
    pollfd p{pidfd, POLLIN, 0};
    bool ended = ::poll(&p, 1, static_cast<int>(limit.count())) > 0;
    ::close(pidfd);
    return ended;
}

int ChildProcess::Stop() {
    if (_pid <= 0) return _exitCode;
    ::kill(_pid, SIGTERM);
    WaitForExit(_pid, std::chrono::seconds(10));
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        _pid = -1;
        return _exitCode;
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
    _exitCode = -1;
    return _exitCode;
}

} // namespace ZoltTest

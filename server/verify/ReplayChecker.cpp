/*
 * Runs a submitted replay through a separate checker program and turns what that prints into a
 * verdict. Check prepares the data folder and log, starts the program with pipes on its standard
 * input and output, sends the replay while collecting the answer, then waits for the exit and
 * parses the last line as JSON. Trouble with the checker itself comes back through Failed, which
 * keeps it apart from a judged replay. The data folder and log have fixed names, so checks running
 * at the same time need different work folders.
 */
#include "server/verify/ReplayChecker.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zolt::Server::Verify {

namespace {

/// A file descriptor closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() { Close(); }
    // The source is left at -1, so the descriptor is closed once, by its new owner.
    Fd(Fd&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Close();
            _fd = other._fd;
            other._fd = -1;
        }
        return *this;
    }
    int Get() const { return _fd; }
    // The reset to -1 makes a second call harmless, and Check reads a negative Get() as "this end
    // is finished".
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

// Close-on-exec keeps the parent's pipe ends out of the child. A child that inherited the write
// end of its own input would never see that input end.
bool MakePipe(Fd& read, Fd& write) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = Fd(fds[0]);
    write = Fd(fds[1]);
    return true;
}

CheckVerdict Failed(std::string why) {
    CheckVerdict v;
    v.CheckerFailed = true;
    v.Error = std::move(why);
    return v;
}

/// The last line of the checker's log, for a failure's line in the server's log.
std::string LastLine(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {};
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
        text.append(chunk, n);
        // Keeps just the newest 64 KiB, so a huge log cannot fill memory.
        if (text.size() > 65536) text.erase(0, text.size() - 65536);
    }
    std::fclose(f);
    // Without this a final newline would make the last line empty; "a\nb\n" has to give "b".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    auto at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

} // namespace

ReplayChecker::ReplayChecker(std::filesystem::path program, std::filesystem::path workDir,
                             double timeLimitSeconds)
    : _program(std::move(program)), _workDir(std::move(workDir)), _timeLimit(timeLimitSeconds) {}

// For /usr/bin/server it tries /usr/bin first, then /usr/lib/zolt-server. The result is an empty
// path when neither holds an executable regular file.
std::filesystem::path ReplayChecker::FindProgram(const std::filesystem::path& serverProgram) {
    std::error_code ec;
    std::filesystem::path dir = serverProgram.parent_path();
    for (const std::filesystem::path& candidate :
         {dir / ProgramName, dir.parent_path() / "lib" / "zolt-server" / ProgramName})
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return {};
}

CheckVerdict ReplayChecker::Check(const std::vector<std::uint8_t>& replay) const {
    std::error_code ec;
    std::filesystem::create_directories(_workDir, ec);
    std::filesystem::path data = _workDir / "data";
    // Every re-play starts from a data folder of its own: nothing of an earlier one carries over.
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    if (ec) return Failed("cannot make the checker's folder " + data.string() + ": " + ec.message());
    std::filesystem::path log = _workDir / "checker.log";

    Fd inRead, inWrite, outRead, outWrite;
    if (!MakePipe(inRead, inWrite) || !MakePipe(outRead, outWrite))
        return Failed(std::string("cannot make pipes: ") + std::strerror(errno));
    // Truncated for each run, so LastLine cannot quote an earlier one.
    Fd logFd(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (logFd.Get() < 0) return Failed("cannot write " + log.string());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose close-on-exec and survive as 0, 1 and 2, while the originals
    // vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, inRead.Get(), 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.Get(), 1);
    posix_spawn_file_actions_adddup2(&actions, logFd.Get(), 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child hears the default signals whatever this process blocks (the server blocks its stop
    // signals for one waiting thread).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // The mask and the default set are ignored unless these flags name them.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // Named locals, because argv and envp point into these strings until posix_spawn returns.
    std::string program = _program.string(), dataArg = data.string();
    std::string home = "HOME=" + _workDir.string();
    std::vector<char*> argv{program.data(), const_cast<char*>("--data-dir"), dataArg.data(), nullptr};
    // This is the child's entire environment; nothing is inherited from the server, so any further
    // variable it needs must be added here.
    std::vector<char*> envp{const_cast<char*>("SDL_VIDEODRIVER=offscreen"),
                            const_cast<char*>("SDL_AUDIODRIVER=dummy"), home.data(),
                            const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) return Failed("cannot start " + program + ": " + std::strerror(spawned));
    // The child has its own copies now. While the parent kept outWrite open, reading would never
    // reach end of file and the loop would run until the deadline.
    inRead.Close();
    outWrite.Close();
    logFd.Close();

    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(_timeLimit * 1000));
    ::fcntl(inWrite.Get(), F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    if (replay.empty()) inWrite.Close();
    std::string out;
    bool timedOut = false;
    // Sending and reading take turns in one loop, since writing the whole replay first could block
    // both sides on full pipes.
    while (outRead.Get() >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{outRead.Get(), POLLIN, 0}, {inWrite.Get(), POLLOUT, 0}};
        int n = ::poll(fds, inWrite.Get() >= 0 ? 2 : 1, static_cast<int>(std::min<long>(left, 1000)));
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        if (inWrite.Get() >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // A write may take only part: if 65536 of 100000 bytes go through, the next one starts
            // at 65536 with 34464 left.
            ssize_t w = ::write(inWrite.Get(), replay.data() + written, replay.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            if (w < 0 && errno != EAGAIN && errno != EINTR) inWrite.Close();
            // Closing tells the child that the replay is complete.
            if (written == replay.size()) inWrite.Close();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[4096];
            ssize_t r = ::read(outRead.Get(), chunk, sizeof chunk);
            // Beyond about 1 MiB, output is still read but dropped, so the child does not stall on
            // a full pipe.
            if (r > 0 && out.size() < (1u << 20))
                out.append(chunk, static_cast<std::size_t>(r));
            else if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR))
                outRead.Close();
        }
    }
    // Must come before waitpid, which would otherwise wait on a hung child without limit.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the status, which would otherwise report our own SIGKILL as the failure.
    if (timedOut)
        return Failed("the re-play took longer than " + std::to_string(static_cast<int>(_timeLimit)) + " s");
    // A verdict counts only with exit status 0, so the checker must exit with 0 even for a replay
    // that does not match.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string how = WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                              : "exited with " + std::to_string(WEXITSTATUS(status));
        return Failed("the checker " + how + ": " + LastLine(log));
    }
    // The verdict is the last line the checker printed.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    auto at = out.rfind('\n');
    std::string line = at == std::string::npos ? out : out.substr(at + 1);
    // With exceptions off, bad JSON gives a discarded value, which the is_object test rejects.
    // That test has to stay first, as value() raises on anything but an object.
    nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    if (!answer.is_object() || !answer.contains("same") || !answer["same"].is_boolean() ||
        !answer.value("line", nlohmann::json()).is_string())
        return Failed("the checker answered no verdict: " + LastLine(log));
    CheckVerdict v;
    v.Same = answer["same"].get<bool>();
    v.Line = answer["line"].get<std::string>();
    if (auto e = answer.find("error"); e != answer.end() && e->is_string()) v.Error = e->get<std::string>();
    return v;
}

} // namespace Zolt::Server::Verify

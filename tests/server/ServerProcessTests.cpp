/*
 * Runs the server executable as a whole and checks its command line, its settings file and what it
 * keeps between runs. Bad options are tested by running the program to its end and reading its
 * exit code and output. The other tests start it as a lasting process and use a player to see
 * which settings and data are in force.
 */
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>

namespace ZoltTest {

namespace {

/// Runs zolt-server with `args` to its end and answers its exit code and what it printed.
std::pair<int, std::string> RunToEnd(const std::string& args) {
    // The shell splits `args` into words, and error output joins the normal output so that both
    // are captured.
    std::string command = ServerProcess::Executable() + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    // Reads until the program closes its output. Arguments with which the server really starts
    // would therefore keep this waiting.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // The exit code is valid only after a normal exit; a program ended by a signal gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace

TEST(ServerCommandLine, HelpListsTheFlagsAndABadFlagExitsWithTwo) {
    auto [code, help] = RunToEnd("--help");
    EXPECT_EQ(code, 0);
    for (const char* flag :
         {"--settings", "--host", "--identity-port", "--backend-port", "--relay-port", "--data-dir",
          "--max-rooms", "--max-clients", "--max-message-bytes", "--relay-rate", "--access-token-ttl",
          "--realtime-token-ttl", "--title-id", "--app-id", "--cloud-id"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;

    struct Case {
        const char* Args;
        const char* Says;
    };
    // Covers an unknown flag, a value out of range, a value that is not a number and a missing
    // file; the message must point to the culprit.
    for (const Case& c : {Case{"--no-such-flag", "not expected"}, Case{"--max-rooms 0", "max-rooms"},
                          Case{"--relay-port seventy", "relay-port"},
                          Case{"--settings /nonexistent/zolt.json", "zolt.json"}}) {
        SCOPED_TRACE(c.Args);
        auto [bad, text] = RunToEnd(c.Args);
        EXPECT_EQ(bad, 2);
        EXPECT_NE(text.find(c.Says), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one readable line";
    }
}

TEST(ServerCommandLine, ASettingsFileSetsWhatTheFlagsDoNotAndFlagsWin) {
    TempFolder dir;
    dir.Write("server.json", R"({"title-id": "FROMFILE", "max-rooms": 3, "quiet": true})");
    // The file's 3 is a valid value and the flag's 0 is not, so exit code 2 shows that the flag
    // replaced it.
    auto [code, text] =
        RunToEnd("--settings " + (dir / "server.json").string() + " --title-id FROMFLAG --max-rooms 0");
    EXPECT_EQ(code, 2) << "the flag's value (0) is checked, not the file's";
    // A list where a number belongs must be refused like a bad flag.
    dir.Write("bad.json", R"({"max-rooms": [1]})");
    auto [bad, said] = RunToEnd("--settings " + (dir / "bad.json").string());
    EXPECT_EQ(bad, 2) << said;

    ServerProcess server({"--settings", (dir / "server.json").string()});
    OnlinePlayer p(server.Settings());
    // Signing up fails because the client sends a different title id, which proves that the file
    // was read.
    EXPECT_THROW(p.SignUp("Ada"), std::runtime_error) << "the file's title id is in force, not the game's";
}

TEST(ServerProcessLife, StopsCleanlyAndKeepsAccountsAndSecretsAcrossRestarts) {
    TempFolder dir;
    std::string token, player;
    {
        // The scopes end the player before the server is stopped, and the first server before the
        // second opens the same data folder.
        ServerProcess first({}, dir / "data");
        {
            OnlinePlayer p(first.Settings());
            p.SignUp("Ada");
            token = p.RealtimeToken;
            player = p.PlayerId;
        }
        EXPECT_EQ(first.Stop(), 0) << first.Log();
        EXPECT_NE(first.Log().find("stopped"), std::string::npos);
        struct stat info {};
        ASSERT_EQ(::stat((dir / "data" / "secrets.json").c_str(), &info), 0);
        // The mask keeps only the permission bits; 0600 is read and write for the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the server's owner can read its secrets";
        std::string secrets = dir.Read("data/secrets.json");
        // Skips the colon, the space and the opening quote of the first value and takes 64
        // characters, which must not occur in the log.
        std::string key = secrets.substr(secrets.find(": \"") + 3, 64);
        EXPECT_EQ(first.Log().find(key), std::string::npos) << "a secret reached the log";
    }
    ServerProcess second({}, dir / "data");
    OnlinePlayer again(second.Settings());
    bool loggedIn = false;
    // The result arrives only while the pump below services Identity.
    again.Identity.Login(
        "Ada", "secret-Ada",
        [&](const Zolt::Online::Result<Zolt::Online::IdentitySession>& r) { loggedIn = r.Ok; });
    Pump wait({}, {}, {&again.Identity});
    ASSERT_TRUE(wait.Until([&] { return loggedIn; })) << "the account outlived the restart";
    // The realtime token of the first run is still good: the signing key was kept.
    again.PlayerId = player;
    again.RealtimeToken = token;
    EXPECT_TRUE(again.ConnectRelay());
}

} // namespace ZoltTest

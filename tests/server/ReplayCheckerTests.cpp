/*
 * Plays the part of the checker program with small shell scripts and compares the verdict that
 * comes back with the one expected for each. Every script lives in a temporary folder and is run
 * as a real process, so crashes, exit codes and time limits are genuine. The search for the
 * program is tried on a small installation tree that grows step by step, so each lookup depends on
 * the files made before it.
 */
#include "server/verify/ReplayChecker.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Zolt::Server::Verify::CheckVerdict;
using Zolt::Server::Verify::ReplayChecker;

/// Stand-ins for the game's checker program: what the verifier makes of each way it can answer.
TEST(ReplayChecker, TakesTheVerdictLineAndAnythingElseAsTheCheckersFailure) {
    ZoltTest::TempFolder folder;
    struct Case {
        const char* what;
        const char* script;
        bool failed;
        bool same;
        const char* error; ///< part of the verdict's error
    };
    // A verdict needs a real boolean: {"same":1} counts as none. The crash script kills its own
    // shell, and the hang uses exec so that sleep replaces the shell and no child is left behind
    // it.
    const Case cases[] = {
        {"the same line", "cat >/dev/null; echo log >&2; echo 'noise'; echo '{\"same\":true,\"line\":\"L\"}'",
         false, true, ""},
        {"another line",
         "cat >/dev/null; echo '{\"same\":false,\"line\":\"M\",\"error\":\"The replay plays to another "
         "result\"}'",
         false, false, "another result"},
        {"no verdict", "cat >/dev/null; echo 'Segmentation fault' >&2; echo '{\"same\":1}'", true, false,
         "no verdict"},
        {"a crash", "cat >/dev/null; echo 'it broke' >&2; kill -SEGV $$", true, false, "signal 11"},
        {"a failure", "cat >/dev/null; echo 'bad data folder' >&2; exit 3", true, false,
         "exited with 3: bad data folder"},
        {"a hang", "exec sleep 30", true, false, "took longer than"},
    };
    for (const Case& c : cases) {
        fs::path program = folder.Path() / "checker";
        // The unnamed stream closes at the end of this statement, so the script is complete and no
        // longer open for writing when it is run.
        std::ofstream(program) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(program, fs::perms::owner_all);
        ReplayChecker checker(program, folder.Path() / "work", 0.5);
        auto started = std::chrono::steady_clock::now();
        CheckVerdict v = checker.Check(std::vector<std::uint8_t>(200000, 7));
        // The hang would take 30 seconds by itself, so staying under 10 shows that the 0.5 limit
        // cut it short.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.what;
        EXPECT_EQ(v.CheckerFailed, c.failed) << c.what << ": " << v.Error;
        EXPECT_EQ(v.Same, c.same) << c.what;
        EXPECT_NE(v.Error.find(c.error), std::string::npos) << c.what << ": " << v.Error;
        if (c.same) {
            EXPECT_EQ(v.Line, "L");
        }
    }
    ReplayChecker missing(folder.Path() / "none", folder.Path() / "work", 1);
    EXPECT_TRUE(missing.Check({1, 2, 3}).CheckerFailed);
}

TEST(ReplayChecker, IsFoundBesideTheServerOrInItsInstallation) {
    ZoltTest::TempFolder folder;
    fs::create_directories(folder.Path() / "usr" / "bin");
    fs::create_directories(folder.Path() / "usr" / "lib" / "zolt-server");
    fs::path server = folder.Path() / "usr" / "bin" / "zolt-server";
    EXPECT_EQ(ReplayChecker::FindProgram(server), fs::path());
    fs::path installed = folder.Path() / "usr" / "lib" / "zolt-server" / ReplayChecker::ProgramName;
    std::ofstream(installed) << "#!/bin/sh\n";
    EXPECT_EQ(ReplayChecker::FindProgram(server), fs::path()) << "not executable";
    fs::permissions(installed, fs::perms::owner_all);
    EXPECT_EQ(ReplayChecker::FindProgram(server), installed);
    // The installed program stays executable, so this result comes from precedence alone.
    fs::path beside = folder.Path() / "usr" / "bin" / ReplayChecker::ProgramName;
    std::ofstream(beside) << "#!/bin/sh\n";
    fs::permissions(beside, fs::perms::owner_all);
    EXPECT_EQ(ReplayChecker::FindProgram(server), beside) << "a build's own first";
}

} // namespace

// zolt-replay-check: plays one replay read on stdin again, headless, and says on stdout whether it
// gives the result line it names. The server's verifier runs it as a child process, one replay per
// process, because the game's start-up keeps its state in singletons of the process.
//
//   zolt-replay-check --data-dir DIR   < replay bytes
//   {"same":true,"line":"<the result line>"}
//   {"same":false,"line":"<what it played to, or empty>","error":"<why, in one line>"}
//
// Only a replay that could count as a match against the computer is played (a mode the totals
// count, the game's own teams, ratings, formations and match lengths); a person's flick out of its
// turn or stronger than a drag ends the re-play as not the same.

#include "game/ReplayRun.h"
#include "replay/ReplayRecord.h"

#include "engine/Application.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Answer(bool same, const std::string& line, const std::string& error) {
    nlohmann::json out{{"same", same}, {"line", line}};
    if (!error.empty()) out["error"] = error;
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
}

/// Installed, the checker lives in lib/zolt-server/ and the game's data in share/zolt/.
void FindInstalledAssets() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(Engine::Application::StreamingAssetsPath(), ec)) return;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    fs::path installed = exe.parent_path().parent_path().parent_path() / "share" / "zolt" / "assets";
    if (fs::is_directory(installed / "StreamingAssets", ec)) Engine::Application::SetAssetsPath(installed);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dataDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc)
            dataDir = argv[++i];
        else {
            std::fprintf(stderr, "usage: zolt-replay-check --data-dir DIR < REPLAY\n");
            return 2;
        }
    }
    if (dataDir.empty()) {
        std::fprintf(stderr, "zolt-replay-check: --data-dir DIR is needed\n");
        return 2;
    }
    Engine::Application::SetProductName("Zolt");
    Engine::Application::SetHeadless(true);
    FindInstalledAssets();

    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > Zolt::Replay::MaxFileBytes) {
            Answer(false, "", "This replay is damaged: it is too large.");
            return 0;
        }
        if (n < sizeof chunk) break;
    }
    Zolt::ReplayOutcome outcome = Zolt::PlayReplayHeadless(bytes, dataDir, true);
    Answer(outcome.SameAsRecorded, outcome.Line,
           outcome.SameAsRecorded  ? ""
           : outcome.Error.empty() ? "The replay plays to another result line than it names."
                                   : outcome.Error);
    return 0;
}

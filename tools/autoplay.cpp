// Seeded headless matches played by the computer on both sides, without drawing: every match
// must end by itself with a result line. Prints the lines and the spread of goals, fouls, moves
// and shoot-outs.
// Usage: autoplay [MATCHES] [FIRST_SEED] [MINUTES]
#include "engine/LogStream.h"
#include "tools/AutoplayMatch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Collects one figure per match and sums it up as a line of text; the order of the values carries
// no meaning.
struct Spread {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    std::string Text() {
        // Without values there is no front element and the mean would divide by zero.
        if (values.empty()) return "-";
        // Sorting in place lets the first and last elements serve as min and max, and `at` pick
        // quantiles by index.
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double v : values)
            sum += v;
        char buf[160];
        auto at = [&](double q) {
            // The index is cut down to a whole one, with no interpolation: of 200 values, p10 is
            // 0.1 * 199 = 19.9, so index 19, and the median is index 99.
            return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
        };
        std::snprintf(buf, sizeof buf, "mean %.2f  min %.0f  p10 %.0f  median %.0f  p90 %.0f  max %.0f",
                      sum / static_cast<double>(values.size()), values.front(), at(0.1), at(0.5), at(0.9),
                      values.back());
        return buf;
    }
};

} // namespace

int main(int argc, char** argv) {
    int matches = argc > 1 ? std::atoi(argv[1]) : 200;
    unsigned firstSeed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    int minutes = argc > 3 ? std::atoi(argv[3]) : 3;
    Engine::LogStream::SetStderrEnabled(false);
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "zolt-autoplay";
    std::filesystem::create_directories(dataDir);

    Spread goals, fouls, moves, seconds, margin;
    int shootouts = 0, homeWins = 0, unfinished = 0;
    std::map<std::string, int> pitches;
    for (int i = 0; i < matches; ++i) {
        // Seeds run on from the first one, so a printed seed can be run alone by passing 1 as
        // MATCHES and that seed as FIRST_SEED.
        unsigned seed = firstSeed + static_cast<unsigned>(i);
        std::string line = Zolt::Tools::PlayAutoplayMatch(seed, minutes, dataDir);
        if (line.empty()) {
            // An empty line means no result: the match is counted here and stays out of every
            // spread, so the means cover finished matches alone.
            ++unfinished;
            std::printf("seed %u: NO RESULT\n", seed);
            continue;
        }
        std::printf("seed %u: %s\n", seed, line.c_str());
        // Shows each line as soon as its match ends, even when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
        auto j = nlohmann::json::parse(line);
        goals.Add(j["goals"].get<double>());
        fouls.Add(j["fouls"].get<double>());
        moves.Add(j["moves"].get<double>());
        seconds.Add(j["gameSeconds"].get<double>());
        // The sign is dropped: 1-3 and 3-1 both count as a margin of 2.
        margin.Add(std::abs(j["score"][0].get<double>() - j["score"][1].get<double>()));
        if (j["shootout"].get<bool>()) ++shootouts;
        if (j["winner"] == "home") ++homeWins;
        // The key is optional; a pitch seen for the first time starts from 0.
        if (j.contains("pitch")) ++pitches[j["pitch"].get<std::string>()];
    }
    std::printf("\nmatches %d  finished %d  unfinished %d  shoot-outs %d  home wins %d\n", matches,
                matches - unfinished, unfinished, shootouts, homeWins);
    std::printf("goals        %s\n", goals.Text().c_str());
    std::printf("fouls        %s\n", fouls.Text().c_str());
    std::printf("moves        %s\n", moves.Text().c_str());
    std::printf("game seconds %s\n", seconds.Text().c_str());
    std::printf("margin       %s\n", margin.Text().c_str());
    for (auto& [name, n] : pitches)
        std::printf("pitch %-8s %d\n", name.c_str(), n);
    // A single unfinished match is enough to fail the run.
    return unfinished == 0 ? 0 : 1;
}

// Seeded headless matches played by the computer on both sides: the game time from each flick to
// the start of the next turn (read off the match's debug lines), goals into the flicking side's own
// goal, and pieces that leave the pitch, lie inside one another or rest in a net.
// Usage: turn_time [MATCHES] [FIRST_SEED] [MINUTES]
#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "engine/LogStream.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/BallComponent.h"
#include "match/PitchLayout.h"
#include "match/PlayerComponent.h"
#include "tools/AutoplayMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// PlayOne's callback sets this to one past the frame it was given, so lines logged after a
// callback are stamped with the following frame.
long frame = 0;
/// The ball was over a goal line this move, and no goal was given since.
bool ballWasIn = false;
int inNotGiven = 0;
// It stays -1 until the first flick of a match, and a goal scored before that is never counted as
// an own goal.
int lastFlicker = -1; // 0 the user's side, 1 the computer
// The two scores are the last ones seen in the current match; goalsCounted and ownGoals add up
// over the whole run.
int scoreFirst = 0, scoreSecond = 0, goalsCounted = 0, ownGoals = 0;
// -1 means that no flick is waiting for its next turn.
long flickFrame = -1;
// Game seconds of each finished move, over all matches; main sorts them before it reads
// percentiles.
std::vector<double> moveSeconds;
long wallFrames = 0;
// Keeps a frame from being counted twice when it logs several border lines.
long lastWallFrame = -1;
std::vector<double> wallSeconds;

// Rebuilds the course of a match from its log text: a flick line starts the clock, a score line in
// between settles the goal, and a turn or wait state line closes the move. The phrases must match
// the log's wording exactly, or the counters silently stay at zero.
void OnLine(Engine::LogType, const std::string& line) {
    if (line.find("Stay Border force") != std::string::npos && frame != lastWallFrame) {
        lastWallFrame = frame;
        ++wallFrames;
        return;
    }
    if (auto at = line.find("Score: "); at != std::string::npos) {
        int first = 0, second = 0;
        // The 7 skips "Score: " itself, so "Score: 2 1" gives first 2 and second 1; a line without
        // two numbers changes nothing.
        if (std::sscanf(line.c_str() + at + 7, "%d %d", &first, &second) == 2) {
            // The side whose number grew has scored: going from 1 0 to 1 1 gives 1. A repeated
            // score or a return to 0 0 gives -1 and counts no goal.
            int scorer = first > scoreFirst ? 0 : (second > scoreSecond ? 1 : -1);
            if (scorer >= 0) ++goalsCounted;
            if (scorer >= 0 && lastFlicker >= 0 && scorer != lastFlicker) ++ownGoals;
            ballWasIn = false;
            scoreFirst = first;
            scoreSecond = second;
        }
        return;
    }
    if (line.find("GamePlayState") != std::string::npos) lastFlicker = 0;
    if (line.find("shot the ball with a power") != std::string::npos) lastFlicker = 1;
    if (line.find("GamePlayState") != std::string::npos ||
        line.find("shot the ball with a power") != std::string::npos) {
        // Another flick before the turn changes restarts the clock, so a move is timed from its
        // last flick.
        flickFrame = frame;
    } else if (line.find("Apply GameTurnState") != std::string::npos ||
               line.find("Apply GameWaitState") != std::string::npos) {
        // A score line would have cleared the flag, so finding it still set at the turn change
        // means the goal was not given.
        if (ballWasIn) {
            ++inNotGiven;
            std::printf("  frame %ld: the ball was over a goal line but no goal was given\n", frame);
        }
        ballWasIn = false;
        // A flick at frame 100 and a turn at frame 350 make 250 frames, turned into seconds. State
        // lines with no flick pending add no sample, and both lists grow together.
        if (flickFrame >= 0) {
            moveSeconds.push_back(static_cast<double>(frame - flickFrame) *
                                  Zolt::Tools::AutoplayFrameSeconds);
            wallSeconds.push_back(static_cast<double>(wallFrames) * Zolt::Tools::AutoplayFrameSeconds);
        }
        wallFrames = 0;
        flickFrame = -1;
    }
}

// The first two count once per frame and piece or pair, not per incident: one piece outside for 10
// frames adds 10.
int outside = 0, overlaps = 0, restingInNet = 0;
long netFrames = 0;

bool Outside(Engine::Vector3 p, float r) {
    namespace L = Zolt::UI::Game::PitchLayout;
    // A piece touches an edge when its centre is r short of it; 0.3 more is tolerated. Along x the
    // limit is the back of the goal, not the goal line.
    return std::abs(p.y) > L::HalfWidth - r + 0.3f || std::abs(p.x) > L::HalfLength + L::GoalDepth - r + 0.3f;
}

/// Pieces off the pitch, pieces inside one another, a ball lying in a net.
void CheckPieces(unsigned seed) {
    namespace G = Zolt::UI::Game;
    namespace L = G::PitchLayout;
    auto balls = Engine::FindObjectsOfType<G::Components::BallComponent>();
    auto discs = Engine::FindObjectsOfType<G::Components::PlayerComponent>();
    // Only pieces that collide: a piece going back to its place passes through the others.
    std::vector<std::pair<Engine::Vector3, float>> pieces;
    // Runs parallel to pieces: the same index means the same piece.
    std::vector<std::string> names;
    auto add = [&](Engine::Component& piece, float r) {
        auto* c = piece.GetGameObject().GetComponent<Engine::Collider>();
        auto* b = piece.GetGameObject().GetComponent<Engine::Rigidbody>();
        if (c && c->IsActiveAndEnabled() && b && !b->IsKinematic()) {
            pieces.emplace_back(piece.GetTransform().Position(), r);
            names.push_back(piece.GetGameObject().Name());
        }
    };
    for (auto* b : balls)
        add(*b, L::BallRadius);
    for (auto* d : discs)
        add(*d, L::DiscRadius);
    for (auto& [p, r] : pieces)
        if (Outside(p, r)) {
            // Only the first five of the whole run are printed, while the count goes on.
            if (outside++ < 5)
                std::printf("  seed %u frame %ld: piece r=%.1f outside at (%.2f, %.2f)\n", seed, frame, r,
                            p.x, p.y);
        }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            auto d = pieces[i].first - pieces[j].first;
            float dist = std::sqrt(d.x * d.x + d.y * d.y);
            // Some contact is normal, so only a clear overlap counts: two pieces of radius 2 touch
            // at 4 apart and are reported below 2.8.
            if (dist < 0.7f * (pieces[i].second + pieces[j].second)) {
                if (overlaps++ < 400)
                    std::printf("  seed %u frame %ld: %s (%.2f, %.2f) and %s (%.2f, %.2f) %.2f apart\n", seed,
                                frame, names[i].c_str(), pieces[i].first.x, pieces[i].first.y,
                                names[j].c_str(), pieces[j].first.x, pieces[j].first.y, dist);
            }
        }
    if (!balls.empty()) {
        Engine::Vector3 p = balls.front()->GetTransform().Position();
        bool inNet = std::abs(p.x) > L::HalfLength + L::BallRadius && std::abs(p.y) < L::GoalHalfWidth;
        // Leaving the net for a single frame starts the count again.
        netFrames = inNet ? netFrames + 1 : 0;
        // The flag stays set even if the ball comes back out; only a score line, a turn change or
        // a new match clears it.
        if (std::abs(p.x) > L::HalfLength + L::TriggerStart + L::BallRadius &&
            std::abs(p.y) < L::GoalHalfWidth)
            ballWasIn = true;
        // Testing for equality counts a long stay once, at its 200th frame.
        if (netFrames == 200) {
            ++restingInNet;
            std::printf("  seed %u frame %ld: ball in a net for 4 s at (%.2f, %.2f)\n", seed, frame, p.x,
                        p.y);
        }
    }
}

// Clears the clock, score and flick state so that nothing leaks from the previous match; the
// totals and samples are kept, since main reports them over all matches. An empty result means the
// match was not finished.
bool PlayOne(unsigned seed, int minutes, const std::filesystem::path& dataDir) {
    frame = 0;
    ballWasIn = false;
    flickFrame = -1;
    wallFrames = 0;
    lastWallFrame = -1;
    lastFlicker = -1;
    scoreFirst = scoreSecond = 0;
    std::string result = Zolt::Tools::PlayAutoplayMatch(seed, minutes, dataDir, [seed](long f) {
        frame = f + 1;
        CheckPieces(seed);
    });
    std::printf("seed %u: %s\n", seed, result.c_str());
    std::fflush(stdout);
    return !result.empty();
}

} // namespace

int main(int argc, char** argv) {
    int matches = argc > 1 ? std::atoi(argv[1]) : 30;
    unsigned firstSeed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    int minutes = argc > 3 ? std::atoi(argv[3]) : 3;
    Engine::LogStream::SetStderrEnabled(false);
    Engine::LogStream::AddListener(OnLine);
    // OnLine lives on the match's debug lines, so their channel is enabled before the first match
    // starts.
    Quarnix::Core::MonoLog::Channels.push_back(Zolt::MonoLogChannel::Debug);
    std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "zolt-turn-time";
    std::filesystem::create_directories(dataDir);
    int unfinished = 0;
    for (int i = 0; i < matches; ++i)
        if (!PlayOne(firstSeed + static_cast<unsigned>(i), minutes, dataDir)) ++unfinished;
    std::sort(moveSeconds.begin(), moveSeconds.end());
    double sum = 0;
    for (double v : moveSeconds)
        sum += v;
    // Takes the sample at the rounded-down rank of the sorted list: with 5 moves, 0.9 × 4 = 3.6
    // picks index 3, the fourth. It relies on the sort above.
    auto at = [&](double q) {
        return moveSeconds.empty()
                   ? 0.0
                   : moveSeconds[static_cast<size_t>(q * static_cast<double>(moveSeconds.size() - 1))];
    };
    int over5 = 0, over10 = 0;
    for (double v : moveSeconds) {
        if (v > 5) ++over5;
        if (v > 10) ++over10;
    }
    // Sorted so that the last element is the maximum printed below.
    std::sort(wallSeconds.begin(), wallSeconds.end());
    int wallOver2 = 0;
    for (double v : wallSeconds)
        if (v > 2) ++wallOver2;
    std::printf("goals %d, of them into the flicking side's own goal %d\n", goalsCounted, ownGoals);
    std::printf("balls over a goal line without a goal %d\n", inNotGiven);
    std::printf("pieces outside %d  inside one another %d  balls left in a net %d\n", outside, overlaps,
                restingInNet);
    std::printf("ball against a wall per move s: max %.2f  moves over 2s %d\n",
                wallSeconds.empty() ? 0 : wallSeconds.back(), wallOver2);
    std::printf(
        "\nmatches %d unfinished %d moves %zu\nflick->next turn s: mean %.3f median %.2f p90 %.2f p99 %.2f "
        "max %.2f  >5s %d  >10s %d\n",
        matches, unfinished, moveSeconds.size(),
        moveSeconds.empty() ? 0 : sum / static_cast<double>(moveSeconds.size()), at(0.5), at(0.9), at(0.99),
        moveSeconds.empty() ? 0 : moveSeconds.back(), over5, over10);
    return 0;
}

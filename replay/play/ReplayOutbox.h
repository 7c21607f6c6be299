#pragma once

#include "engine/EngineSystem.h"
#include "replay/ReplayRecord.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class World;
}

namespace Zolt::Replay {

/// The replays of matches against the computer that wait to be counted. Such a match counts on the
/// boards only once the server has played its replay again to the same result, so every one that
/// a signed-in player finishes (its record names the player) is kept in the data folder's
/// "replays/outbox" until the backend has taken it: sent at once while that player is signed in,
/// else at that player's next sign-in. Each is sent once: a replay the backend took (queued, or
/// known already) or refused (not its player's, damaged, too large) leaves the outbox, a refusal
/// with a line in the log; one that could not be sent (no answer, the server busy or failing)
/// stays for the next sign-in. After the server decided one it took, the totals are read back.
class ReplayOutbox : public Engine::EngineSystem {
public:
    static constexpr const char* FolderName = "outbox";
    /// The largest replay the backend takes (its bytes).
    static constexpr std::size_t MaxSentBytes = 1u << 20;
    /// How often and how long the state of a sent replay is asked for (seconds of the wall clock:
    /// the server's re-play takes its own time) before the totals are read back anyway.
    static constexpr double StatePollSeconds = 0.5;
    static constexpr double StateWaitSeconds = 120;

    static ReplayOutbox& Install(Engine::World& world);
    static ReplayOutbox* Find();

    explicit ReplayOutbox(Engine::World& world);

    /// The folder of the current data folder.
    static std::filesystem::path Folder();
    /// The files waiting, oldest first.
    static std::vector<std::filesystem::path> Waiting();
    /// Whether the totals count `record` once the server verified it (a match against the computer
    /// that a signed-in player finished).
    static bool Counts(const ReplayRecord& record);

    /// Keeps `record` when it counts, and sends it at once when its player is signed in.
    void Keep(const ReplayRecord& record);
    /// Something is being sent or waited for.
    bool Busy() const;

    void OnInput() override;

private:
    void SendNext();
    void Sent(const std::filesystem::path& file, bool ok, int status, const std::string& code,
              const std::string& message, const std::string& state, bool duplicate, std::uint32_t seed);
    void AskState();
    void ReadTotalsBack();

    std::string _signedIn;
    std::vector<std::filesystem::path> _queue;
    bool _sending = false;
    /// Sent replays the server has not decided yet: their seeds, and until when they are asked for.
    std::vector<std::uint32_t> _undecided;
    std::chrono::steady_clock::time_point _askAt{};
    std::chrono::steady_clock::time_point _askUntil{};
    bool _asking = false;
    bool _readingBack = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Zolt::Replay

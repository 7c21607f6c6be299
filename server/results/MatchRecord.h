#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the relay keeps of one online match, and the judgement of its result. Only the server
/// decides what counts: a device's report is one witness, the relay's own count of the goal events
/// another.
namespace Zolt::Server::Results {

/// How a device says its match ended.
enum class Ending { FullTime, ShootOut, Forfeit };

/// One device's account of the match, from its own side.
struct DeviceReport {
    int Own = 0;   ///< goals of the reporting player's side, shoot-out kicks included
    int Other = 0; ///< goals of the other side, shoot-out kicks included
    int OwnAtFullTime = 0;
    int OtherAtFullTime = 0;
    Ending HowEnded = Ending::FullTime;
};

/// A goal event a device raised in the room, with its sender's judgement.
struct GoalEvent {
    std::string Sender;
    bool ForSender = false; ///< the sender's side scored
    bool Foul = false;      ///< the sender judged it the kick-off foul: no goal
    std::int64_t At = 0;
};

/// Where a player of the match is, as the relay sees it.
enum class Presence {
    In,   ///< in the room
    Held, ///< its link went silent; its seat waits for it
    Gone, ///< out of the room for good: its seat was given up, or it left on purpose
};

enum class Decision {
    Agreed,   ///< both devices and the relay's count say the same
    Disputed, ///< they do not: recorded, no board changes
    Forfeit,  ///< a seat stayed empty too long: 0:3 for the absent player
};

const char* NameOf(Decision decision);
const char* NameOf(Ending ending);

/// The result the server vouches for, from the first player's side.
struct Outcome {
    Decision Verdict = Decision::Disputed;
    int FirstGoals = 0;
    int SecondGoals = 0;
    int FirstAtFullTime = 0;
    int SecondAtFullTime = 0;
    bool ShootOut = false;
    std::string Why; ///< for the log, when disputed
};

/// One room's match: its two players, the start, every goal event and the devices' reports.
class MatchRecord {
public:
    MatchRecord(std::string room, std::string first, std::string second, std::int64_t startedAt);

    const std::string& Room() const { return _room; }
    const std::string& First() const { return _first; }
    const std::string& Second() const { return _second; }
    std::int64_t StartedAt() const { return _startedAt; }
    bool IsPlayer(const std::string& player) const { return player == _first || player == _second; }
    const std::vector<GoalEvent>& Goals() const { return _goals; }

    /// A goal event of a player of the match (others are ignored).
    void AddGoal(const std::string& sender, bool forSender, bool foul, std::int64_t at);
    /// The device of `player` reports; false (and nothing kept) when it is no player of the match
    /// or has reported already.
    bool Report(const std::string& player, const DeviceReport& report);
    bool HasReported(const std::string& player) const;
    bool BothReported() const { return _firstReport && _secondReport; }

    /// Goals the relay saw given (no foul) to the side of `player`.
    int CountedFor(const std::string& player) const;
    /// The judgement once both devices reported.
    Outcome Decide() const;
    /// The judgement when `absent` stayed away past the absence tolerance.
    Outcome Forfeit(const std::string& absent) const;
    /// The player whose own device reported a forfeit loss, when both devices reported the same
    /// forfeit; empty otherwise.
    std::string AgreedForfeitLoser() const;

    /// The report of `player`'s device, if it gave one.
    const std::optional<DeviceReport>& ReportOf(const std::string& player) const;

    void SetPresence(const std::string& player, Presence presence);
    Presence PresenceOf(const std::string& player) const;
    /// The judgement as things stand, none while the match is still open: both reports in, or a
    /// player gone for good without a result of its own while the other stayed or gave its result
    /// (that player loses 0:3, whether or not its game ever comes back). When the room closes
    /// (`closing`) a held seat counts as given up.
    std::optional<Outcome> Settle(bool closing) const;

private:
    std::string _room;
    std::string _first;
    std::string _second;
    std::int64_t _startedAt = 0;
    std::vector<GoalEvent> _goals;
    std::optional<DeviceReport> _firstReport;
    std::optional<DeviceReport> _secondReport;
    Presence _firstPresence = Presence::In;
    Presence _secondPresence = Presence::In;
};

} // namespace Zolt::Server::Results

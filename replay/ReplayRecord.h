#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The replay of one match: what makes it repeatable, so that playing it again steps the physics
/// exactly as the match did. Little-endian throughout; a text is u16 length + that many bytes.
///
///   magic        8 bytes "ZOLTRPLY"
///   version      u16 (FormatVersion)
///   game         text: the game's version; balance: u32 digest of the balance file
///   recordedAt   i64 seconds since 1970 (UTC)
///   player       text (format 2 on): the backend player the game was signed in as, empty when none
///   mode         u8 GameType value; flags u8: bit 0 the computer played the user's side, bits 1-2
///                the computer opponent's level, bits 3-4 the level it played the user's side at
///                plus one (0: as a person would); levels 0 NORMAL, 1 EASY, 2 HARD
///   seed         u32: the match's generator is seeded with it when the match starts
///   minutes      u8; pitch u8 PhysicsType value
///   teams        2 x (text name, u8 power, u8 time, text formation): the user's side first
///   clock        f32 game time when the match scene finished loading, f32 that frame's duration
///   frames       u32 run count, then runs of (u16 count, f32 duration): the scaled duration of
///                every later frame up to the result, in order
///   flicks       u32 count, then (u32 frame, u8 side, u8 by, u8 disc, 3 x f32 impulse): the frame
///                counted from the load's frame; side 0 the user's team, 1 the other; by 0 a
///                person (played again as recorded), 1 the computer (played again by its own
///                choice, kept for the viewer and as a check)
///   result       u8 home goals, u8 away goals, text: the match's result line
///   checksum     u32 FNV-1a of every byte before it
///
/// Format 1 (no player) is still read, with an empty player. A file of another version, cut short, with
/// trailing bytes, a wrong checksum or a value beyond the limits below is refused.
namespace Zolt::Replay {

inline constexpr char Magic[8] = {'Z', 'O', 'L', 'T', 'R', 'P', 'L', 'Y'};
inline constexpr std::uint16_t FormatVersion = 2;
/// The oldest format still read.
inline constexpr std::uint16_t OldestFormatVersion = 1;

/// Limits of one replay.
inline constexpr std::size_t MaxTextBytes = 256;        // names, formations, the game's version
inline constexpr std::size_t MaxResultLineBytes = 4096; // the result line
inline constexpr std::size_t MaxFrames = 600000;        // over two hours at 60 frames a second
inline constexpr std::size_t MaxFrameRuns = MaxFrames;
inline constexpr std::size_t MaxFlicks = 20000;
inline constexpr float MaxFrameSeconds = 0.25f; // the engine's longest frame
inline constexpr float MaxImpulse = 1000;       // far beyond the strongest flick
inline constexpr std::size_t MaxFileBytes = 8u << 20;

/// The side of the pitch a flick came from.
enum class Side : std::uint8_t { User = 0, Other = 1 };
/// Who flicked: a person's flick is played again as recorded; the computer's by its own choice.
enum class FlickedBy : std::uint8_t { Person = 0, Computer = 1 };

struct TeamRecord {
    std::string Name;
    int Power = 5;
    int Time = 5;
    std::string Formation;
    bool operator==(const TeamRecord&) const = default;
};

struct FlickRecord {
    std::uint32_t Frame = 0;
    Side From = Side::User;
    FlickedBy By = FlickedBy::Person;
    int Disc = 0;
    float X = 0, Y = 0, Z = 0;
    bool operator==(const FlickRecord&) const = default;
};

struct ReplayRecord {
    std::string GameVersion;
    std::uint32_t BalanceDigest = 0;
    std::int64_t RecordedAt = 0;
    /// The backend player the game was signed in as when the match was played (empty: nobody).
    std::string Player;
    int Mode = 1; // GameType value
    bool Autoplay = false;
    /// The computer opponent's level (0 NORMAL, 1 EASY, 2 HARD).
    int Level = 0;
    /// The level of the computer playing the user's side plus one; 0: as a person would.
    int AutoplayLevel = 0;
    std::uint32_t Seed = 0;
    int Minutes = 3;
    int Pitch = 1; // PhysicsType value
    TeamRecord Home;
    TeamRecord Away;
    float LoadTime = 0;
    float LoadFrameSeconds = 0;
    /// Every frame after the load's, one duration each (stored as runs).
    std::vector<float> Frames;
    std::vector<FlickRecord> Flicks;
    int HomeGoals = 0;
    int AwayGoals = 0;
    std::string ResultLine;
    bool operator==(const ReplayRecord&) const = default;
};

/// Why bytes were refused, in one line a player can read.
struct DecodeError {
    std::string Message;
};

/// FNV-1a over `bytes`, from `basis`.
std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint32_t basis = 2166136261u);

/// The bytes of `record`; none when a value is beyond the limits (a name too long, too many
/// frames).
std::optional<std::vector<std::uint8_t>> EncodeReplay(const ReplayRecord& record);
/// The record in `bytes`, or none (with the reason in `error` when given). Never throws.
std::optional<ReplayRecord> DecodeReplay(std::span<const std::uint8_t> bytes, DecodeError* error = nullptr);

} // namespace Zolt::Replay

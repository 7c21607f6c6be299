#pragma once

#include <cstdint>

/// What the relay reads of an online match's own traffic to keep the match record: the game's
/// goal events and the remote call that starts the match; and the forfeit it names in the room.
namespace Zolt::Wire::Match {

/// A raised event: the sender's side scored (named from the receiver's side: the goal of the
/// receiver's opponent).
constexpr std::uint8_t GoalForSender = 11;
/// A raised event: the receiver's side scored.
constexpr std::uint8_t GoalForReceiver = 12;
/// The boolean in a goal event's content: its sender judged it the kick-off foul (no goal).
constexpr const char* FoulKey = "Foul";
/// The room property that names the player who lost the match by staying away (a backend player
/// id): set by the device that declared it, or by the server when the player's seat was given up.
constexpr const char* ForfeitedKey = "FF";
/// The remote call that starts the match (its argument: the start on the shared clock).
constexpr const char* StartCall = "OnStartMatch";

} // namespace Zolt::Wire::Match

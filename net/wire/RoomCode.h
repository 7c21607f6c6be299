#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The code of a private room, as the relay makes it and as a player types it.
///
/// Six letters from an alphabet without the letters that read like others or like digits (I, L
/// and O are left out: 23 letters, about 148 million codes). The relay draws every letter from the
/// system's cryptographic random source and keeps a code only while its room waits for the second
/// player, so a code is short to read out and still cannot be guessed in the few tries the relay
/// allows.
namespace Zolt::Wire {

constexpr std::string_view RoomCodeLetters = "ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr std::size_t RoomCodeLength = 6;

/// Whether `c` is one of the code's letters (upper case).
bool IsRoomCodeLetter(char c);

/// The code a player typed, in the relay's form: lower case raised, spaces and dashes dropped.
/// None when what is left is not six letters of the code's alphabet.
std::optional<std::string> NormaliseRoomCode(std::string_view typed);

} // namespace Zolt::Wire

/*
 * Brings a typed room code to one spelling, or refuses it: "abc-def" becomes "ABCDEF".
 */
#include "net/wire/RoomCode.h"

namespace Zolt::Wire {

bool IsRoomCodeLetter(char c) {
    return RoomCodeLetters.find(c) != std::string_view::npos;
}

std::optional<std::string> NormaliseRoomCode(std::string_view typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // A seventh letter is refused here, so long input ends the loop early.
        if (!IsRoomCodeLetter(c) || code.size() == RoomCodeLength) return std::nullopt;
        code.push_back(c);
    }
    if (code.size() != RoomCodeLength) return std::nullopt;
    return code;
}

} // namespace Zolt::Wire

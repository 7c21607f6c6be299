/*
 * Checks text one UTF-8 sequence at a time and counts code points without decoding them.
 */
#pragma once

#include <cstddef>
#include <string>

namespace Zolt::Server {

/// Valid UTF-8 of 1 to `maxLength` bytes without control characters.
inline bool IsCleanText(const std::string& text, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (std::size_t i = 0; i < text.size();) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for ASCII.
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
        // byte in this place gives 0.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        // Must precede the loop below, which reads up to text[i + length - 1].
        if (length == 0 || i + length > text.size()) return false;
        if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

/// The characters (code points) of valid UTF-8 text.
inline std::size_t CodePoints(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace Zolt::Server

#pragma once

#include "data/FormatError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarnix::Utils {

/// Standard Base64 (alphabet A–Z a–z 0–9 + /) with '=' padding.
class Base64 {
public:
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    /// Strict decoding: white space is skipped; anything else outside the alphabet, a length that
    /// is not a multiple of four, or misplaced padding raises `FormatError`.
    static std::vector<std::uint8_t> Decode(const std::string& text);
};

} // namespace Quarnix::Utils

#pragma once

#include <string>
#include <vector>

namespace ZoltTest {

/// The lines of a text, split at '\n'.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

} // namespace ZoltTest

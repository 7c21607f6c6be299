/*
 * Turns a level's name into its value by comparing a lower-cased copy, so "HaRd" is Hard while
 * "hard " with a trailing space is none.
 */
#include "match/scene/ComputerLevel.h"

#include <algorithm>
#include <cctype>

namespace Zolt::UI::Game {

std::optional<ComputerLevel> ParseComputerLevel(const std::string& name) {
    std::string lower = name;
    // The parameter is unsigned because std::tolower is undefined for negative character values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "easy") return ComputerLevel::Easy;
    if (lower == "normal") return ComputerLevel::Normal;
    if (lower == "hard") return ComputerLevel::Hard;
    return std::nullopt;
}

} // namespace Zolt::UI::Game

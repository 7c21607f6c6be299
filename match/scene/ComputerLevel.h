#pragma once

#include <optional>
#include <string>

namespace Zolt::UI::Game {

/// How well the computer plays. NORMAL is the computer's own shot; EASY aims worse and weaker;
/// HARD tries candidate flicks in a copy of the physics world and takes the one whose outcome
/// scores best. The values are those a replay stores (0 is NORMAL).
enum class ComputerLevel { Normal = 0, Easy = 1, Hard = 2 };

/// "easy", "normal" or "hard" (any case), or none.
std::optional<ComputerLevel> ParseComputerLevel(const std::string& name);

} // namespace Zolt::UI::Game

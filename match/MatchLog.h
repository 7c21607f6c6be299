#pragma once

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "engine/Math.h"

#include <cstdio>
#include <string>

namespace Zolt::UI::Game {

/// A line of the match's debug output.
inline void DebugLog(const std::string& message) {
    Quarnix::Core::MonoLog::Log(Zolt::MonoLogChannel::Debug, message);
}

/// "(x, y, z)" with two decimals.
inline std::string VectorText(Engine::Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

} // namespace Zolt::UI::Game

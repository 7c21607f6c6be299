#pragma once

#include <random>

namespace Quarnix::Core {

/// The process's uniform generator for choices that need no repeatable seed (one per thread,
/// seeded from the system's entropy on first use).
std::mt19937& UnseededRandom();

} // namespace Quarnix::Core

/*
 * Keeps one generator per thread, so drawing needs no lock.
 */
#include "core/UnseededRandom.h"

namespace Quarnix::Core {

std::mt19937& UnseededRandom() {
    static thread_local std::mt19937 random{std::random_device{}()};
    return random;
}

} // namespace Quarnix::Core

/*
 * Reads the resident memory afresh from Linux's procfs on each call.
 */
#include "diagnostics/MemoryCounterAttribute.h"

#include <fstream>
#include <unistd.h>

namespace Quarnix::UI::Diagnostics {

std::uint64_t MemoryCounterAttribute::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    // The second field counts pages: 2560 pages of 4096 bytes are 10485760 bytes, shown as "10".
    if (!(statm >> size >> resident)) return 0;
    long page = sysconf(_SC_PAGESIZE);
    return resident * static_cast<std::uint64_t>(page > 0 ? page : 4096);
}

std::string MemoryCounterAttribute::ToString() const {
    return std::to_string(ResidentBytes() / 1048576);
}

} // namespace Quarnix::UI::Diagnostics

#pragma once

#include "diagnostics/DiagnosticAttribute.h"

#include <cstdint>

namespace Quarnix::UI::Diagnostics {

/// The process's resident memory in whole mebibytes.
class MemoryCounterAttribute : public DiagnosticAttribute {
public:
    using DiagnosticAttribute::DiagnosticAttribute;

    std::string ToString() const override;

    /// Bytes of the process's memory in RAM (0 when the system does not say).
    static std::uint64_t ResidentBytes();
};

} // namespace Quarnix::UI::Diagnostics

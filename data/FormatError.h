#pragma once

#include <stdexcept>

namespace Quarnix::Utils {

/// A text that does not have the form asked for (not Base64, not a whole number, ...).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Quarnix::Utils

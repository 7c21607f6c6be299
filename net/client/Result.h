#pragma once

#include <string>

namespace Zolt::Online {

/// Why a service call failed: the HTTP status (0 when the service did not answer), the service's
/// error name, and a message the game can show as it stands.
struct ServiceError {
    int Status = 0;
    std::string Code;
    std::string Message;
};

/// The outcome of one service call: `Value` when `Ok`, `Error` otherwise.
template <class T> struct Result {
    bool Ok = false;
    T Value{};
    ServiceError Error;
};

/// A call that answers nothing but success.
struct Done {};

} // namespace Zolt::Online

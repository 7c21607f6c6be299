#pragma once

namespace Zolt {

/// SIGINT and SIGTERM ask the main loop to quit like a closed window. The loop looks after every
/// frame; a frame that does not end within a second of the signal cannot hold it off: the process
/// then ends at once with exit code 128 + the signal's number.
class StopSignals {
public:
    static constexpr unsigned GraceSeconds = 1;

    static void Install();
    /// A quit signal has arrived.
    static bool Requested();
};

} // namespace Zolt

#pragma once

#include <functional>

namespace Zolt::Net {

/// The realtime service's shared clock, in seconds, as the online match reads it. It is the relay
/// client's synchronised clock (0 until the first clock answer), unless a source was set: tests
/// and tools drive the online rules with a clock of their own that way.
class ServiceClock {
public:
    static double Now();
    /// `source` answers the clock from now on; an empty one gives the relay's back.
    static void SetSource(std::function<double()> source);
    /// Lends the match its online parts: the shared clock and the room's turn pause for the
    /// match's time, and the relay for the pieces' views. Safe to call more than once.
    static void Install();

private:
    static std::function<double()>& Source();
};

} // namespace Zolt::Net

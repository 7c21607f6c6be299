#pragma once

#include "engine/Component.h"

namespace Zolt::Scripted {

/// A fault laid over an online match: `CutAt` seconds after the match's clock started, the relay
/// connection goes down and every reconnection is dropped until `CutFor` seconds have passed; then
/// the match's own reconnection may bring it back. Times are the frames' unscaled time.
class ConnectionCut : public Engine::Component {
public:
    double CutAt = -1;
    double CutFor = 0;
    /// The cut began / ended (for the run's report).
    bool Started() const { return _cutStart >= 0; }
    bool Over() const { return _over; }

protected:
    void Update() override;

private:
    double _matchStart = -1;
    double _cutStart = -1;
    bool _over = false;
};

} // namespace Zolt::Scripted

#pragma once

#include "core/MonoSingleton.h"

namespace Zolt::Services {

/// Full-screen adverts on the way back to the menu. The desktop build has no advertising
/// service: adverts stay off and every call does nothing.
class AdsManager : public Quarnix::Core::MonoSingleton<AdsManager> {
public:
    /// Creates the singleton early so that its set-up runs at start; does nothing itself.
    void Initialize() {}
    void ShowInterstitialAd() {}
    static bool IsSupported() { return false; }
};

} // namespace Zolt::Services

#pragma once

#include "app/SoundManager.h"

namespace Zolt::UI {

/// The click every press of the screens plays.
inline void PlayClick() {
    Services::SoundManager::Instance()->Play(Services::SoundChannel::UI, Services::SoundEffect::ClickAnywhere,
                                             false, 1);
}

} // namespace Zolt::UI

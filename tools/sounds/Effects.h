#pragma once

#include "Dsp.h"

#include <string>
#include <vector>

namespace Synth {

/// A generated sound and the file name it is written under.
struct NamedSound {
    std::string Name;
    Stereo Sound;
    bool Loop = false;
};

/// Every sound effect of the game.
std::vector<NamedSound> MakeEffects();

/// Every piece of music of the game, each a seamless loop.
std::vector<NamedSound> MakeMusic();

} // namespace Synth

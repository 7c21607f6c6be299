#pragma once

#include "core/MonoSingleton.h"

namespace Zolt::UI {

/// Finds pictures and surface materials by name: team emblems, language flags, pitch pictures
/// and the materials of each pitch type.
class AppStyleController : public Quarnix::Core::MonoSingleton<AppStyleController> {};

} // namespace Zolt::UI

#pragma once

#include "core/Enum.h"

namespace Quarnix::Data {

/// Where a config lives: the writable per-installation folder, or the read-only files shipped
/// with the game.
QX_ENUM(StorageType, "Quarnix.Data.StorageType", int, Documents = 0, StreamingAssets = 1)

} // namespace Quarnix::Data

/*
 * Stores the loaded flag before telling listeners, who thus read the new value.
 */
#include "core/download/DynamicFile.h"

namespace Quarnix::Core {

void DynamicFile::SetIsLoaded(bool loaded) {
    _loaded = loaded;
    Updated.Invoke(*this);
}

} // namespace Quarnix::Core

/*
 * Gives a newly constructed game a fresh GUID as its Id.
 */
#include "app/GameInfo.h"

namespace Zolt::Domain {

GameInfo::GameInfo() : Id(Quarnix::Core::NewGuid()) {}

} // namespace Zolt::Domain

#pragma once

#include "core/Observable.h"
#include "data/Reflection.h"

namespace Zolt::Domain {

/// The cup under way. It holds no rounds yet; the knock-out tournament fills it in.
class Tournament : public Quarnix::Core::DomainObject {
public:
    QX_NO_FIELDS(Tournament)
};

} // namespace Zolt::Domain

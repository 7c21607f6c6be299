#pragma once

#include "core/Observable.h"
#include "data/Reflection.h"

namespace Zolt::Domain {

/// The length of regular play.
class Duration : public Quarnix::Core::DomainObject {
public:
    Duration() = default;
    explicit Duration(int minutes) : Minutes(minutes) {}

    int Minutes = 0;

    QX_FIELDS(Duration, Minutes)
};

} // namespace Zolt::Domain

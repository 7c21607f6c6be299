#pragma once

#include "core/Observable.h"
#include "data/Reflection.h"

#include <string>

namespace Zolt::Domain {

/// A team: its name (also the name of its emblem picture) and its power and time ratings.
class Team : public Quarnix::Core::DomainObject {
public:
    Team() = default;
    Team(std::string name, int power, int time) : Name(std::move(name)), Power(power), Time(time) {}

    std::string Name;
    int Power = 0;
    int Time = 0;

    QX_FIELDS(Team, Name, Power, Time)
};

} // namespace Zolt::Domain

#pragma once

#include "app/Team.h"

#include <optional>
#include <string>

namespace Zolt::Services {

/// The names of teams as people read and type them. A team's own name ("tovo_flag_Brazil") names
/// its emblem picture and is never shown: screens show its name in the language in use, and the
/// command line takes its plain name, the English name in letters and digits only ("SouthKorea").
class TeamNames {
public:
    /// The team's name in the language in use; a team the language file does not name shows its
    /// English name, and a team unknown to the game a name made from its own ("tovo_x_Blue_Moon" →
    /// "Blue Moon").
    static std::string Display(const std::string& teamName);
    /// `Display` in capitals (accented Latin letters too), for banners.
    static std::string DisplayUpper(const std::string& teamName);
    /// The English name in letters and digits only: "Paris Saint-Germain" → "ParisSaintGermain".
    static std::string Plain(const std::string& teamName);
    /// The team of the balance that `given` names: its plain or English name in any case, with or
    /// without blanks and hyphens, or its own name. None when no team has that name.
    static std::optional<Domain::Team> Find(const std::string& given);
    /// The plain names of every team of the balance, comma separated, in the balance's order.
    static std::string PlainList();
};

} // namespace Zolt::Services

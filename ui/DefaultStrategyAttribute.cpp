/*
 * Finds a controller's strategy by scanning the declarations in order: an exact class match
 * returns at once, while the first matching base is only a fallback.
 */
#include "ui/DefaultStrategyAttribute.h"

#include "ui/UIController.h"

namespace Quarnix::UI {

std::vector<DefaultStrategyAttribute::Entry>& DefaultStrategyAttribute::Entries() {
    // Built on first use, so declarations made during static initialisation find it ready.
    static std::vector<Entry> entries;
    return entries;
}

std::optional<DefaultStrategyAttribute::Found>
DefaultStrategyAttribute::Find(const UIController& controller) {
    const Entry* inherited = nullptr;
    for (const Entry& e : Entries()) {
        if (!e.Matches(controller)) continue;
        if (e.Class == std::type_index(typeid(controller))) return Found{e.Make, e.IsMainStrategy};
        if (!inherited) inherited = &e;
    }
    if (!inherited) return std::nullopt;
    return Found{inherited->Make, inherited->IsMainStrategy};
}

} // namespace Quarnix::UI

#pragma once

#include "ui/UIControllerStrategy.h"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace Quarnix::UI {

class UIController;

/// The strategy a controller class delegates to by default. A class declares it once, at
/// registration (`DefaultStrategyAttribute::Declare<MenuController, MenuStrategy>()`); the
/// declaration holds for derived classes too, and a class's own declaration wins over a base's.
class DefaultStrategyAttribute {
public:
    using Factory = std::function<std::unique_ptr<UIControllerStrategy>()>;

    template <class Controller, class Strategy> static void Declare(bool isMainStrategy = false) {
        Entries().push_back(
            {std::type_index(typeid(Controller)),
             [](const UIController& c) { return dynamic_cast<const Controller*>(&c) != nullptr; },
             [] { return std::make_unique<Strategy>(); }, isMainStrategy});
    }

    struct Found {
        Factory Type;
        bool IsMainStrategy = false;
    };
    /// The declaration for the controller's own class, else the first declared for one of its bases.
    static std::optional<Found> Find(const UIController& controller);
    static void Clear() { Entries().clear(); }

private:
    struct Entry {
        std::type_index Class;
        std::function<bool(const UIController&)> Matches;
        Factory Make;
        bool IsMainStrategy;
    };
    static std::vector<Entry>& Entries();
};

} // namespace Quarnix::UI

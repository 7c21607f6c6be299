#pragma once

#include "core/Observable.h"
#include "core/TypeKey.h"

#include <string>
#include <vector>

namespace Quarnix::UI::ComboBox {

/// What a combo box offers: the entries' component class (each entry is made from its template),
/// the items' texts and the current item.
class ComboBoxModel : public Core::Observable {
public:
    ComboBoxModel(Core::TypeKey itemType, std::vector<std::string> items, int currentItemIndex)
        : ItemType(std::move(itemType)), Items(std::move(items)), CurrentItemIndex(currentItemIndex) {}

    Core::TypeKey ItemType;
    std::vector<std::string> Items;
    int CurrentItemIndex = 0;
};

} // namespace Quarnix::UI::ComboBox

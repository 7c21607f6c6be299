/*
 * Keeps a model's list of observers and calls them on a change, and makes the random identifiers
 * given to new DomainObject records. The first AddObserver allocates the list, so a null list
 * means that nobody has observed the object yet.
 */
#include "core/Observable.h"

#include <algorithm>
#include <random>

namespace Quarnix::Core {

void Observable::SetChanged() {
    IsChanged = true;
    if (!_observers) return;
    // The size is checked again for each index because a callback may shrink the list: if the
    // observer at index 2 of three clears it, indices 1 and 0 are skipped.
    for (int i = static_cast<int>(_observers->size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(_observers->size())) (*_observers)[i]->OnObjectChanged(*this);
}

void Observable::AddObserver(IObserver* observer) {
    if (!_observers) _observers = std::make_unique<std::vector<IObserver*>>();
    _observers->push_back(observer);
}

void Observable::RemoveObserver(IObserver* observer) {
    if (!_observers) return;
    auto it = std::find(_observers->begin(), _observers->end(), observer);
    // Erases the first match only, so an observer added twice needs two removals.
    if (it != _observers->end()) _observers->erase(it);
}

DomainObject::DomainObject() : Id(NewGuid()) {}

std::string NewGuid() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        uint64_t v = rng();
        for (int j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<unsigned char>(v >> (8 * j));
    }
    bytes[6] = (bytes[6] & 0x0f) | 0x40; // version 4
    bytes[8] = (bytes[8] & 0x3f) | 0x80; // variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

} // namespace Quarnix::Core

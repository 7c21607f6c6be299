#pragma once

#include "core/Args.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include <map>
#include <string>

namespace Quarnix::Core {

/// Keeps one object per key; adding an object whose key is already present merges the new one
/// into the stored one, so every holder of the stored object sees the update.
template <class T> class IdentityMap {
public:
    virtual ~IdentityMap() = default;

    T Add(T item) {
        std::string key = MakeKey(item);
        auto found = _items.find(key);
        if (found == _items.end()) return _items.emplace(std::move(key), std::move(item)).first->second;
        Merge(found->second, item);
        return found->second;
    }

    /// The stored object; a missing key is logged and then fails with std::out_of_range.
    T Get(const std::string& key) const {
        if (!Contains(key))
            MonoLog::LogWarning(MonoLogChannel::Core,
                                CompositeFormat("Object with key {0} does not exists", Args{key}));
        return _items.at(key);
    }

    bool Contains(const std::string& key) const { return _items.count(key) != 0; }

protected:
    virtual std::string MakeKey(const T& item) const = 0;
    virtual void Merge(T& currentItem, const T& updatedItem) = 0;

    std::map<std::string, T> _items;
};

} // namespace Quarnix::Core

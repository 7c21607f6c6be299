/*
 * Holds the pairs in one vector and finds them by comparing keys with ==, so a key type needs
 * equality but neither a hash nor an ordering. Insertion goes through operator[], which appends
 * only after Find has missed; this keeps keys unique as long as no key is changed through the
 * mutable iterators.
 */
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quarnix::Data {

/// A dictionary that keeps its keys in insertion order (stored and enumerated in that order).
/// Small: lookups walk the entries.
template <class K, class V> class Dictionary {
public:
    using Entry = std::pair<K, V>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries) {
        // A repeated key keeps its first position and takes the last value: {a,1}, {b,2}, {a,3}
        // gives a=3, b=2.
        for (auto& e : entries)
            (*this)[e.first] = e.second;
    }

    /// The value of `key`, added with a default value when missing.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        // Growth can move the vector's storage, so pointers and references obtained earlier must
        // not be used after an insertion.
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }
    const V& At(const K& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("The given key was not present in the dictionary");
    }
    V* Find(const K& key) {
        for (auto& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (auto& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (auto& e : _entries)
            keys.push_back(e.first);
        return keys;
    }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // Order counts: the same pairs inserted in a different order compare unequal.
    bool operator==(const Dictionary&) const = default;

private:
    std::vector<Entry> _entries;
};

} // namespace Quarnix::Data

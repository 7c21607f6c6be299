#pragma once

#include "utils/MathUtil.h"

#include <algorithm>
#include <concepts>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Quarnix::Utils {

/// Helpers over arrays (vectors).
class ArrayUtils {
public:
    template <class T> static int IndexOf(const std::vector<T>& array, const T& value) {
        auto it = std::find(array.begin(), array.end(), value);
        return it == array.end() ? -1 : static_cast<int>(it - array.begin());
    }

    /// A uniformly chosen element; an empty array has none.
    template <class T> static const T& GetRandom(const std::vector<T>& array) {
        if (array.empty()) throw std::invalid_argument("Array is empty");
        return array[static_cast<size_t>(MathUtil::Random(0, static_cast<int>(array.size()) - 1))];
    }

    /// Removes the element in place, shrinking the array.
    template <class T> static void RemoveAt(std::vector<T>& array, size_t index) {
        array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
    }
    /// A new array without the element.
    template <class T> static std::vector<T> RemoveAtCopy(const std::vector<T>& array, size_t index) {
        std::vector<T> copy = array;
        RemoveAt(copy, index);
        return copy;
    }

    /// Fisher–Yates from front to back.
    template <class T> static void Shuffle(std::vector<T>& array, std::mt19937& generator) {
        for (size_t i = 0; i + 1 < array.size(); ++i) {
            size_t j = std::uniform_int_distribution<size_t>(i, array.size() - 1)(generator);
            std::swap(array[i], array[j]);
        }
    }
    template <class T> static void Shuffle(std::vector<T>& array) {
        Shuffle(array, MathUtil::SharedGenerator());
    }
    template <class T> static void Shuffle(std::vector<T>& array, unsigned seed) {
        std::mt19937 generator{seed};
        Shuffle(array, generator);
    }

    /// The elements from `start` to `end`, both included.
    template <class T> static std::vector<T> SubArray(const std::vector<T>& array, size_t start, size_t end) {
        if (start > end || end >= array.size()) throw std::out_of_range("SubArray range outside the array");
        return std::vector<T>(array.begin() + static_cast<std::ptrdiff_t>(start),
                              array.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    }

    /// Sorts in place by the key; a key that cannot be ordered is an error.
    template <class T, class K> static void SortBy(std::vector<T>& list, K key) {
        using Key = std::decay_t<std::invoke_result_t<K, const T&>>;
        if constexpr (!std::totally_ordered<Key>)
            throw std::invalid_argument("SortBy - sort by non-comparable type");
        else
            std::sort(list.begin(), list.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    }

    /// The elements last first.
    template <class T> static std::vector<T> Reverse(const std::vector<T>& array) {
        return std::vector<T>(array.rbegin(), array.rend());
    }
};

} // namespace Quarnix::Utils

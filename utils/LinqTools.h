/*
 * Provides query-style operators over ranges, each a single pass or a few passes that leave the
 * source untouched. Operators with a predicate or selector mostly build a temporary list with
 * Where or Select and hand it to the plain form, so errors for empty input come from one place.
 * Operators that need a list call RequireList first, which turns an unsuitable range into a
 * runtime exception instead of a compile error.
 */
#pragma once

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <vector>

/// Eager sequence operators: every operator that gives a sequence builds a new list at once.
/// The positional operators and the second side of Except and Union need an indexable list.
namespace LinqTools::Enumerable {

namespace Detail {
template <class R> using Element = std::ranges::range_value_t<R>;

// The check is on the type, not the contents: an empty vector passes, while a std::list throws
// even when it has elements.
template <class R> void RequireList() {
    if constexpr (!std::ranges::random_access_range<R>) throw std::invalid_argument("IList == null!");
}

// The vector's iterator constructor needs begin and end of the same type, so a range with a
// separate sentinel type does not compile here.
template <class R> std::vector<Element<R>> Copy(const R& source) {
    return std::vector<Element<R>>(std::ranges::begin(source), std::ranges::end(source));
}
} // namespace Detail

// The first element is the seed, so folding 1, 2, 3 with subtraction gives (1 - 2) - 3 = -4. The
// running value has the element type, and what func returns is converted to it at each step.
template <class R, class F> auto Aggregate(const R& source, F func) {
    auto it = std::ranges::begin(source);
    if (it == std::ranges::end(source)) throw std::invalid_argument("Sequence contains no elements");
    Detail::Element<R> acc = *it;
    for (++it; it != std::ranges::end(source); ++it)
        acc = func(acc, *it);
    return acc;
}
// An empty source gives the seed back. S fixes the type of the running value, so pass a wide
// enough seed: 0LL and not 0 for large totals.
template <class R, class S, class F> S Aggregate(const R& source, S seed, F func) {
    for (const auto& e : source)
        seed = func(seed, e);
    return seed;
}

// True for an empty source, where the predicate is not called; Any with a predicate is false
// there.
template <class R, class P> bool All(const R& source, P predicate) {
    return std::ranges::all_of(source, predicate);
}
template <class R> bool Any(const R& source) {
    return std::ranges::begin(source) != std::ranges::end(source);
}
template <class R, class P> bool Any(const R& source, P predicate) {
    return std::ranges::any_of(source, predicate);
}

// The total is kept in the element type and must fit in it. An empty source gives that type's zero
// value.
template <class R> auto Sum(const R& source) {
    return std::accumulate(std::ranges::begin(source), std::ranges::end(source), Detail::Element<R>{});
}
template <class R, class F> auto Sum(const R& source, F selector) {
    // The total takes the selector's result type, so a selector that returns a wider type widens
    // the sum.
    std::invoke_result_t<F, Detail::Element<R>> total{};
    for (const auto& e : source)
        total += selector(e);
    return total;
}

template <class R> size_t Count(const R& source) {
    return static_cast<size_t>(std::ranges::distance(source));
}
template <class R, class P> size_t Count(const R& source, P predicate) {
    return static_cast<size_t>(std::ranges::count_if(source, predicate));
}

/// The mean as a real number; an empty sequence has none.
template <class R> double Average(const R& source) {
    // The emptiness check comes before the division. Converting both sides to double keeps the
    // fraction: 1 and 2 give 1.5.
    size_t n = Count(source);
    if (n == 0) throw std::invalid_argument("Sequence contains no elements");
    return static_cast<double>(Sum(source)) / static_cast<double>(n);
}

template <class To, class R> std::vector<To> Cast(const R& source) {
    std::vector<To> out;
    // Plain static_cast per element, so 2.9 cast to int becomes 2.
    for (const auto& e : source)
        out.push_back(static_cast<To>(e));
    return out;
}

/// The elements that are a `To`: pointers by their dynamic type.
template <class To, class R> std::vector<To*> OfType(const R& source) {
    std::vector<To*> out;
    // A null pointer fails the cast as well and is left out. The results point at the same objects
    // as the source, which must outlive them.
    for (const auto& e : source)
        if (auto* t = dynamic_cast<To*>(e)) out.push_back(t);
    return out;
}

// The result has the element type of `first`; the elements of `second` must convert to it.
template <class R1, class R2> auto Concat(const R1& first, const R2& second) {
    auto out = Detail::Copy(first);
    out.insert(out.end(), std::ranges::begin(second), std::ranges::end(second));
    return out;
}

template <class R, class T> bool Contains(const R& source, const T& value) {
    return std::ranges::find(source, value) != std::ranges::end(source);
}

/// The 0-based position of the first equal element, -1 when there is none.
template <class R, class T> int IndexOf(const R& source, const T& element) {
    int i = 0;
    for (const auto& e : source) {
        if (e == element) return i;
        ++i;
    }
    return -1;
}

template <class R, class P> auto Where(const R& source, P predicate) {
    std::vector<Detail::Element<R>> out;
    for (const auto& e : source)
        if (predicate(e)) out.push_back(e);
    return out;
}

template <class R, class F> auto Select(const R& source, F selector) {
    // decay_t strips references and const, so a selector that returns a reference still yields a
    // list of independent copies.
    std::vector<std::decay_t<std::invoke_result_t<F, Detail::Element<R>>>> out;
    for (const auto& e : source)
        out.push_back(selector(e));
    return out;
}

template <class R, class F> auto SelectMany(const R& source, F selector) {
    using Inner = std::decay_t<std::invoke_result_t<F, Detail::Element<R>>>;
    std::vector<std::ranges::range_value_t<Inner>> out;
    // The selector runs once per outer element, and its returned list stays alive until the inner
    // loop ends.
    for (const auto& e : source)
        for (const auto& x : selector(e))
            out.push_back(x);
    return out;
}

template <class R> auto ElementAt(const R& source, size_t index) {
    Detail::RequireList<R>();
    if constexpr (std::ranges::random_access_range<R>) {
        if (index >= Count(source)) throw std::out_of_range("Index was out of range");
        return Detail::Element<R>(std::ranges::begin(source)[index]);
    } else {
        // Never runs, because RequireList has already thrown for such a range; it gives the
        // function a return type so that it compiles.
        return Detail::Element<R>{};
    }
}

template <class R> auto First(const R& source) {
    Detail::RequireList<R>();
    if (!Any(source)) throw std::invalid_argument("No elements satisfying the predicate!");
    return Detail::Element<R>(*std::ranges::begin(source));
}
template <class R, class P> auto First(const R& source, P predicate) {
    Detail::RequireList<R>();
    // Where filters the whole source first, so the predicate runs on every element, even after a
    // match. A source without matches then meets the same error as an empty one.
    return First(Where(source, predicate));
}
template <class R> auto Last(const R& source) {
    Detail::RequireList<R>();
    if (!Any(source)) throw std::invalid_argument("No elements satisfying the predicate!");
    // Indexing compiles only for random access ranges, hence the compile-time branch; RequireList
    // has already thrown for the others.
    if constexpr (std::ranges::random_access_range<R>)
        return Detail::Element<R>(std::ranges::begin(source)[Count(source) - 1]);
    else
        return Detail::Element<R>{};
}
template <class R, class P> auto Last(const R& source, P predicate) {
    Detail::RequireList<R>();
    return Last(Where(source, predicate));
}

/// The first element, or the type's default value when there is none.
template <class R> auto FirstOrDefault(const R& source) {
    Detail::RequireList<R>();
    // The default is zero for numbers and null for pointers, so it cannot be told from a real
    // element of that value. Use First when the difference matters.
    return Any(source) ? First(source) : Detail::Element<R>{};
}
template <class R, class P> auto FirstOrDefault(const R& source, P predicate) {
    Detail::RequireList<R>();
    return FirstOrDefault(Where(source, predicate));
}
template <class R> auto LastOrDefault(const R& source) {
    Detail::RequireList<R>();
    return Any(source) ? Last(source) : Detail::Element<R>{};
}
template <class R, class P> auto LastOrDefault(const R& source, P predicate) {
    Detail::RequireList<R>();
    return LastOrDefault(Where(source, predicate));
}
/// The only element, or the default value of an empty list; more than one is an error.
template <class R> auto SingleOrDefault(const R& source) {
    Detail::RequireList<R>();
    // Checked before the fallback, so two or more elements throw while none gives the default.
    if (Count(source) > 1) throw std::invalid_argument("IList count > 1");
    return FirstOrDefault(source);
}
template <class R, class P> auto SingleOrDefault(const R& source, P predicate) {
    Detail::RequireList<R>();
    // Only matches are counted: the source may be long as long as at most one element satisfies
    // the predicate.
    return SingleOrDefault(Where(source, predicate));
}

template <class R> auto Max(const R& source) {
    if (!Any(source)) throw std::invalid_argument("Sequence contains no elements");
    // Returned by value, so the result stays valid after the source is gone.
    return *std::ranges::max_element(source);
}
template <class R, class F> auto Max(const R& source, F selector) {
    // Gives the largest selected value, not the element it came from.
    return Max(Select(source, selector));
}
template <class R> auto Min(const R& source) {
    if (!Any(source)) throw std::invalid_argument("Sequence contains no elements");
    return *std::ranges::min_element(source);
}
template <class R, class F> auto Min(const R& source, F selector) {
    return Min(Select(source, selector));
}

/// A sorted copy (not stable); a key that cannot be ordered is an error.
template <class R, class K> auto OrderBy(const R& source, K key) {
    using Key = std::decay_t<std::invoke_result_t<K, Detail::Element<R>>>;
    auto out = Detail::Copy(source);
    if constexpr (!std::totally_ordered<Key>) {
        throw std::invalid_argument("OrderBy - order by non-comparable type");
    } else {
        // The key is computed again for both sides of each comparison, so it should be cheap and
        // give the same answer each time. Floating-point keys must not be NaN, which would break
        // the ordering std::sort relies on.
        std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    }
    return out;
}
template <class R, class K> auto OrderByDescending(const R& source, K key) {
    using Key = std::decay_t<std::invoke_result_t<K, Detail::Element<R>>>;
    auto out = Detail::Copy(source);
    if constexpr (!std::totally_ordered<Key>) {
        throw std::invalid_argument("OrderBy - order by non-comparable type");
    } else {
        // Swapping the operands keeps the comparison strict. Negating the ascending test would
        // make equal keys compare as less than each other, which std::sort does not allow.
        std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return key(b) < key(a); });
    }
    return out;
}

template <class T> std::vector<T> Repeat(const T& element, size_t count) {
    return std::vector<T>(count, element);
}

template <class R> auto ToList(const R& source) {
    return Detail::Copy(source);
}
template <class R> auto ToArray(const R& source) {
    return Detail::Copy(source);
}

/// The elements of `first` not found in `second`, in order, duplicates kept.
template <class R1, class R2> auto Except(const R1& first, const R2& second) {
    Detail::RequireList<R2>();
    // Each element is searched for linearly in `second`, so the cost is the product of the two
    // sizes. For example 1, 1, 2, 3 without 2 gives 1, 1, 3.
    return Where(first, [&](const auto& e) { return !Contains(second, e); });
}
/// The elements of `first` also found in `second`, in order.
template <class R1, class R2> auto Intersect(const R1& first, const R2& second) {
    // Duplicates in `first` stay: 1, 1, 2 with 1 gives 1, 1.
    return Where(first, [&](const auto& e) { return Contains(second, e); });
}
/// All of `first` (duplicates kept), then the elements of `second` not yet in the result.
template <class R1, class R2> auto Union(const R1& first, const R2& second) {
    Detail::RequireList<R2>();
    auto out = Detail::Copy(first);
    // The search covers the growing result, so repeats within `second` are dropped too: 1, 1 with
    // 1, 2, 2 gives 1, 1, 2.
    for (const auto& e : second)
        if (!Contains(out, e)) out.push_back(e);
    return out;
}

} // namespace LinqTools::Enumerable

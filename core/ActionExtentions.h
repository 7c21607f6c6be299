#pragma once

#include <functional>
#include <utility>

namespace ActionExtentions {

/// Calls the callback when it is set; does nothing otherwise.
template <class... A, class... P> void SafeInvoke(const std::function<void(A...)>& action, P&&... args) {
    static_assert(sizeof...(A) <= 3, "callbacks take at most three arguments");
    if (action) action(std::forward<P>(args)...);
}

} // namespace ActionExtentions

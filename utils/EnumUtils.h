/*
 * Converts text to enumeration values and lists an enumeration's members. The templates fetch the
 * member table for T and leave the search to the untemplated Find, which works on plain numbers;
 * the result is cast back to T. Parse reports failure by exception, and ParseSafe wraps it.
 */
#pragma once

#include "core/Args.h"
#include "core/Enum.h"

#include "engine/TypeName.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quarnix::Utils {

/// Enumerations read from text: a member name (any case) or a defined number.
class EnumUtils {
public:
    template <class T> static T Parse(std::optional<std::string_view> value) {
        if (!value) throw std::invalid_argument("Value should not be null");
        // Decided at compile time, so a T that is not an enumeration still compiles and fails only
        // when called. The other branch would not be valid for such a T.
        if constexpr (!std::is_enum_v<T>) {
            throw std::invalid_argument(
                Core::CompositeFormat("Provided type '{0}' must be an Enum", {Engine::FullTypeName<T>()}));
        } else {
            const Core::EnumType& type = Core::EnumTypeFor<T>();
            if (auto found = Find(type, *value)) return static_cast<T>(*found);
            throw std::invalid_argument(Core::CompositeFormat(
                "Value '{0}' is not defined for Enum type '{1}'", {std::string(*value), type.FullName}));
        }
    }

    /// As Parse, but none instead of an error.
    template <class T> static std::optional<T> ParseSafe(std::optional<std::string_view> value) {
        try {
            // Absent text, an unknown value and a T that is not an enumeration all end as none;
            // other exception types pass through.
            return Parse<T>(value);
        } catch (const std::invalid_argument&) {
            return std::nullopt;
        }
    }

    /// Every member in declaration order.
    template <class T> static std::vector<T> GetValues() {
        std::vector<T> out;
        for (const auto& member : Core::EnumTypeFor<T>().Members)
            out.push_back(static_cast<T>(member.first));
        return out;
    }

private:
    static std::optional<long long> Find(const Core::EnumType& type, std::string_view value);
};

} // namespace Quarnix::Utils

/*
 * Reads single fields out of a decoded map with type and size checks, so that parsers can treat a
 * bad field like a missing one. The typed readers go through FindField and then test the JSON type
 * before they convert, which keeps the library's throwing conversions from being reached with the
 * wrong type. Results are copies, except for the pointer FindField returns.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::Wire {

/// Strict readers of one field of a decoded map: none when the field is missing, has another type
/// or lies outside the limits. They never throw.
inline const nlohmann::json* FindField(const nlohmann::json& map, const char* key) {
    // The pointer refers into the map and holds only while the map lives and is not changed. A
    // field that is present with a null value gives a pointer, not nullptr, so callers can tell it
    // from a missing one.
    if (!map.is_object()) return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

inline std::optional<std::int64_t> IntField(const nlohmann::json& map, const char* key,
                                            std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                                            std::int64_t max = std::numeric_limits<std::int64_t>::max()) {
    const nlohmann::json* v = FindField(map, key);
    if (!v) return std::nullopt;
    std::int64_t value = 0;
    // Unsigned has to be tested first, because is_number_integer is also true for unsigned values.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        // A larger value would turn negative in the cast: 2^63 would become the smallest int64 and
        // could pass the default limits.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        value = static_cast<std::int64_t>(u);
    } else if (v->is_number_integer()) {
        value = v->get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

inline std::optional<double> NumberField(const nlohmann::json& map, const char* key) {
    const nlohmann::json* v = FindField(map, key);
    // Integers are accepted and converted, so 3 reads as 3.0; a boolean is not a number here.
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

inline std::optional<bool> BoolField(const nlohmann::json& map, const char* key) {
    const nlohmann::json* v = FindField(map, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

inline std::optional<std::string>
StringField(const nlohmann::json& map, const char* key,
            std::size_t maxLength = std::numeric_limits<std::size_t>::max()) {
    const nlohmann::json* v = FindField(map, key);
    if (!v || !v->is_string()) return std::nullopt;
    // The reference lets the length be checked before the text is copied. The length counts bytes,
    // not characters.
    const auto& text = v->get_ref<const std::string&>();
    if (text.size() > maxLength) return std::nullopt;
    return text;
}

/// A list of texts: none when any element is not a text, is longer than `maxLength`, or there are
/// more than `maxCount`.
inline std::optional<std::vector<std::string>> StringListField(const nlohmann::json& map, const char* key,
                                                               std::size_t maxCount, std::size_t maxLength) {
    const nlohmann::json* v = FindField(map, key);
    // The count is checked before anything is copied. An empty array gives an empty list, which
    // differs from none, and repeated texts are kept.
    if (!v || !v->is_array() || v->size() > maxCount) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : *v) {
        if (!item.is_string() || item.get_ref<const std::string&>().size() > maxLength) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace Zolt::Wire

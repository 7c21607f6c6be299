/*
 * Looks text up in an enumeration's member table, first as a name in any case, then as a number.
 */
#include "utils/EnumUtils.h"

namespace Quarnix::Utils {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<long long> EnumUtils::Find(const Core::EnumType& type, std::string_view value) {
    for (const auto& [number, name] : type.Members)
        if (SameIgnoringCase(name, value)) return number;
    long long number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be digits with an optional minus, so "12x" fails, and the number must
    // belong to a member.
    if (error == std::errc{} && end == value.data() + value.size() && type.NameOf(number)) return number;
    return std::nullopt;
}

} // namespace Quarnix::Utils

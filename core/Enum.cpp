/*
 * Turns the text of an enum declaration into a member table and answers lookups between names and
 * numbers on it. Parse fills the table, and the lookups scan it in declaration order, so the first
 * match wins when a value or name repeats. ParseMember builds on both exact lookups to accept
 * looser text.
 */
#include "core/Enum.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace Quarnix::Core {

// The pointer refers into Members, so it holds only while that list is unchanged.
const std::string* EnumType::NameOf(long long value) const {
    for (auto& [v, n] : Members)
        if (v == value) return &n;
    return nullptr;
}

std::optional<long long> EnumType::ValueOf(std::string_view name) const {
    for (auto& [v, n] : Members)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<long long> EnumType::ParseMember(std::string_view text) const {
    // The exact spelling goes first, so members that differ only in letter case can still be told
    // apart.
    if (auto v = ValueOf(text)) return v;
    auto sameIgnoringCase = [text](const std::string& name) {
        if (name.size() != text.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i])) !=
                std::tolower(static_cast<unsigned char>(text[i])))
                return false;
        return true;
    };
    for (auto& [v, n] : Members)
        if (sameIgnoringCase(n)) return v;
    long long number = 0;
    // The whole text must be a number, and that number must belong to a member: with All = 0 and
    // Core = 3, "3" gives 3, while "3x" and "42" give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty() && NameOf(number))
        return number;
    return std::nullopt;
}

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}
} // namespace

EnumType EnumType::Parse(std::string fullName, std::string_view declaration) {
    EnumType type{std::move(fullName), {}};
    // The value of the next member without a number: "All = 0, Leaks = 2, Core" gives 0, 2 and 3.
    long long next = 0;
    while (!declaration.empty()) {
        size_t comma = declaration.find(',');
        std::string_view item = Trim(declaration.substr(0, comma));
        declaration = comma == std::string_view::npos ? std::string_view() : declaration.substr(comma + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string name(Trim(item.substr(0, eq)));
        if (eq != std::string_view::npos) {
            std::string number(Trim(item.substr(eq + 1)));
            next = std::strtoll(number.c_str(), nullptr, 0);
        }
        type.Members.emplace_back(next, std::move(name));
        ++next;
    }
    return type;
}

std::string EnumValue::Name() const {
    if (!_type) return "";
    if (const std::string* n = _type->NameOf(_value)) return *n;
    return std::to_string(_value);
}

} // namespace Quarnix::Core

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quarnix::Core {

/// What the program knows of an enumeration: its full name and its members in declaration order.
struct EnumType {
    std::string FullName;
    std::vector<std::pair<long long, std::string>> Members;

    const std::string* NameOf(long long value) const;
    std::optional<long long> ValueOf(std::string_view name) const;
    /// How stored records name a member: its name, the name in any letter case, or the member's
    /// number written as text. None when the text names no member.
    std::optional<long long> ParseMember(std::string_view text) const;
    /// Reads a declaration list such as "All = 0, Exceptions = 1, Core".
    static EnumType Parse(std::string fullName, std::string_view declaration);
};

/// A value of any reflected enumeration, as the log and the serializers see it.
class EnumValue {
public:
    EnumValue() = default;
    EnumValue(const EnumType* type, long long value) : _type(type), _value(value) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    EnumValue(E e) : _type(&EnumTypeOf(static_cast<E*>(nullptr))), _value(static_cast<long long>(e)) {}

    bool IsNull() const { return _type == nullptr; }
    const EnumType* Type() const { return _type; }
    long long Value() const { return _value; }
    /// The member's name, or the number when no member has this value.
    std::string Name() const;
    bool operator==(const EnumValue& o) const { return _type == o._type && _value == o._value; }

private:
    const EnumType* _type = nullptr;
    long long _value = 0;
};

template <class E> const EnumType& EnumTypeFor() {
    return EnumTypeOf(static_cast<E*>(nullptr));
}

template <class E> std::string EnumName(E e) {
    return EnumValue(e).Name();
}

template <class E> std::optional<E> EnumParse(std::string_view name) {
    auto v = EnumTypeFor<E>().ValueOf(name);
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
}

} // namespace Quarnix::Core

/// Declares an enumeration whose member names the program can read at run time.
/// QX_ENUM(Channel, "Quarnix.Core.Channel", int, All = 0, Exceptions = 1)
#define QX_ENUM(Name, FullName, Underlying, ...)                                                             \
    enum class Name : Underlying { __VA_ARGS__ };                                                            \
    inline const ::Quarnix::Core::EnumType& EnumTypeOf(Name*) {                                              \
        static const ::Quarnix::Core::EnumType type =                                                        \
            ::Quarnix::Core::EnumType::Parse(FullName, #__VA_ARGS__);                                        \
        return type;                                                                                         \
    }

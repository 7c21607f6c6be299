#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

namespace Quarnix::Core {
class Observable;
class DomainObject;
} // namespace Quarnix::Core

namespace Quarnix::Data::Serialization {

/// The marks a member may carry for the binary and XML forms.
struct FieldMarks {
    /// The member's key in the binary form ("3"); -1 when it has none of its own.
    int SerializableIndex = -1;
    /// Written as an XML element (the default of the XML form) or as an attribute of its record.
    bool XmlElement = false;
    bool XmlAttribute = false;
    /// Left out of the XML and the binary forms.
    bool XmlIgnore = false;

    constexpr FieldMarks operator|(FieldMarks o) const {
        FieldMarks m = *this;
        if (o.SerializableIndex >= 0) m.SerializableIndex = o.SerializableIndex;
        m.XmlElement = m.XmlElement || o.XmlElement;
        m.XmlAttribute = m.XmlAttribute || o.XmlAttribute;
        m.XmlIgnore = m.XmlIgnore || o.XmlIgnore;
        return m;
    }
};

/// Marks: `QX_MARKED(Score, SerializableField(3) | XmlElement())`.
constexpr FieldMarks SerializableField(int index = 0) {
    FieldMarks m;
    m.SerializableIndex = index;
    return m;
}
constexpr FieldMarks XmlElement() {
    FieldMarks m;
    m.XmlElement = true;
    return m;
}
constexpr FieldMarks XmlAttribute() {
    FieldMarks m;
    m.XmlAttribute = true;
    return m;
}
constexpr FieldMarks XmlIgnore() {
    FieldMarks m;
    m.XmlIgnore = true;
    return m;
}

/// One serialised member of a record: its name in the stored form, the member itself and its marks.
template <class Class, class Member> struct Field {
    const char* Name;
    Member Class::*Pointer;
    FieldMarks Marks{};
};

template <class Class, class Member>
constexpr Field<Class, Member> MakeField(const char* name, Member Class::*pointer, FieldMarks marks = {}) {
    return {name, pointer, marks};
}

/// A record declares its serialised members once, with QX_FIELDS; writing and reading both walk
/// that one list. The members of `Quarnix::Core::DomainObject` (`Id`) and `Observable`
/// (`IsChanged`) are added after the record's own, so a record lists only what it declares.
template <class T, class = void> struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::enable_if_t<std::is_same_v<typename T::QxSelf, T>>> : std::true_type {};
template <class T> inline constexpr bool IsRecordV = IsRecord<T>::value;

/// Calls `f(name, memberPointer)` for every serialised member of T: its own, then its parent
/// record's (QX_FIELDS_OF), then `Id` and `IsChanged` where T has them.
template <class T, class F> void ForEachField(F&& f);
/// The same with the member's marks: `f(name, memberPointer, marks)`.
template <class T, class F> void ForEachMarkedField(F&& f);

namespace Detail {
template <class T, class F> void ForEachOwnField(F& f) {
    std::apply([&](auto... field) { (f(field.Name, field.Pointer, field.Marks), ...); }, T::QxFields());
}
} // namespace Detail

} // namespace Quarnix::Data::Serialization

#include "core/Observable.h"

namespace Quarnix::Data::Serialization {

template <class T, class F> void ForEachMarkedField(F&& f) {
    Detail::ForEachOwnField<T>(f);
    using Parent = typename T::QxParent;
    if constexpr (!std::is_void_v<Parent>) {
        ForEachMarkedField<Parent>(f);
    } else {
        if constexpr (std::is_base_of_v<Core::DomainObject, T>)
            f("Id", static_cast<std::string T::*>(&T::Id), FieldMarks{});
        if constexpr (std::is_base_of_v<Core::Observable, T>)
            f("IsChanged", static_cast<bool T::*>(&T::IsChanged), FieldMarks{});
    }
}

template <class T, class F> void ForEachField(F&& f) {
    ForEachMarkedField<T>([&](const char* name, auto pointer, const FieldMarks&) { f(name, pointer); });
}

} // namespace Quarnix::Data::Serialization

#define QX_DATA_EXPAND(x) x
#define QX_DATA_FIELD(m) ::Quarnix::Data::Serialization::MakeField(#m, &QxSelf::m)
#define QX_DATA_GET_MACRO(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18,   \
                          _19, _20, _21, _22, _23, _24, NAME, ...)                                           \
    NAME
#define QX_DATA_F1(m) QX_DATA_FIELD(m)
#define QX_DATA_F2(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F1(__VA_ARGS__))
#define QX_DATA_F3(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F2(__VA_ARGS__))
#define QX_DATA_F4(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F3(__VA_ARGS__))
#define QX_DATA_F5(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F4(__VA_ARGS__))
#define QX_DATA_F6(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F5(__VA_ARGS__))
#define QX_DATA_F7(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F6(__VA_ARGS__))
#define QX_DATA_F8(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F7(__VA_ARGS__))
#define QX_DATA_F9(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F8(__VA_ARGS__))
#define QX_DATA_F10(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F9(__VA_ARGS__))
#define QX_DATA_F11(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F10(__VA_ARGS__))
#define QX_DATA_F12(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F11(__VA_ARGS__))
#define QX_DATA_F13(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F12(__VA_ARGS__))
#define QX_DATA_F14(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F13(__VA_ARGS__))
#define QX_DATA_F15(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F14(__VA_ARGS__))
#define QX_DATA_F16(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F15(__VA_ARGS__))
#define QX_DATA_F17(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F16(__VA_ARGS__))
#define QX_DATA_F18(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F17(__VA_ARGS__))
#define QX_DATA_F19(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F18(__VA_ARGS__))
#define QX_DATA_F20(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F19(__VA_ARGS__))
#define QX_DATA_F21(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F20(__VA_ARGS__))
#define QX_DATA_F22(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F21(__VA_ARGS__))
#define QX_DATA_F23(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F22(__VA_ARGS__))
#define QX_DATA_F24(m, ...) QX_DATA_FIELD(m), QX_DATA_EXPAND(QX_DATA_F23(__VA_ARGS__))
#define QX_DATA_FIELDS(...)                                                                                  \
    QX_DATA_EXPAND(QX_DATA_GET_MACRO(                                                                        \
        __VA_ARGS__, QX_DATA_F24, QX_DATA_F23, QX_DATA_F22, QX_DATA_F21, QX_DATA_F20, QX_DATA_F19,           \
        QX_DATA_F18, QX_DATA_F17, QX_DATA_F16, QX_DATA_F15, QX_DATA_F14, QX_DATA_F13, QX_DATA_F12,           \
        QX_DATA_F11, QX_DATA_F10, QX_DATA_F9, QX_DATA_F8, QX_DATA_F7, QX_DATA_F6, QX_DATA_F5, QX_DATA_F4,    \
        QX_DATA_F3, QX_DATA_F2, QX_DATA_F1)(__VA_ARGS__))

/// Declares the serialised members of a record, in the order they are written:
/// QX_FIELDS(GameSettings, MusicEnabled, SoundEffectsEnabled)
#define QX_FIELDS(Class, ...)                                                                                \
    using QxSelf = Class;                                                                                    \
    using QxParent = void;                                                                                   \
    static constexpr auto QxFields() {                                                                       \
        return std::make_tuple(QX_DATA_FIELDS(__VA_ARGS__));                                                 \
    }

/// The same for a record that derives from another record: the parent's members follow.
#define QX_FIELDS_OF(Class, Parent, ...)                                                                     \
    using QxSelf = Class;                                                                                    \
    using QxParent = Parent;                                                                                 \
    static constexpr auto QxFields() {                                                                       \
        return std::make_tuple(QX_DATA_FIELDS(__VA_ARGS__));                                                 \
    }

/// A record whose stored names differ from its members (members that only its own operations
/// change): QX_RECORD(AppModel, QX_FIELD_AS("IsUserLogOut", _isUserLogOut), ...)
#define QX_RECORD(Class, ...)                                                                                \
    using QxSelf = Class;                                                                                    \
    using QxParent = void;                                                                                   \
    static constexpr auto QxFields() {                                                                       \
        return std::make_tuple(__VA_ARGS__);                                                                 \
    }
#define QX_FIELD_AS(name, m) ::Quarnix::Data::Serialization::MakeField(name, &QxSelf::m)
#define QX_FIELD(m) QX_DATA_FIELD(m)
/// A member with marks for the binary and XML forms: QX_MARKED(Score, SerializableField(3) | XmlElement())
#define QX_MARKED(m, marks)                                                                                  \
    ::Quarnix::Data::Serialization::MakeField(#m, &QxSelf::m, [] {                                           \
        using namespace ::Quarnix::Data::Serialization;                                                      \
        return marks;                                                                                        \
    }())

/// A record with no members of its own.
#define QX_NO_FIELDS(Class)                                                                                  \
    using QxSelf = Class;                                                                                    \
    using QxParent = void;                                                                                   \
    static constexpr auto QxFields() {                                                                       \
        return std::tuple<>();                                                                               \
    }

/*
 * Turns C++ values into XML text and back with pugixml. XmlSerializer sets up the document and its
 * root, then hands the root to the XmlCodec chosen at compile time for the value's type; records,
 * lists, dictionaries and pointers recurse into the codecs of their parts. Reading also passes
 * down a path that grows with the nesting, so that an error can name its place. Objects of derived
 * classes behind a shared_ptr go through the shared TypeRegistry, so their class has to be
 * registered before such a pointer is written or read.
 */
#pragma once

#include "core/Enum.h"
#include "data/DataException.h"
#include "data/Dictionary.h"
#include "data/Reflection.h"
#include "data/TypeRegistry.h"
#include "engine/Math.h"
#include "engine/TypeName.h"

#include <pugixml.hpp>

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Quarnix::Data::Serialization {

/// The XML form of a record: the root element is named after the class; every member is a child
/// element of its name; plain values are the element's text; list items are <Item> elements;
/// dictionary entries are <Item Key="..."> elements; a missing pointer carries xsi:nil="true";
/// an object of a derived class carries xsi:type with its full class name.
template <class T, class = void> struct XmlCodec;

namespace XmlDetail {
// pugixml does not resolve namespaces, so "xsi:" is simply part of the attribute's name. These
// names are part of the stored form: changing one makes existing documents unreadable or read
// differently.
inline constexpr const char* NilAttribute = "xsi:nil";
inline constexpr const char* TypeAttribute = "xsi:type";
inline constexpr const char* ItemElement = "Item";
inline constexpr const char* KeyAttribute = "Key";

// Callers rely on this not returning: the pointer codec, for example, uses a registry entry right
// after the check that calls Fail for a null one.
[[noreturn]] void Fail(const std::string& path, const std::string& message);
std::string Text(const pugi::xml_node& node);
void SetText(pugi::xml_node& node, const std::string& text);
std::string FloatText(float value);
std::string DoubleText(double value);
double ParseFloat(const std::string& text, const std::string& path);
// The bounds let one parser serve the signed integer types: for a 16-bit member the caller passes
// -32768 and 32767.
long long ParseInteger(const std::string& text, const std::string& path, long long min, long long max);
unsigned long long ParseUnsigned(const std::string& text, const std::string& path, unsigned long long max);
bool ParseBool(const std::string& text, const std::string& path);
long long ParseEnum(const Core::EnumType& type, const std::string& text, const std::string& path);
std::string EnumText(const Core::EnumType& type, long long value);
bool IsNil(const pugi::xml_node& node);
std::string Member(const std::string& path, const std::string& name);
std::string Index(const std::string& path, size_t index);

// Declared ahead of the codecs because the record codec calls it, and defined after them because
// its body uses XmlCodec<T>.
template <class T> void Register();
// These conditions follow from what a registry entry does when reading: it makes a T with no
// arguments and returns it as a pointer to BinarySerializableObject.
template <class T>
constexpr bool IsAutoRegistered =
    std::is_base_of_v<Core::BinarySerializableObject, T>&& std::is_default_constructible_v<T> &&
    !std::is_abstract_v<T>;
} // namespace XmlDetail

template <> struct XmlCodec<bool> {
    static void Write(bool v, pugi::xml_node& n) { XmlDetail::SetText(n, v ? "true" : "false"); }
    static void Read(const pugi::xml_node& n, bool& v, const std::string& path) {
        v = XmlDetail::ParseBool(XmlDetail::Text(n), path);
    }
};

template <class T> struct XmlCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Character types are written as numbers too, since std::to_string promotes them: a char 'A'
    // becomes "65".
    static void Write(T v, pugi::xml_node& n) { XmlDetail::SetText(n, std::to_string(v)); }
    static void Read(const pugi::xml_node& n, T& v, const std::string& path) {
        // Unsigned types need a parser of their own because the largest 64-bit unsigned value does
        // not fit a long long.
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(XmlDetail::ParseInteger(
                XmlDetail::Text(n), path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            v = static_cast<T>(
                XmlDetail::ParseUnsigned(XmlDetail::Text(n), path, std::numeric_limits<T>::max()));
    }
};

template <class T> struct XmlCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Write(T v, pugi::xml_node& n) {
        // Widened to double, 0.1f is about 0.100000001490116, so a float is given to a formatter
        // of its own.
        XmlDetail::SetText(n, std::is_same_v<T, float> ? XmlDetail::FloatText(static_cast<float>(v))
                                                       : XmlDetail::DoubleText(static_cast<double>(v)));
    }
    static void Read(const pugi::xml_node& n, T& v, const std::string& path) {
        // Both widths are parsed as double; for a float the cast then rounds the result.
        v = static_cast<T>(XmlDetail::ParseFloat(XmlDetail::Text(n), path));
    }
};

template <> struct XmlCodec<std::string> {
    static void Write(const std::string& v, pugi::xml_node& n) { XmlDetail::SetText(n, v); }
    // Whatever text the element holds is accepted, so there is no failure to report and the path
    // stays unnamed.
    static void Read(const pugi::xml_node& n, std::string& v, const std::string&) { v = XmlDetail::Text(n); }
};

// Enumerations are stored by way of their EnumType description, with long long as the common
// carrier between the concrete enum and the text helpers.
template <class T> struct XmlCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Write(T v, pugi::xml_node& n) {
        XmlDetail::SetText(n, XmlDetail::EnumText(Core::EnumTypeFor<T>(), static_cast<long long>(v)));
    }
    static void Read(const pugi::xml_node& n, T& v, const std::string& path) {
        v = static_cast<T>(XmlDetail::ParseEnum(Core::EnumTypeFor<T>(), XmlDetail::Text(n), path));
    }
};

template <class E> struct XmlCodec<std::vector<E>> {
    static void Write(const std::vector<E>& v, pugi::xml_node& n) {
        for (const E& e : v) {
            pugi::xml_node item = n.append_child(XmlDetail::ItemElement);
            XmlCodec<E>::Write(e, item);
        }
    }
    // Children with other names are skipped, and an element without items gives an empty vector.
    // The result is moved into v at the end, so a failing item leaves the old contents in place.
    static void Read(const pugi::xml_node& n, std::vector<E>& v, const std::string& path) {
        std::vector<E> items;
        size_t i = 0;
        for (pugi::xml_node item : n.children(XmlDetail::ItemElement)) {
            // The element is created first and then filled in place, which requires E to be
            // default constructible.
            items.emplace_back();
            XmlCodec<E>::Read(item, items.back(), XmlDetail::Index(path, i++));
        }
        v = std::move(items);
    }
};

template <class K, class V> struct XmlCodec<Dictionary<K, V>> {
    static_assert(std::is_same_v<K, std::string> || std::is_enum_v<K>,
                  "dictionary keys are texts or enumerations");
    static void Write(const Dictionary<K, V>& d, pugi::xml_node& n) {
        for (const auto& [key, value] : d) {
            pugi::xml_node item = n.append_child(XmlDetail::ItemElement);
            // pugixml copies the assigned text, so the temporary string from EnumText may end with
            // the statement.
            if constexpr (std::is_enum_v<K>)
                item.append_attribute(XmlDetail::KeyAttribute) =
                    XmlDetail::EnumText(Core::EnumTypeFor<K>(), static_cast<long long>(key)).c_str();
            else
                item.append_attribute(XmlDetail::KeyAttribute) = key.c_str();
            XmlCodec<V>::Write(value, item);
        }
    }
    static void Read(const pugi::xml_node& n, Dictionary<K, V>& d, const std::string& path) {
        Dictionary<K, V> items;
        for (pugi::xml_node item : n.children(XmlDetail::ItemElement)) {
            pugi::xml_attribute keyAttribute = item.attribute(XmlDetail::KeyAttribute);
            // The error carries the dictionary's own path, because without a key there is nothing
            // to name the item by.
            if (!keyAttribute) XmlDetail::Fail(path, "a dictionary item has no Key");
            std::string keyText = keyAttribute.value();
            // Errors inside an entry are located by its key text, not by its position as in a
            // vector.
            std::string where = XmlDetail::Member(path, keyText);
            K key{};
            if constexpr (std::is_enum_v<K>)
                key = static_cast<K>(XmlDetail::ParseEnum(Core::EnumTypeFor<K>(), keyText, where));
            else
                key = keyText;
            XmlCodec<V>::Read(item, items[key], where);
        }
        // Reached when the whole dictionary has been read; a bad key or value throws earlier and
        // leaves d as it was.
        d = std::move(items);
    }
};

template <> struct XmlCodec<Engine::Vector3> {
    static void Write(const Engine::Vector3& v, pugi::xml_node& n);
    static void Read(const pugi::xml_node& n, Engine::Vector3& v, const std::string& path);
};

template <> struct XmlCodec<Engine::Color> {
    static void Write(const Engine::Color& c, pugi::xml_node& n);
    static void Read(const pugi::xml_node& n, Engine::Color& c, const std::string& path);
};

// IsRecordV requires T::QxSelf to be T itself. A class that derives from a record without
// declaring its own field list therefore does not match here, instead of being stored silently
// with its parent's members.
template <class T> struct XmlCodec<T, std::enable_if_t<IsRecordV<T>>> {
    /// Members marked XmlIgnore() are left out; those marked XmlAttribute() are attributes.
    static void Write(const T& v, pugi::xml_node& n) {
        // Meeting a class once is enough to make it known to the registry, so that it can later be
        // found behind a pointer to a base.
        if constexpr (XmlDetail::IsAutoRegistered<T>) XmlDetail::Register<T>();
        ForEachMarkedField<T>([&](const char* name, auto pointer, const FieldMarks& marks) {
            if (marks.XmlIgnore) return;
            using M = std::remove_cvref_t<decltype(v.*pointer)>;
            if (marks.XmlAttribute) {
                // The member's codec can write only to an element, so it fills a throwaway one
                // whose text becomes the attribute: true is written as the text "true" and ends up
                // as name="true". This suits members whose codec produces plain text.
                pugi::xml_document scratch;
                pugi::xml_node value = scratch.append_child("value");
                XmlCodec<M>::Write(v.*pointer, value);
                n.append_attribute(name) = XmlDetail::Text(value).c_str();
                return;
            }
            pugi::xml_node child = n.append_child(name);
            XmlCodec<M>::Write(v.*pointer, child);
        });
    }
    // Members are looked up by name, so their order in the document does not matter, and one that
    // is absent keeps the value v already has. Members are filled in place: if a later one fails,
    // the earlier ones have already changed.
    static void Read(const pugi::xml_node& n, T& v, const std::string& path) {
        if constexpr (XmlDetail::IsAutoRegistered<T>) XmlDetail::Register<T>();
        ForEachMarkedField<T>([&](const char* name, auto pointer, const FieldMarks& marks) {
            if (marks.XmlIgnore) return;
            using M = std::remove_cvref_t<decltype(v.*pointer)>;
            if (marks.XmlAttribute) {
                pugi::xml_attribute attribute = n.attribute(name);
                if (!attribute) return;
                // The reverse of the detour in Write: the attribute's text is put into a throwaway
                // element that the member's codec can read.
                pugi::xml_document scratch;
                pugi::xml_node value = scratch.append_child("value");
                XmlDetail::SetText(value, attribute.value());
                // The "@" distinguishes an attribute from a child element in the error path.
                XmlCodec<M>::Read(value, v.*pointer, XmlDetail::Member(path, std::string("@") + name));
                return;
            }
            pugi::xml_node child = n.child(name);
            if (!child) return;
            XmlCodec<M>::Read(child, v.*pointer, XmlDetail::Member(path, name));
        });
    }
};

template <class T> struct XmlCodec<std::shared_ptr<T>> {
    static void Write(const std::shared_ptr<T>& p, pugi::xml_node& n) {
        if (!p) {
            n.append_attribute(XmlDetail::NilAttribute) = "true";
            return;
        }
        if constexpr (std::is_polymorphic_v<T>) {
            // For a polymorphic T, typeid(*p) gives the class of the object itself, not the
            // pointer's declared class. When the two are the same, no type attribute is written
            // and the registry is not needed.
            const std::type_info& actual = typeid(*p);
            if (actual != typeid(T)) {
                const auto* entry = TypeRegistry<pugi::xml_node>::Find(std::type_index(actual));
                // Writing carries no path, so the error can only name the root.
                if (!entry)
                    XmlDetail::Fail("/", "the class " + Engine::FullTypeName(actual) +
                                             " is not registered for serialization");
                n.append_attribute(XmlDetail::TypeAttribute) = entry->FullName.c_str();
                // The registered writer casts this untyped address straight back to its own class.
                // dynamic_cast to void* yields the start of the whole object, which can differ
                // from p.get() when T is not its first base.
                entry->Write(dynamic_cast<const void*>(p.get()), n);
                return;
            }
        }
        XmlCodec<T>::Write(*p, n);
    }
    static void Read(const pugi::xml_node& n, std::shared_ptr<T>& p, const std::string& path) {
        if (XmlDetail::IsNil(n)) {
            p.reset();
            return;
        }
        // The registry returns objects as BinarySerializableObject pointers, so the type attribute
        // is consulted just for classes T that derive from it.
        if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Core::BinarySerializableObject, T>) {
            if (pugi::xml_attribute type = n.attribute(XmlDetail::TypeAttribute)) {
                std::string name = type.value();
                // A document that names T itself is read directly below, so T need not be
                // registered for that.
                if (name != Engine::FullTypeName<T>()) {
                    const auto* entry = TypeRegistry<pugi::xml_node>::Find(name);
                    if (!entry) XmlDetail::Fail(path, "unknown type '" + name + "'");
                    // The name comes from the document and may belong to a registered class
                    // unrelated to T; the cast then gives null, which is reported as an error.
                    auto object = std::dynamic_pointer_cast<T>(entry->Read(n, path));
                    if (!object)
                        XmlDetail::Fail(path,
                                        "the type '" + name + "' is not a " + Engine::FullTypeName<T>());
                    p = std::move(object);
                    return;
                }
            }
        }
        // The choice is made at compile time because make_shared<T> would not compile for an
        // abstract T.
        if constexpr (std::is_abstract_v<T>) {
            XmlDetail::Fail(path,
                            "an object of the abstract type " + Engine::FullTypeName<T>() + " needs a type");
        } else {
            // A new object is filled and then swapped in, so a failed read keeps the old pointer,
            // and other owners of the old object see no change.
            auto object = std::make_shared<T>();
            XmlCodec<T>::Read(n, *object, path);
            p = std::move(object);
        }
    }
};

// The function-local static is separate for each T and initialised once, even with several
// threads, so repeated calls from the record codec cost little. Initialisation just stores the two
// lambdas without running them, so a record that contains pointers to its own class does not
// re-enter it.
template <class T> void XmlDetail::Register() {
    static const bool registered = [] {
        TypeRegistry<pugi::xml_node>::Entry entry;
        // This same name is written as xsi:type and later looked up when reading, so both
        // directions depend on FullTypeName giving the same text.
        entry.FullName = Engine::FullTypeName<T>();
        entry.Write = [](const void* object, pugi::xml_node& node) {
            XmlCodec<T>::Write(*static_cast<const T*>(object), node);
        };
        entry.Read = [](const pugi::xml_node& node,
                        const std::string& path) -> std::shared_ptr<Core::BinarySerializableObject> {
            auto object = std::make_shared<T>();
            XmlCodec<T>::Read(node, *object, path);
            return object;
        };
        TypeRegistry<pugi::xml_node>::Add(std::type_index(typeid(T)), std::move(entry));
        return true;
    }();
    (void)registered;
}

/// XML documents of records.
class XmlSerializer {
public:
    // The static type T picks the codec and the root name. An object of a derived record passed as
    // a T is therefore written with T's members alone and without xsi:type.
    template <class T> static std::string Serialize(const T& value) {
        pugi::xml_document doc;
        pugi::xml_node root = NewRoot(doc, RootNameOf<T>());
        XmlCodec<T>::Write(value, root);
        return Dump(doc);
    }
    /// The record stored in `xml`; empty when the root element carries xsi:nil="true".
    template <class T> static std::unique_ptr<T> Deserialize(const std::string& xml) {
        // The nodes are handles into this document, so it has to outlive root and all the reading
        // below.
        pugi::xml_document doc;
        const std::string rootName = RootNameOf<T>();
        pugi::xml_node root = Parse(doc, xml, rootName);
        if (XmlDetail::IsNil(root)) return nullptr;
        auto value = std::make_unique<T>();
        // Error paths start from the root element's name, and the codecs extend them on the way
        // down.
        XmlCodec<T>::Read(root, *value, "/" + rootName);
        return value;
    }

    /// The root element's name: the class name without template arguments ("Profile<...>" gives "Profile").
    static std::string RootName(const std::string& className);
    /// The root element's name of a T: its `XmlRootName` when it names one, else RootName of the class.
    template <class T> static std::string RootNameOf() {
        // Tested at compile time: SerializableDictionary declares XmlRootName and gets
        // "Dictionary", while a class without that member falls through to its short type name.
        if constexpr (requires { T::XmlRootName; })
            return T::XmlRootName;
        else
            return RootName(Engine::ShortTypeName<T>());
    }

private:
    // The caller owns the document and passes it in, since the returned node is valid only as long
    // as the document exists.
    static pugi::xml_node NewRoot(pugi::xml_document& doc, const std::string& name);
    static std::string Dump(const pugi::xml_document& doc);
    static pugi::xml_node Parse(pugi::xml_document& doc, const std::string& xml, const std::string& rootName);
};

} // namespace Quarnix::Data::Serialization

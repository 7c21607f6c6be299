/*
 * Converts records to compact JSON text and back through codecs picked at compile time by each
 * member's type. Writing builds a JSON tree from the codecs and dumps it; reading parses the text
 * and walks the tree, passing down a path such as "$.Settings.MusicEnabled" for error messages.
 * The record codec also enters its class in a shared type registry the first time it writes or
 * reads it. The pointer codec depends on that registry for objects of a derived class, so such a
 * class must be registered before a pointer to its base can be saved or loaded.
 */
#pragma once

#include "core/Enum.h"
#include "data/DataException.h"
#include "data/Dictionary.h"
#include "data/Reflection.h"
#include "data/TypeRegistry.h"
#include "engine/Math.h"
#include "engine/TypeName.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Quarnix::Data::Serialization {

/// JSON values keep their keys in the order written.
using Json = nlohmann::ordered_json;

/// The JSON form of a value: records as objects with their members by name (own members as
/// declared, then `Id`, then `IsChanged`), enumerations by member name, lists as arrays,
/// dictionaries as objects, missing pointers as null, and "$type" first in an object that a
/// pointer to a base holds. Reading ignores keys it does not know and keeps the default of
/// members that are missing; a value of the wrong kind raises `SerializationError`.
template <class T, class = void> struct JsonCodec;

namespace JsonDetail {
// Callers carry on without a `return` after this call and after `Fail`, so both must leave by
// raising.
[[noreturn]] void Mismatch(const std::string& path, const char* expected, const Json& got);
[[noreturn]] void Fail(const std::string& path, const std::string& message);
// `single` tells whether the value was a float before it was widened to double; the vector and
// colour codecs pass true.
Json WriteFloat(double value, bool single);
double ReadFloat(const Json& j, const std::string& path);
// Callers narrow the result to their own type without another check, so they rely on `min` and
// `max` being enforced here.
long long ReadInteger(const Json& j, const std::string& path, long long min, long long max);
unsigned long long ReadUnsigned(const Json& j, const std::string& path, unsigned long long max);
long long ParseEnum(const Core::EnumType& type, const Json& j, const std::string& path);
std::string EnumKey(const Core::EnumType& type, long long value);
std::string Member(const std::string& path, const std::string& name);
std::string Index(const std::string& path, size_t index);

// Declared ahead because the record codec calls it, while its body in turn needs the record codec.
template <class T> void Register();

// A registry entry creates the object with no arguments and hands it back as a
// `BinarySerializableObject` pointer, so a class that cannot do both is left out.
template <class T>
constexpr bool IsAutoRegistered =
    std::is_base_of_v<Core::BinarySerializableObject, T>&& std::is_default_constructible_v<T> &&
    !std::is_abstract_v<T>;
} // namespace JsonDetail

template <> struct JsonCodec<bool> {
    static Json Write(bool v) { return v; }
    static void Read(const Json& j, bool& v, const std::string& path) {
        if (!j.is_boolean()) JsonDetail::Mismatch(path, "a boolean", j);
        v = j.get<bool>();
    }
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(T v) { return v; }
    static void Read(const Json& j, T& v, const std::string& path) {
        // Signed and unsigned types go separate ways because the upper half of a 64-bit unsigned
        // range does not fit in `long long`. For an 8-bit signed type the bounds passed are -128
        // and 127.
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(JsonDetail::ReadInteger(j, path, std::numeric_limits<T>::min(),
                                                       std::numeric_limits<T>::max()));
        else
            v = static_cast<T>(JsonDetail::ReadUnsigned(j, path, std::numeric_limits<T>::max()));
    }
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Write(T v) { return JsonDetail::WriteFloat(v, std::is_same_v<T, float>); }
    static void Read(const Json& j, T& v, const std::string& path) {
        v = static_cast<T>(JsonDetail::ReadFloat(j, path));
    }
};

template <> struct JsonCodec<std::string> {
    static Json Write(const std::string& v) { return v; }
    static void Read(const Json& j, std::string& v, const std::string& path) {
        // Null and "" both load as an empty text, so the difference is lost and the next save
        // writes "".
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) JsonDetail::Mismatch(path, "a string", j);
        v = j.get<std::string>();
    }
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json Write(T v) {
        const Core::EnumType& type = Core::EnumTypeFor<T>();
        // A value without a member name, such as a combination of flags, is written as its number
        // so that it is not lost.
        if (const std::string* name = type.NameOf(static_cast<long long>(v))) return *name;
        return static_cast<long long>(v);
    }
    static void Read(const Json& j, T& v, const std::string& path) {
        v = static_cast<T>(JsonDetail::ParseEnum(Core::EnumTypeFor<T>(), j, path));
    }
};

template <class E> struct JsonCodec<std::vector<E>> {
    static Json Write(const std::vector<E>& v) {
        Json out = Json::array();
        for (const E& e : v)
            out.push_back(JsonCodec<E>::Write(e));
        return out;
    }
    static void Read(const Json& j, std::vector<E>& v, const std::string& path) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) JsonDetail::Mismatch(path, "an array", j);
        // The elements are gathered in a separate list, so an error in any of them leaves `v` as
        // it was.
        std::vector<E> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element starts as a default value, so members missing from its JSON get
            // defaults and not what the old list held at that index.
            items.emplace_back();
            JsonCodec<E>::Read(j[i], items.back(), JsonDetail::Index(path, i));
        }
        v = std::move(items);
    }
};

template <class K, class V> struct JsonCodec<Dictionary<K, V>> {
    static_assert(std::is_same_v<K, std::string> || std::is_enum_v<K>,
                  "dictionary keys are texts or enumerations");
    static std::string KeyText(const K& key) {
        if constexpr (std::is_enum_v<K>)
            return JsonDetail::EnumKey(Core::EnumTypeFor<K>(), static_cast<long long>(key));
        else
            return key;
    }
    static Json Write(const Dictionary<K, V>& d) {
        Json out = Json::object();
        for (const auto& [key, value] : d)
            out[KeyText(key)] = JsonCodec<V>::Write(value);
        return out;
    }
    static void Read(const Json& j, Dictionary<K, V>& d, const std::string& path) {
        if (j.is_null()) {
            d.Clear();
            return;
        }
        if (!j.is_object()) JsonDetail::Mismatch(path, "an object", j);
        // Filled apart from `d`, which keeps its old entries if a key or value fails to read. On
        // success the old entries are replaced, not merged.
        Dictionary<K, V> items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string where = JsonDetail::Member(path, it.key());
            K key{};
            if constexpr (std::is_enum_v<K>)
                key = static_cast<K>(JsonDetail::ParseEnum(Core::EnumTypeFor<K>(), Json(it.key()), where));
            else
                key = it.key();
            // If two key texts parse to the same enumeration value, the second is read over the
            // entry made by the first.
            JsonCodec<V>::Read(it.value(), items[key], where);
        }
        d = std::move(items);
    }
};

template <> struct JsonCodec<Engine::Vector3> {
    static Json Write(const Engine::Vector3& v) {
        // A braced list whose elements are all pairs starting with a text becomes a JSON object,
        // not an array.
        return Json{{"x", JsonDetail::WriteFloat(v.x, true)},
                    {"y", JsonDetail::WriteFloat(v.y, true)},
                    {"z", JsonDetail::WriteFloat(v.z, true)}};
    }
    static void Read(const Json& j, Engine::Vector3& v, const std::string& path) {
        if (!j.is_object()) JsonDetail::Mismatch(path, "an object", j);
        // An absent component takes the default of a new `Vector3`, not the value `v` held before.
        // Null is refused here, unlike for texts, lists and dictionaries.
        Engine::Vector3 out;
        if (j.contains("x"))
            out.x = static_cast<float>(JsonDetail::ReadFloat(j["x"], JsonDetail::Member(path, "x")));
        if (j.contains("y"))
            out.y = static_cast<float>(JsonDetail::ReadFloat(j["y"], JsonDetail::Member(path, "y")));
        if (j.contains("z"))
            out.z = static_cast<float>(JsonDetail::ReadFloat(j["z"], JsonDetail::Member(path, "z")));
        v = out;
    }
};

template <> struct JsonCodec<Engine::Color> {
    static Json Write(const Engine::Color& c) {
        return Json{{"r", JsonDetail::WriteFloat(c.r, true)},
                    {"g", JsonDetail::WriteFloat(c.g, true)},
                    {"b", JsonDetail::WriteFloat(c.b, true)},
                    {"a", JsonDetail::WriteFloat(c.a, true)}};
    }
    static void Read(const Json& j, Engine::Color& c, const std::string& path) {
        if (!j.is_object()) JsonDetail::Mismatch(path, "an object", j);
        // Absent parts count as 0, alpha included: {"r":1} reads as (1, 0, 0, 0).
        Engine::Color out{0, 0, 0, 0};
        const char* names[] = {"r", "g", "b", "a"};
        // Must stay in the same order as `names`, since both are indexed by `i`.
        float* parts[] = {&out.r, &out.g, &out.b, &out.a};
        for (int i = 0; i < 4; ++i)
            if (j.contains(names[i]))
                *parts[i] = static_cast<float>(
                    JsonDetail::ReadFloat(j[names[i]], JsonDetail::Member(path, names[i])));
        c = out;
    }
};

/// Records declared with QX_FIELDS.
template <class T> struct JsonCodec<T, std::enable_if_t<IsRecordV<T>>> {
    static Json Write(const T& v) {
        if constexpr (JsonDetail::IsAutoRegistered<T>) JsonDetail::Register<T>();
        Json out = Json::object();
        ForEachField<T>([&](const char* name, auto pointer) {
            using M = std::remove_cvref_t<decltype(v.*pointer)>;
            out[name] = JsonCodec<M>::Write(v.*pointer);
        });
        return out;
    }
    // Members are read straight into `v`, so an error halfway leaves the earlier ones already
    // changed. The list, dictionary and pointer codecs and `Deserialize` avoid this by reading
    // into a new object.
    static void Read(const Json& j, T& v, const std::string& path) {
        if constexpr (JsonDetail::IsAutoRegistered<T>) JsonDetail::Register<T>();
        if (!j.is_object()) JsonDetail::Mismatch(path, "an object", j);
        ForEachField<T>([&](const char* name, auto pointer) {
            auto it = j.find(name);
            // A missing key leaves the member as it is, normally at its constructor's default. A
            // key holding null is still passed to the member's codec: it clears a text but raises
            // for a boolean.
            if (it == j.end()) return;
            using M = std::remove_cvref_t<decltype(v.*pointer)>;
            JsonCodec<M>::Read(*it, v.*pointer, JsonDetail::Member(path, name));
        });
    }
};

/// A member that may be missing, or may hold an object of a class derived from its type.
template <class T> struct JsonCodec<std::shared_ptr<T>> {
    static Json Write(const std::shared_ptr<T>& p) {
        if (!p) return nullptr;
        if constexpr (std::is_polymorphic_v<T>) {
            const std::type_info& actual = typeid(*p);
            // "$type" is written only when the object's class differs from the declared one;
            // otherwise the plain record form is enough to read it back.
            if (actual != typeid(T)) {
                using Registry = TypeRegistry<Json>;
                const auto* entry = Registry::Find(std::type_index(actual));
                // Writing has no path to report, so the error names the root "$".
                if (!entry)
                    JsonDetail::Fail("$", "the class " + Engine::FullTypeName(actual) +
                                              " is not registered for serialization");
                Json out = Json::object();
                // Set before the members are added, because the tree keeps insertion order and
                // "$type" has to come first.
                out["$type"] = entry->FullName;
                // The entry casts the untyped pointer directly to the concrete class, so it needs
                // the address of the whole object; the address of the `T` part may differ under
                // multiple inheritance.
                entry->Write(dynamic_cast<const void*>(p.get()), out);
                return out;
            }
        }
        return JsonCodec<T>::Write(*p);
    }
    static void Read(const Json& j, std::shared_ptr<T>& p, const std::string& path) {
        if (j.is_null()) {
            p.reset();
            return;
        }
        if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Core::BinarySerializableObject, T>) {
            if (j.is_object() && j.contains("$type")) {
                const Json& typeName = j["$type"];
                if (!typeName.is_string())
                    JsonDetail::Mismatch(JsonDetail::Member(path, "$type"), "a string", typeName);
                std::string name = typeName.get<std::string>();
                // The declared type's own name needs no registry lookup and falls through to the
                // plain read below.
                if (name != Engine::FullTypeName<T>()) {
                    const auto* entry = TypeRegistry<Json>::Find(name);
                    if (!entry) JsonDetail::Fail(path, "unknown type '" + name + "'");
                    // The entry returns a base pointer; the cast gives null when the named class
                    // is registered but does not derive from `T`.
                    auto object = std::dynamic_pointer_cast<T>(entry->Read(j, path));
                    if (!object)
                        JsonDetail::Fail(path,
                                         "the type '" + name + "' is not a " + Engine::FullTypeName<T>());
                    p = std::move(object);
                    return;
                }
            }
        }
        if constexpr (std::is_abstract_v<T>) {
            JsonDetail::Fail(path, "an object of the abstract type " + Engine::FullTypeName<T>() +
                                       " needs a $type");
        } else {
            // A new object is read and then swapped in, so others sharing the old one see no
            // change and an error leaves `p` untouched. Members missing from the JSON get the
            // class defaults, not the old object's values.
            auto object = std::make_shared<T>();
            JsonCodec<T>::Read(j, *object, path);
            p = std::move(object);
        }
    }
};

template <class T> void JsonDetail::Register() {
    // The static's initialiser runs once per class, even with several threads, so repeated calls
    // from the codec cost little.
    static const bool registered = [] {
        TypeRegistry<Json>::Entry entry;
        entry.FullName = Engine::FullTypeName<T>();
        entry.Write = [](const void* object, Json& node) {
            // Members are built in a separate object and moved over one by one, because assigning
            // the whole object to `node` would erase the "$type" already there.
            Json fields = JsonCodec<T>::Write(*static_cast<const T*>(object));
            for (auto it = fields.begin(); it != fields.end(); ++it)
                node[it.key()] = std::move(it.value());
        };
        entry.Read = [](const Json& node,
                        const std::string& path) -> std::shared_ptr<Core::BinarySerializableObject> {
            auto object = std::make_shared<T>();
            // `node` still contains "$type"; the record codec looks keys up by member name and so
            // passes over it.
            JsonCodec<T>::Read(node, *object, path);
            return object;
        };
        // Writing finds the entry by this type index, reading by `FullName`, so renaming a class
        // makes files that hold its old name unreadable through a base pointer.
        TypeRegistry<Json>::Add(std::type_index(typeid(T)), std::move(entry));
        return true;
    }();
    (void)registered;
}

/// Compact JSON texts of records (no indentation, UTF-8 without byte-order mark).
class JSonSerializer {
public:
    // The outermost record gets no "$type", so the reader must ask for the same `T`.
    template <class T> static std::string Serialize(const T& value) {
        return Dump(JsonCodec<T>::Write(value));
    }
    /// The record stored in `json`; empty when the text is the JSON null.
    template <class T> static std::unique_ptr<T> Deserialize(const std::string& json) {
        Json j = Parse(json);
        // Callers must check for an empty pointer, since a JSON null is not an error here.
        if (j.is_null()) return nullptr;
        if (!j.is_object()) JsonDetail::Mismatch("$", "an object", j);
        auto value = std::make_unique<T>();
        JsonCodec<T>::Read(j, *value, "$");
        return value;
    }
    /// Parses JSON text; a text that is not JSON raises `SerializationError`.
    static Json Parse(const std::string& text);
    static std::string Dump(const Json& json);
};

} // namespace Quarnix::Data::Serialization

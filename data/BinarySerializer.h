/*
 * Translates C++ values into trees of BinaryValue and back, with a codec picked at compile time
 * from the value's type. Records visit their marked fields and hand each to its own codec, so
 * nesting follows the types. Behind a pointer to a base, the actual class is found in a registry,
 * which a class must have entered beforehand, through its own codec or by explicit registration.
 * The serializer at the end joins this to the byte form and puts values that are not records into
 * a small record of their own.
 */
#pragma once

#include "core/Enum.h"
#include "core/Observable.h"
#include "data/BinaryRecord.h"
#include "data/DataException.h"
#include "data/Dictionary.h"
#include "data/Reflection.h"
#include "data/TypeRegistry.h"
#include "engine/Math.h"
#include "engine/TypeName.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Quarnix::Data::Serialization {

/// The base of objects that write themselves as a key-value record. A member takes part only
/// through its marks: under "3" with `SerializableField(3)`, under its name with `XmlAttribute()`
/// or `XmlElement()`, never with `XmlIgnore()`; without any of them it is not written.
using BinarySerializableObject = Core::BinarySerializableObject;

/// The binary form of a value: `Write` gives its BinaryValue, `Read` takes one back (raising
/// SerializationError with the member's path when it has another shape).
template <class T, class = void> struct BinaryCodec;

namespace BinaryDetail {
// Marked as not returning, so the codecs can use it to end a branch without a return value, and
// code after a failed test can rely on that test.
[[noreturn]] void Fail(const std::string& path, const std::string& message);
[[noreturn]] void WrongKind(const std::string& path, const char* expected, const BinaryValue& found);
std::string Member(const std::string& path, const std::string& name);
std::string Index(const std::string& path, size_t index);
/// The key of a member in the binary form, or none.
std::optional<std::string> KeyOf(const char* name, const FieldMarks& marks);
long long ParseEnum(const Core::EnumType& type, const BinaryValue& v, const std::string& path);
std::string EnumText(const Core::EnumType& type, long long value);
/// The entry named "___keys" that the dictionaries write after their entries.
inline constexpr const char* KeysEntry = "___keys";

// Declared ahead because the record codec calls it; the body comes after the codecs it uses.
template <class T> void Register();
// The registry makes an object with make_shared<T>() and returns it as the common base, hence the
// three conditions: derived from that base, default constructible and not abstract.
template <class T>
constexpr bool IsAutoRegistered =
    std::is_base_of_v<Core::BinarySerializableObject, T>&& std::is_default_constructible_v<T> &&
    !std::is_abstract_v<T>;
using Registry = TypeRegistry<BinaryRecord>;
// Lets the record codec recognise pointer members, whose null values get no entry.
template <class T> inline constexpr bool IsSharedPtr = false;
template <class T> inline constexpr bool IsSharedPtr<std::shared_ptr<T>> = true;
} // namespace BinaryDetail

// Accepts a boolean alone; a stored 0 or 1 of a number kind is refused.
template <> struct BinaryCodec<bool> {
    static BinaryValue Write(bool v) { return BinaryValue::Of(v); }
    static void Read(const BinaryValue& v, bool& out, const std::string& path) {
        if (v.Type != BinaryValue::Kind::Bool) BinaryDetail::WrongKind(path, "a boolean", v);
        out = v.Bool;
    }
};

// Numbers widen to 64 bits, and the sign of T picks the kind. Read takes either kind as long as
// the value fits, so a member may change its width or signedness and still read earlier records.
template <class T>
struct BinaryCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static BinaryValue Write(T v) {
        if constexpr (std::is_signed_v<T>)
            return BinaryValue::OfInteger(static_cast<std::int64_t>(v));
        else
            return BinaryValue::OfUnsigned(static_cast<std::uint64_t>(v));
    }
    // The range is checked before the cast, which would otherwise cut the value silently: 300 does
    // not fit an 8-bit unsigned member, nor 200 an 8-bit signed one.
    static void Read(const BinaryValue& v, T& out, const std::string& path) {
        if (v.Type == BinaryValue::Kind::Integer) {
            if constexpr (std::is_signed_v<T>) {
                if (v.Integer < std::numeric_limits<T>::min() || v.Integer > std::numeric_limits<T>::max())
                    BinaryDetail::Fail(path, std::to_string(v.Integer) + " is out of range");
            } else {
                // The negative test has to come first: cast to unsigned, -1 becomes the largest
                // 64-bit number and would pass for a 64-bit member.
                if (v.Integer < 0 || static_cast<std::uint64_t>(v.Integer) > std::numeric_limits<T>::max())
                    BinaryDetail::Fail(path, std::to_string(v.Integer) + " is out of range");
            }
            out = static_cast<T>(v.Integer);
        } else if (v.Type == BinaryValue::Kind::Unsigned) {
            // The limit of T is never negative, so it can be cast to unsigned and both sides
            // compare as unsigned numbers.
            if (v.Unsigned > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                BinaryDetail::Fail(path, std::to_string(v.Unsigned) + " is out of range");
            out = static_cast<T>(v.Unsigned);
        } else {
            BinaryDetail::WrongKind(path, "a whole number", v);
        }
    }
};

// A float widens to double without loss and so comes back unchanged. Whole numbers are accepted
// too, and large ones are rounded: 9007199254740993 read into a double gives 9007199254740992.
template <class T> struct BinaryCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static BinaryValue Write(T v) { return BinaryValue::OfReal(static_cast<double>(v)); }
    static void Read(const BinaryValue& v, T& out, const std::string& path) {
        if (v.Type == BinaryValue::Kind::Real)
            out = static_cast<T>(v.Real);
        else if (v.Type == BinaryValue::Kind::Integer)
            out = static_cast<T>(v.Integer);
        else if (v.Type == BinaryValue::Kind::Unsigned)
            out = static_cast<T>(v.Unsigned);
        else
            BinaryDetail::WrongKind(path, "a number", v);
    }
};

template <> struct BinaryCodec<std::string> {
    static BinaryValue Write(const std::string& v) { return BinaryValue::OfText(v); }
    static void Read(const BinaryValue& v, std::string& out, const std::string& path) {
        if (v.Type != BinaryValue::Kind::Text) BinaryDetail::WrongKind(path, "a text", v);
        out = v.Text;
    }
};

/// Enumerations are written as their member's name.
template <class T> struct BinaryCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static BinaryValue Write(T v) {
        return BinaryValue::OfText(BinaryDetail::EnumText(Core::EnumTypeFor<T>(), static_cast<long long>(v)));
    }
    // ParseEnum throws before the assignment, so an unknown name leaves `out` as it was.
    static void Read(const BinaryValue& v, T& out, const std::string& path) {
        out = static_cast<T>(BinaryDetail::ParseEnum(Core::EnumTypeFor<T>(), v, path));
    }
};

// Items are written in order with the codec of E. A null pointer among them stays in its place as
// a Null value, unlike a null pointer member of a record.
template <class E> struct BinaryCodec<std::vector<E>> {
    static BinaryValue Write(const std::vector<E>& v) {
        std::vector<BinaryValue> items;
        items.reserve(v.size());
        for (const E& e : v)
            items.push_back(BinaryCodec<E>::Write(e));
        return BinaryValue::OfArray(std::move(items));
    }
    static void Read(const BinaryValue& v, std::vector<E>& out, const std::string& path) {
        if (v.Type != BinaryValue::Kind::Array) BinaryDetail::WrongKind(path, "an array", v);
        // The elements are made first and then filled, so E must be default constructible. `out`
        // is replaced once all of them have been read.
        std::vector<E> items(v.Items.size());
        for (size_t i = 0; i < v.Items.size(); ++i)
            BinaryCodec<E>::Read(v.Items[i], items[i], BinaryDetail::Index(path, i));
        out = std::move(items);
    }
};

/// The text form of a dictionary key, under which its value is entered.
template <class K> std::string KeyText(const K& key) {
    // The text becomes an entry's name, so two keys of one dictionary must not share a text: the
    // second would make AddValue throw.
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return BinaryDetail::EnumText(Core::EnumTypeFor<K>(), static_cast<long long>(key));
    else if constexpr (std::is_same_v<K, bool>)
        return key ? "True" : "False";
    else
        return std::to_string(key);
}

/// A dictionary's record: one entry per key under the key's text, then "___keys", the array of
/// the keys in enumeration order.
template <class K, class V> struct BinaryDictionaryCodec {
    // The keys are kept a second time with their own kind, because the entry names are text and
    // tell neither type nor role. A dictionary of 1 to "a" and 2 to "b" gives the entries "1", "2"
    // and "___keys", the last holding the whole numbers 1 and 2.
    template <class D> static BinaryValue Write(const D& d, const std::string& className) {
        BinaryRecord record(className);
        std::vector<BinaryValue> keys;
        for (const auto& [key, value] : d) {
            const std::string text = KeyText(key);
            // Without this test the clash would surface only when the list itself is added, as an
            // error about a duplicate entry.
            if (text == BinaryDetail::KeysEntry)
                throw SerializationError(std::string("A dictionary key cannot be '") +
                                         BinaryDetail::KeysEntry + "': the name holds the list of keys");
            record.AddValue(text, BinaryCodec<V>::Write(value));
            keys.push_back(BinaryCodec<K>::Write(key));
        }
        record.AddValue(BinaryDetail::KeysEntry, BinaryValue::OfArray(std::move(keys)));
        return BinaryValue::OfRecord(std::move(record));
    }
    // Goes by the list of keys: values are looked up and inserted in its order, and an entry the
    // list does not name is ignored.
    template <class D> static void Read(const BinaryValue& v, D& out, const std::string& path) {
        if (v.Type != BinaryValue::Kind::Record) BinaryDetail::WrongKind(path, "a record", v);
        const BinaryRecord& record = *v.Record;
        const BinaryValue* keys = record.Find(BinaryDetail::KeysEntry);
        if (!keys) BinaryDetail::Fail(path, "the dictionary has no list of keys");
        // Reading the keys as a vector checks each against K and gives errors a path that ends in
        // the key's place, such as "___keys[1]".
        std::vector<K> read;
        BinaryCodec<std::vector<K>>::Read(*keys, read, BinaryDetail::Member(path, BinaryDetail::KeysEntry));
        D items;
        for (const K& key : read) {
            // Must be the same conversion that Write used, or the entry is not found.
            const std::string text = KeyText(key);
            // A list such as 1, 1 stops here, before the second key could read its value over the
            // first.
            if (items.ContainsKey(key)) BinaryDetail::Fail(path, "the key '" + text + "' is there twice");
            const BinaryValue* value = record.Find(text);
            if (!value) BinaryDetail::Fail(path, "the key '" + text + "' has no entry");
            BinaryCodec<V>::Read(*value, items[key], BinaryDetail::Member(path, text));
        }
        // Replaces the previous contents as a whole, and only after every key and value was read.
        out = std::move(items);
    }
};

// The type's name is written as the record's class, but Read does not compare it.
template <class K, class V> struct BinaryCodec<Dictionary<K, V>> {
    static BinaryValue Write(const Dictionary<K, V>& d) {
        return BinaryDictionaryCodec<K, V>::Write(d, Engine::FullTypeName<Dictionary<K, V>>());
    }
    static void Read(const BinaryValue& v, Dictionary<K, V>& out, const std::string& path) {
        BinaryDictionaryCodec<K, V>::Read(v, out, path);
    }
};

/// A record of T: every member with a key, in the declared order; enumerations by member name;
/// missing pointers are left out.
template <class T> struct BinaryCodec<T, std::enable_if_t<IsRecordV<T>>> {
    static BinaryValue Write(const T& v) {
        // Writing a type also registers it, so later in the same run its records can be read
        // through a pointer to a base.
        if constexpr (BinaryDetail::IsAutoRegistered<T>) BinaryDetail::Register<T>();
        BinaryRecord record(Engine::FullTypeName<T>());
        GetObjectData(v, record);
        return BinaryValue::OfRecord(std::move(record));
    }
    // Does not compare the class name with T; for records read at the top or through a base
    // pointer, the caller has done so. A record held directly as a member is matched by its keys
    // alone.
    static void Read(const BinaryValue& v, T& out, const std::string& path) {
        if constexpr (BinaryDetail::IsAutoRegistered<T>) BinaryDetail::Register<T>();
        if (v.Type != BinaryValue::Kind::Record) BinaryDetail::WrongKind(path, "a record", v);
        ReadObjectData(*v.Record, out, path);
    }

    /// Writes the members of `v` into `record`.
    static void GetObjectData(const T& v, BinaryRecord& record) {
        // The generic lambda is compiled once per field type, which is how each member gets its
        // codec without a run-time choice.
        ForEachMarkedField<T>([&](const char* name, auto pointer, const FieldMarks& marks) {
            auto key = BinaryDetail::KeyOf(name, marks);
            // Leaves the lambda for this field only; the walk goes on with the next.
            if (!key) return;
            const auto& member = v.*pointer;
            using M = std::remove_cvref_t<decltype(member)>;
            if constexpr (BinaryDetail::IsSharedPtr<M>) {
                // No entry is made, so a later read leaves the member as it finds it.
                if (!member) return;
            }
            // Two members with the same key, for example two with index 3, make this throw.
            record.AddValue(*key, BinaryCodec<M>::Write(member));
        });
    }
    /// Sets the members of `v` that `record` has an entry for.
    static void ReadObjectData(const BinaryRecord& record, T& v, const std::string& path) {
        ForEachMarkedField<T>([&](const char* name, auto pointer, const FieldMarks& marks) {
            auto key = BinaryDetail::KeyOf(name, marks);
            if (!key) return;
            const BinaryValue* entry = record.Find(*key);
            // A member without an entry keeps its value, so a record written before the member
            // existed can still be read.
            if (!entry) return;
            using M = std::remove_cvref_t<decltype(v.*pointer)>;
            // Members are set in the object itself, one after another, so a failure leaves the
            // earlier ones changed. The pointer codec and Deserialize therefore read into a new
            // object and hand it out only when it is complete.
            BinaryCodec<M>::Read(*entry, v.*pointer, BinaryDetail::Member(path, *key));
        });
    }
};

// Writes the object, not the pointer's identity: two pointers to one object come back as two
// objects. The objects must not form a cycle, or Write would not end.
template <class T> struct BinaryCodec<std::shared_ptr<T>> {
    static BinaryValue Write(const std::shared_ptr<T>& p) {
        if (!p) return {};
        if constexpr (std::is_polymorphic_v<T>) {
            const std::type_info& actual = typeid(*p);
            // For a polymorphic T, typeid looks at the object itself. When its class is exactly T,
            // the codec of T is enough and no registry is needed.
            if (actual != typeid(T)) {
                // The codec of T would write just what T knows of, so a derived class is written
                // by its own entry and must be registered by now.
                const auto* entry = BinaryDetail::Registry::Find(std::type_index(actual));
                if (!entry)
                    BinaryDetail::Fail("/", "the class " + Engine::FullTypeName(actual) +
                                                " is not registered for serialization");
                BinaryRecord record(entry->FullName);
                // The cast to void gives the address of the whole object, which the entry casts
                // back to its own class. With several bases, p.get() may point inside the object,
                // and that cast would then be wrong.
                entry->Write(dynamic_cast<const void*>(p.get()), record);
                return BinaryValue::OfRecord(std::move(record));
            }
        }
        return BinaryCodec<T>::Write(*p);
    }
    static void Read(const BinaryValue& v, std::shared_ptr<T>& p, const std::string& path) {
        if (v.Type == BinaryValue::Kind::Null) {
            p.reset();
            return;
        }
        // The registry returns pointers to BinarySerializableObject, so other classes can be read
        // back only as T itself.
        if constexpr (std::is_polymorphic_v<T> && std::is_base_of_v<Core::BinarySerializableObject, T>) {
            // A record that names T goes on to the plain path below; another name is looked up in
            // the registry.
            if (v.Type == BinaryValue::Kind::Record && v.Record->ClassName != Engine::FullTypeName<T>()) {
                const std::string& name = v.Record->ClassName;
                const auto* entry = BinaryDetail::Registry::Find(name);
                if (!entry) BinaryDetail::Fail(path, "unknown type '" + name + "'");
                // Gives null when the registered class does not derive from T, so a known but
                // unrelated class is refused.
                auto object = std::dynamic_pointer_cast<T>(entry->Read(*v.Record, path));
                if (!object)
                    BinaryDetail::Fail(path, "the type '" + name + "' is not a " + Engine::FullTypeName<T>());
                p = std::move(object);
                return;
            }
        }
        // Decided at compile time, because make_shared<T>() does not compile for an abstract T.
        if constexpr (std::is_abstract_v<T>) {
            BinaryDetail::Fail(path, "an object of the abstract type " + Engine::FullTypeName<T>() +
                                         " needs a type");
        } else {
            // `p` keeps its earlier object until the new one has been read whole.
            auto object = std::make_shared<T>();
            BinaryCodec<T>::Read(v, *object, path);
            p = std::move(object);
        }
    }
};

/// A colour is the record of its four components, as SerializableColor writes it.
template <> struct BinaryCodec<Engine::Color> {
    static BinaryValue Write(const Engine::Color& c);
    static void Read(const BinaryValue& v, Engine::Color& out, const std::string& path);
};

template <> struct BinaryCodec<Engine::Vector3> {
    static BinaryValue Write(const Engine::Vector3& v);
    static void Read(const BinaryValue& v, Engine::Vector3& out, const std::string& path);
};

// The static's initialiser runs once for each T, even when threads arrive together, so calling
// this on every read and write adds just one entry.
template <class T> void BinaryDetail::Register() {
    static const bool registered = [] {
        Registry::Entry entry;
        entry.FullName = Engine::FullTypeName<T>();
        entry.Write = [](const void* object, BinaryRecord& record) {
            // Valid only for the address of a whole T object, which the pointer codec makes sure
            // to pass.
            BinaryCodec<T>::GetObjectData(*static_cast<const T*>(object), record);
        };
        entry.Read = [](const BinaryRecord& record,
                        const std::string& path) -> std::shared_ptr<Core::BinarySerializableObject> {
            auto object = std::make_shared<T>();
            BinaryCodec<T>::ReadObjectData(record, *object, path);
            return object;
        };
        // The entry can be found both by type, for writing, and by full name, for reading.
        Registry::Add(std::type_index(typeid(T)), std::move(entry));
        return true;
    }();
    (void)registered;
}

/// Enters T in the registry of the binary form, so that an object of it can be read back behind a
/// pointer to one of its bases (or cloned through one) before any was written.
template <class T> void RegisterBinaryType() {
    BinaryDetail::Register<T>();
}

/// The binary form of whole objects: the record of the object in BinaryRecord's bytes.
class BinarySerializer {
public:
    // A value whose codec gives a record is encoded directly; any other is boxed. The number 5
    // becomes a record with the single entry "value" holding 5.
    template <class T> static std::vector<std::uint8_t> Serialize(const T& value) {
        BinaryValue v = BinaryCodec<T>::Write(value);
        if (v.Type != BinaryValue::Kind::Record) {
            // A plain value is kept in a record of its own.
            BinaryRecord box(Engine::FullTypeName<T>());
            box.AddValue("value", std::move(v));
            return box.Encode();
        }
        return v.Record->Encode();
    }
    /// Raises SerializationError for bytes that are not the binary form of a T.
    template <class T> static std::unique_ptr<T> Deserialize(const std::uint8_t* data, size_t size) {
        BinaryRecord record = BinaryRecord::Decode(data, size);
        const std::string expected = Engine::FullTypeName<T>();
        // The name has to match exactly, so the record of a class derived from T is refused here.
        if (record.ClassName != expected)
            throw SerializationError("The binary record holds a " + record.ClassName + ", not a " + expected);
        BinaryValue v = BinaryValue::OfRecord(std::move(record));
        auto value = std::make_unique<T>();
        // Mirrors the choice made in Serialize: a boxed value is taken out of its entry, and a
        // record is read as it stands.
        if (!IsStoredAsRecord<T>()) {
            const BinaryValue* boxed = v.Record->Find("value");
            if (!boxed) throw SerializationError("The binary record of a " + expected + " has no value");
            BinaryCodec<T>::Read(*boxed, *value, "/value");
        } else {
            // The empty path is the root; members add their "/key" to it.
            BinaryCodec<T>::Read(v, *value, "");
        }
        return value;
    }
    template <class T> static std::unique_ptr<T> Deserialize(const std::vector<std::uint8_t>& bytes) {
        return Deserialize<T>(bytes.data(), bytes.size());
    }

private:
    template <class T> static bool IsStoredAsRecord() {
        // Writes a default T once and remembers the kind for later calls. This relies on T being
        // default constructible and on its codec giving the same kind for every value.
        static const bool asRecord = BinaryCodec<T>::Write(T{}).Type == BinaryValue::Kind::Record;
        return asRecord;
    }
};

} // namespace Quarnix::Data::Serialization

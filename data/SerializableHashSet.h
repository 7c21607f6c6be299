/*
 * Stores a hash set through the vector codecs in both formats: writing copies the elements into a
 * vector, and reading builds a new set from one. Elements are written in the set's own unspecified
 * iteration order, and repeated stored elements collapse into one.
 */
#pragma once

#include "data/BinarySerializer.h"
#include "data/XmlSerializer.h"

#include <unordered_set>
#include <vector>

namespace Quarnix::Data::Serialization {

/// A set that writes itself as a record with one entry, "1": the array of its elements.
template <class T> class SerializableHashSet : public std::unordered_set<T> {
public:
    using std::unordered_set<T>::unordered_set;
};

template <class T> struct BinaryCodec<SerializableHashSet<T>> {
    static BinaryValue Write(const SerializableHashSet<T>& set) {
        BinaryRecord record(Engine::FullTypeName<SerializableHashSet<T>>());
        record.AddValue("1", BinaryCodec<std::vector<T>>::Write(std::vector<T>(set.begin(), set.end())));
        return BinaryValue::OfRecord(std::move(record));
    }
    static void Read(const BinaryValue& v, SerializableHashSet<T>& out, const std::string& path) {
        if (v.Type != BinaryValue::Kind::Record) BinaryDetail::WrongKind(path, "a record", v);
        std::vector<T> elements;
        // A record without the entry "1" is read as an empty set, not as an error.
        if (const BinaryValue* stored = v.Record->Find("1"))
            BinaryCodec<std::vector<T>>::Read(*stored, elements, BinaryDetail::Member(path, "1"));
        // The old set is replaced after the whole array has been read, so an exception from an
        // element's codec leaves it as it was. Stored elements 3, 5, 3 give a set of two.
        out = SerializableHashSet<T>(elements.begin(), elements.end());
    }
};

/// In XML, a set's elements are <Item> elements.
template <class T> struct XmlCodec<SerializableHashSet<T>> {
    static void Write(const SerializableHashSet<T>& set, pugi::xml_node& n) {
        XmlCodec<std::vector<T>>::Write(std::vector<T>(set.begin(), set.end()), n);
    }
    static void Read(const pugi::xml_node& n, SerializableHashSet<T>& out, const std::string& path) {
        std::vector<T> elements;
        XmlCodec<std::vector<T>>::Read(n, elements, path);
        out = SerializableHashSet<T>(elements.begin(), elements.end());
    }
};

} // namespace Quarnix::Data::Serialization

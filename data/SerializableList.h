/*
 * Lets a list class derived from std::vector be stored by forwarding to the vector codecs, with a
 * record wrapped around the array in the binary form. The derived class needs its own
 * specialisations because the XML codec for std::vector<E> does not match a class that derives
 * from it.
 */
#pragma once

#include "data/BinarySerializer.h"
#include "data/XmlSerializer.h"

#include <vector>

namespace Quarnix::Data::Serialization {

/// A list that writes itself as a record with one entry, "1": the array of its elements.
template <class T> class SerializableList : public std::vector<T> {
public:
    using std::vector<T>::vector;
};

template <class T> struct BinaryCodec<SerializableList<T>> {
    static BinaryValue Write(const SerializableList<T>& list) {
        BinaryRecord record(Engine::FullTypeName<SerializableList<T>>());
        record.AddValue("1", BinaryCodec<std::vector<T>>::Write(list));
        return BinaryValue::OfRecord(std::move(record));
    }
    static void Read(const BinaryValue& v, SerializableList<T>& out, const std::string& path) {
        if (v.Type != BinaryValue::Kind::Record) BinaryDetail::WrongKind(path, "a record", v);
        SerializableList<T> items;
        // Without the entry "1", items stays empty and so does the result.
        if (const BinaryValue* elements = v.Record->Find("1"))
            BinaryCodec<std::vector<T>>::Read(*elements, items, BinaryDetail::Member(path, "1"));
        out = std::move(items);
    }
};

/// In XML, a list's elements are <Item> elements.
template <class T> struct XmlCodec<SerializableList<T>> {
    static void Write(const SerializableList<T>& list, pugi::xml_node& n) {
        XmlCodec<std::vector<T>>::Write(list, n);
    }
    // The vector codec collects into a vector of its own and moves it into out at the end, so a
    // failed read leaves out unchanged without a local copy here.
    static void Read(const pugi::xml_node& n, SerializableList<T>& out, const std::string& path) {
        XmlCodec<std::vector<T>>::Read(n, out, path);
    }
};

} // namespace Quarnix::Data::Serialization

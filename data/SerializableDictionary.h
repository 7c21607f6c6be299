#pragma once

#include "data/BinarySerializer.h"
#include "data/Dictionary.h"
#include "data/XmlSerializer.h"

namespace Quarnix::Data::Serialization {

/// A dictionary that writes itself as a record (an entry per key under the key's text, then
/// "___keys", the array of the keys) and, in XML, as <item><key>..</key><value>..</value></item>
/// elements under a root named "Dictionary".
template <class K, class V> class SerializableDictionary : public Dictionary<K, V> {
public:
    using Dictionary<K, V>::Dictionary;
    static constexpr const char* XmlRootName = "Dictionary";
};

/// A dictionary from texts to T with the same record layout; in XML it takes the form of the
/// records' dictionaries (<Item Key="...">).
template <class T> class SerializableBinaryDictionary : public Dictionary<std::string, T> {
public:
    using Dictionary<std::string, T>::Dictionary;
};

template <class K, class V> struct BinaryCodec<SerializableDictionary<K, V>> {
    static BinaryValue Write(const SerializableDictionary<K, V>& d) {
        return BinaryDictionaryCodec<K, V>::Write(d, Engine::FullTypeName<SerializableDictionary<K, V>>());
    }
    static void Read(const BinaryValue& v, SerializableDictionary<K, V>& out, const std::string& path) {
        BinaryDictionaryCodec<K, V>::Read(v, out, path);
    }
};

template <class T> struct BinaryCodec<SerializableBinaryDictionary<T>> {
    static BinaryValue Write(const SerializableBinaryDictionary<T>& d) {
        return BinaryDictionaryCodec<std::string, T>::Write(
            d, Engine::FullTypeName<SerializableBinaryDictionary<T>>());
    }
    static void Read(const BinaryValue& v, SerializableBinaryDictionary<T>& out, const std::string& path) {
        BinaryDictionaryCodec<std::string, T>::Read(v, out, path);
    }
};

template <class T> struct XmlCodec<SerializableBinaryDictionary<T>> {
    static void Write(const SerializableBinaryDictionary<T>& d, pugi::xml_node& n) {
        XmlCodec<Dictionary<std::string, T>>::Write(d, n);
    }
    static void Read(const pugi::xml_node& n, SerializableBinaryDictionary<T>& out, const std::string& path) {
        XmlCodec<Dictionary<std::string, T>>::Read(n, out, path);
    }
};

template <class K, class V> struct XmlCodec<SerializableDictionary<K, V>> {
    static void Write(const SerializableDictionary<K, V>& d, pugi::xml_node& n) {
        for (const auto& [key, value] : d) {
            pugi::xml_node item = n.append_child("item");
            pugi::xml_node keyNode = item.append_child("key");
            XmlCodec<K>::Write(key, keyNode);
            pugi::xml_node valueNode = item.append_child("value");
            XmlCodec<V>::Write(value, valueNode);
        }
    }
    /// An empty element gives an empty dictionary; otherwise every "item" up to the element's end.
    static void Read(const pugi::xml_node& n, SerializableDictionary<K, V>& out, const std::string& path) {
        SerializableDictionary<K, V> items;
        size_t i = 0;
        for (pugi::xml_node item : n.children("item")) {
            const std::string where = XmlDetail::Index(path + "/item", i++);
            pugi::xml_node keyNode = item.child("key");
            pugi::xml_node valueNode = item.child("value");
            if (!keyNode) XmlDetail::Fail(where, "an item has no key");
            if (!valueNode) XmlDetail::Fail(where, "an item has no value");
            K key{};
            XmlCodec<K>::Read(keyNode, key, where + "/key");
            if (items.ContainsKey(key)) XmlDetail::Fail(where, "the key is there twice");
            XmlCodec<V>::Read(valueNode, items[key], where + "/value");
        }
        out = std::move(items);
    }
};

} // namespace Quarnix::Data::Serialization

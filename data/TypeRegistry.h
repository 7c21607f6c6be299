#pragma once

#include "core/Observable.h"
#include "data/DataException.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Quarnix::Data::Serialization {

/// Records that a serializer can write and read behind a pointer to one of their bases, known by
/// their full class name (the "$type" of the stored form). One registry per stored format.
/// A record is entered the first time the serializer meets it; a class that only ever arrives
/// as "$type" in a stored text is entered beforehand with `RegisterType<T>()` (Serialization.h).
template <class Node, class ConstNode = Node> class TypeRegistry {
public:
    struct Entry {
        std::string FullName;
        /// Writes the most-derived object at `object` into `node`.
        std::function<void(const void* object, Node& node)> Write;
        /// Makes a new object of the class and reads it from `node`.
        std::function<std::shared_ptr<Core::BinarySerializableObject>(const ConstNode& node,
                                                                      const std::string& path)>
            Read;
    };

    static void Add(std::type_index type, Entry entry) {
        auto& r = Instance();
        if (r._byType.count(type)) return;
        r._byName.insert_or_assign(entry.FullName, type);
        r._byType.emplace(type, std::move(entry));
    }
    static const Entry* Find(std::type_index type) {
        auto& r = Instance();
        auto it = r._byType.find(type);
        return it == r._byType.end() ? nullptr : &it->second;
    }
    static const Entry* Find(const std::string& fullName) {
        auto& r = Instance();
        auto it = r._byName.find(fullName);
        return it == r._byName.end() ? nullptr : Find(it->second);
    }

private:
    static TypeRegistry& Instance() {
        static TypeRegistry registry;
        return registry;
    }
    std::map<std::type_index, Entry> _byType;
    std::map<std::string, std::type_index> _byName;
};

} // namespace Quarnix::Data::Serialization

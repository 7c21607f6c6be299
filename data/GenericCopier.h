#pragma once

#include "data/BinarySerializer.h"

namespace Quarnix::Utils {

/// Deep copies through the binary form: the copy has exactly what that form keeps of the object.
template <class T> class GenericCopier {
public:
    static T DeepCopy(const T& object) {
        using Quarnix::Data::Serialization::BinarySerializer;
        std::vector<std::uint8_t> bytes = BinarySerializer::Serialize(object);
        return std::move(*BinarySerializer::Deserialize<T>(bytes));
    }
};

} // namespace Quarnix::Utils

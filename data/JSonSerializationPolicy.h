/*
 * Stores a record as the serializer's JSON text and restores it from the text that ReadAll returns
 * for the stream; Restore gives a null pointer when that text is the JSON null.
 */
#pragma once

#include "data/JSonSerializer.h"
#include "data/SerializationPolicy.h"

namespace Quarnix::Data::Serialization {

/// Compact JSON text, UTF-8 without byte-order mark.
class JSonSerializationPolicy : public SerializationPolicy {
public:
    std::string FileExtention() const override { return "json"; }

    template <class T> void Store(const T& item, std::ostream& stream) {
        WriteAll(stream, JSonSerializer::Serialize(item));
    }
    template <class T> std::unique_ptr<T> Restore(std::istream& stream) {
        return JSonSerializer::Deserialize<T>(ReadAll(stream));
    }
};

} // namespace Quarnix::Data::Serialization

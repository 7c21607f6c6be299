/*
 * Joins the stream handling of the base policy to `XmlSerializer`, with the whole text held in
 * memory in both directions.
 */
#pragma once

#include "data/SerializationPolicy.h"
#include "data/XmlSerializer.h"

namespace Quarnix::Data::Serialization {

/// An XML document of the record (`XmlSerializer`).
class XmlSerializationPolicy : public SerializationPolicy {
public:
    std::string FileExtention() const override { return "xml"; }

    // An exception during serialization comes before anything reaches the stream.
    template <class T> void Store(const T& item, std::ostream& stream) {
        WriteAll(stream, XmlSerializer::Serialize(item));
    }
    template <class T> std::unique_ptr<T> Restore(std::istream& stream) {
        return XmlSerializer::Deserialize<T>(ReadAll(stream));
    }
};

} // namespace Quarnix::Data::Serialization

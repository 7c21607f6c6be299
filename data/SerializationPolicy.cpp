/*
 * Moves whole stored texts between standard streams and strings for the derived policies, turning
 * a failed stream into a `DataException`.
 */
#include "data/SerializationPolicy.h"

#include "data/DataException.h"

#include <istream>
#include <iterator>
#include <ostream>

namespace Quarnix::Data::Serialization {

std::string SerializationPolicy::ReadAll(std::istream& stream) {
    // The extra parentheses keep this line from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) throw DataException("Cannot read the stream");
    return text;
}

void SerializationPolicy::WriteAll(std::ostream& stream, const std::string& text) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!stream) throw DataException("Cannot write the stream");
}

} // namespace Quarnix::Data::Serialization

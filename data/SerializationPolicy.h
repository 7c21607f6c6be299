#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace Quarnix::Data::Serialization {

/// The stored format of configs. A concrete policy also offers, for every record class T,
/// `Store(const T& item, std::ostream& stream)` and `Restore<T>(std::istream& stream)` → T
/// (empty when the stored value is null; `SerializationError` when the text is not a T).
class SerializationPolicy {
public:
    virtual ~SerializationPolicy() = default;
    /// The file extension, without the point.
    virtual std::string FileExtention() const = 0;

protected:
    static std::string ReadAll(std::istream& stream);
    static void WriteAll(std::ostream& stream, const std::string& text);
};

} // namespace Quarnix::Data::Serialization

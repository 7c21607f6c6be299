#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarnix::Data::Serialization {

class BinaryRecord;

/// One value of the binary form: nothing, a boolean, a whole number, a real number, a text, an
/// array of values or a nested record.
struct BinaryValue {
    enum class Kind : std::uint8_t {
        Null = 0,
        Bool = 1,
        Integer = 2,
        Unsigned = 3,
        Real = 4,
        Text = 5,
        Array = 6,
        Record = 7
    };

    Kind Type = Kind::Null;
    bool Bool = false;
    std::int64_t Integer = 0;
    std::uint64_t Unsigned = 0;
    double Real = 0;
    std::string Text;
    std::vector<BinaryValue> Items;
    std::shared_ptr<BinaryRecord> Record;

    static BinaryValue Of(bool v);
    static BinaryValue OfInteger(std::int64_t v);
    static BinaryValue OfUnsigned(std::uint64_t v);
    static BinaryValue OfReal(double v);
    static BinaryValue OfText(std::string v);
    static BinaryValue OfArray(std::vector<BinaryValue> items);
    static BinaryValue OfRecord(BinaryRecord record);

    /// "a text", "an array", ... for messages.
    static const char* KindName(Kind kind);
    bool operator==(const BinaryValue& o) const;
};

/// The key-value record an object writes of itself: its class name and named entries in the
/// order they were added. A name is added once.
class BinaryRecord {
public:
    BinaryRecord() = default;
    explicit BinaryRecord(std::string className) : ClassName(std::move(className)) {}

    std::string ClassName;

    /// Raises SerializationError when `name` is already there.
    void AddValue(const std::string& name, BinaryValue value);
    /// The entry named `name`, or nullptr.
    const BinaryValue* Find(const std::string& name) const;
    const std::vector<std::pair<std::string, BinaryValue>>& Entries() const { return _entries; }

    bool operator==(const BinaryRecord& o) const;

    /// The bytes of the record: "QXB1", then the record (see BinaryRecord.cpp).
    std::vector<std::uint8_t> Encode() const;
    /// Reads bytes made by Encode. Raises SerializationError, naming the byte where reading stopped,
    /// for anything else: a wrong start, a cut-off or oversized length, an unknown kind, nesting
    /// deeper than `kMaxDepth`, bytes after the record.
    static BinaryRecord Decode(const std::uint8_t* data, std::size_t size);
    static BinaryRecord Decode(const std::vector<std::uint8_t>& bytes) {
        return Decode(bytes.data(), bytes.size());
    }

    static constexpr int kMaxDepth = 64;

private:
    std::vector<std::pair<std::string, BinaryValue>> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

} // namespace Quarnix::Data::Serialization

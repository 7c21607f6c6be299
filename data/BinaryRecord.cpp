/*
 * Turns a tree of named values into bytes and back. Encoding starts from a record and goes down
 * through its values, which may hold further records, appending to one buffer; decoding follows
 * the same path with a single cursor that moves forward over the caller's bytes. What one side
 * writes, in order and width, is what the other consumes, so both must change together. Lengths
 * are checked against the bytes left before memory is taken or data read. A record keeps its
 * entries in a list and their positions in an index, which have to stay in step.
 */
#include "data/BinaryRecord.h"

#include "data/DataException.h"

#include <cstring>

namespace Quarnix::Data::Serialization {

// The bytes: the four letters "QXB1", then one record. A record is its class name, the count of
// its entries and each entry's name and value. A value is one byte of kind, then: nothing; one
// byte 0 or 1; eight bytes of a two's-complement or unsigned whole number; eight bytes of an IEEE
// double; a text; a count and that many values; a record. Texts are a length and UTF-8 bytes;
// lengths and counts are unsigned LEB128; every fixed-size number is little-endian.

namespace {

// Four separate letters rather than a string literal, so that sizeof gives 4 with no terminating
// zero.
constexpr char kMagic[4] = {'Q', 'X', 'B', '1'};

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    // Writes seven bits per byte, lowest first, with the high bit set while more follow. 300
    // becomes AC 02: its low seven bits are 2C, marked with 80, and 300 >> 7 leaves 2. The loop
    // tests at its end so that 0 still takes one byte.
    void Count(std::uint64_t n) {
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            bytes.push_back(static_cast<std::uint8_t>(b | (n ? 0x80 : 0)));
        } while (n);
    }
    // Shifts the value instead of copying its memory, so the byte order does not depend on the
    // machine.
    void Fixed(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The length counts bytes, not characters.
    void Text(const std::string& s) {
        Count(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // The numbers of Kind go into the bytes as they are, so renumbering them would change the
    // meaning of records already stored.
    void Value(const BinaryValue& v) {
        bytes.push_back(static_cast<std::uint8_t>(v.Type));
        switch (v.Type) {
        case BinaryValue::Kind::Null:
            break;
        case BinaryValue::Kind::Bool:
            bytes.push_back(v.Bool ? 1 : 0);
            break;
        case BinaryValue::Kind::Integer:
            // The cast keeps the bit pattern: -1 is written as eight FF bytes, and Reader casts it
            // back.
            Fixed(static_cast<std::uint64_t>(v.Integer));
            break;
        case BinaryValue::Kind::Unsigned:
            Fixed(v.Unsigned);
            break;
        case BinaryValue::Kind::Real: {
            // Copying the bits keeps a NaN's payload and the sign of zero, which a conversion to a
            // whole number would lose.
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v.Real, sizeof bits);
            Fixed(bits);
            break;
        }
        case BinaryValue::Kind::Text:
            Text(v.Text);
            break;
        case BinaryValue::Kind::Array:
            Count(v.Items.size());
            for (const BinaryValue& item : v.Items)
                Value(item);
            break;
        case BinaryValue::Kind::Record:
            // A record value whose pointer is null is written as a record without name or entries;
            // operator== treats the two as equal as well.
            Record(v.Record ? *v.Record : BinaryRecord());
            break;
        }
    }
    // Used for the outer record and for nested ones, so the four leading letters are left to
    // Encode.
    void Record(const BinaryRecord& r) {
        Text(r.ClassName);
        Count(r.Entries().size());
        for (const auto& [name, value] : r.Entries()) {
            Text(name);
            Value(value);
        }
    }
};

// Reads from bytes it does not own, which must outlive it. The cursor never passes the end, so
// Left() cannot wrap around below zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    // Reports the cursor's present place. A caller that has already moved past the faulty bytes
    // sets it back first.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SerializationError("The binary record cannot be read: " + what + " at byte " +
                                 std::to_string(_at));
    }
    std::size_t Left() const { return _size - _at; }
    bool AtEnd() const { return _at == _size; }

    // The size is tested first so that the comparison does not run past a shorter input.
    void Magic() {
        if (_size < sizeof kMagic || std::memcmp(_data, kMagic, sizeof kMagic) != 0)
            Fail("it does not begin with QXB1");
        _at = sizeof kMagic;
    }
    std::uint8_t Byte() {
        if (Left() < 1) Fail("it ends too early");
        return _data[_at++];
    }
    std::uint64_t Count() {
        std::uint64_t n = 0;
        // A 64-bit number takes at most ten bytes, with shifts 0, 7, and so on up to 63. An
        // eleventh would shift by 70 and is refused.
        for (int shift = 0;; shift += 7) {
            if (shift > 63) Fail("a length is too long");
            std::uint8_t b = Byte();
            // At shift 63 just one bit of the result is left, so the tenth byte may carry no more
            // than its lowest bit.
            if (shift == 63 && (b & 0x7e)) Fail("a length is too long");
            n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return n;
        }
    }
    /// A count of things that take at least `minBytes` each: never more than the bytes left allow.
    std::size_t Bounded(std::size_t minBytes) {
        std::uint64_t n = Count();
        // Divides the bytes left instead of multiplying the count, which could overflow. With 10
        // bytes left and 2 per thing, 5 passes and 6 fails.
        if (n > Left() / minBytes) Fail("a length of " + std::to_string(n) + " is more than the bytes left");
        return static_cast<std::size_t>(n);
    }
    std::uint64_t Fixed() {
        if (Left() < 8) Fail("it ends too early");
        std::uint64_t v = 0;
        // Each byte is widened before the shift; as a plain int it could not be shifted by up to
        // 56 bits.
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(_data[_at + i]) << (8 * i);
        _at += 8;
        return v;
    }
    std::string Text() {
        std::size_t n = Bounded(1);
        std::string s(reinterpret_cast<const char*>(_data + _at), n);
        _at += n;
        return s;
    }
    // The depth bounds the recursion, so deeply nested input ends in an error instead of
    // exhausting the stack. An array adds one level for its items; a nested record adds one for
    // itself and one more for its values.
    BinaryValue Value(int depth) {
        if (depth > BinaryRecord::kMaxDepth) Fail("the values are nested too deep");
        std::uint8_t kind = Byte();
        switch (static_cast<BinaryValue::Kind>(kind)) {
        case BinaryValue::Kind::Null:
            return {};
        case BinaryValue::Kind::Bool: {
            std::uint8_t b = Byte();
            if (b > 1) Fail("a boolean is neither 0 nor 1");
            return BinaryValue::Of(b == 1);
        }
        case BinaryValue::Kind::Integer:
            return BinaryValue::OfInteger(static_cast<std::int64_t>(Fixed()));
        case BinaryValue::Kind::Unsigned:
            return BinaryValue::OfUnsigned(Fixed());
        case BinaryValue::Kind::Real: {
            std::uint64_t bits = Fixed();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return BinaryValue::OfReal(d);
        }
        case BinaryValue::Kind::Text:
            return BinaryValue::OfText(Text());
        case BinaryValue::Kind::Array: {
            // Each item takes at least its kind byte, so the reserve below never asks for more
            // items than there are bytes left.
            std::size_t n = Bounded(1);
            std::vector<BinaryValue> items;
            items.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                items.push_back(Value(depth + 1));
            return BinaryValue::OfArray(std::move(items));
        }
        case BinaryValue::Kind::Record:
            return BinaryValue::OfRecord(Record(depth + 1));
        }
        // The known kinds have all returned by now. Byte() has moved past the kind, so the cursor
        // goes back for the message to name that byte.
        --_at;
        Fail("unknown kind of value " + std::to_string(kind));
    }
    BinaryRecord Record(int depth) {
        if (depth > BinaryRecord::kMaxDepth) Fail("the values are nested too deep");
        BinaryRecord r(Text());
        std::size_t n = Bounded(2); // a name's length and a value's kind at least
        for (std::size_t i = 0; i < n; ++i) {
            // Remembers where the entry begins, so that a duplicate is reported there and not
            // after its value. Testing here also comes before AddValue, whose own error knows no
            // byte position.
            std::size_t at = _at;
            std::string name = Text();
            BinaryValue value = Value(depth + 1);
            if (r.Find(name)) {
                _at = at;
                Fail("the entry '" + name + "' is there twice");
            }
            r.AddValue(name, std::move(value));
        }
        return r;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

} // namespace

// Like the other makers below, sets the kind and the one member that belongs to it; the rest keep
// their defaults.
BinaryValue BinaryValue::Of(bool v) {
    BinaryValue b;
    b.Type = Kind::Bool;
    b.Bool = v;
    return b;
}
BinaryValue BinaryValue::OfInteger(std::int64_t v) {
    BinaryValue b;
    b.Type = Kind::Integer;
    b.Integer = v;
    return b;
}
BinaryValue BinaryValue::OfUnsigned(std::uint64_t v) {
    BinaryValue b;
    b.Type = Kind::Unsigned;
    b.Unsigned = v;
    return b;
}
BinaryValue BinaryValue::OfReal(double v) {
    BinaryValue b;
    b.Type = Kind::Real;
    b.Real = v;
    return b;
}
BinaryValue BinaryValue::OfText(std::string v) {
    BinaryValue b;
    b.Type = Kind::Text;
    b.Text = std::move(v);
    return b;
}
BinaryValue BinaryValue::OfArray(std::vector<BinaryValue> items) {
    BinaryValue b;
    b.Type = Kind::Array;
    b.Items = std::move(items);
    return b;
}
// The record moves into shared storage, so copies of this value point to the same nested record
// and see changes made through one another.
BinaryValue BinaryValue::OfRecord(BinaryRecord record) {
    BinaryValue b;
    b.Type = Kind::Record;
    b.Record = std::make_shared<BinaryRecord>(std::move(record));
    return b;
}

const char* BinaryValue::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "nothing";
    case Kind::Bool:
        return "a boolean";
    case Kind::Integer:
    case Kind::Unsigned:
        return "a whole number";
    case Kind::Real:
        return "a number";
    case Kind::Text:
        return "a text";
    case Kind::Array:
        return "an array";
    case Kind::Record:
        return "a record";
    }
    return "an unknown value";
}

// Kinds are compared first, so an Integer 5 and an Unsigned 5 are different values.
bool BinaryValue::operator==(const BinaryValue& o) const {
    if (Type != o.Type) return false;
    switch (Type) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return Bool == o.Bool;
    case Kind::Integer:
        return Integer == o.Integer;
    case Kind::Unsigned:
        return Unsigned == o.Unsigned;
    case Kind::Real:
        // Compares bits, not numbers: a NaN equals one with the same bits, while 0.0 and -0.0
        // differ.
        return std::memcmp(&Real, &o.Real, sizeof Real) == 0;
    case Kind::Text:
        return Text == o.Text;
    case Kind::Array:
        return Items == o.Items;
    case Kind::Record:
        return (Record ? *Record : BinaryRecord()) == (o.Record ? *o.Record : BinaryRecord());
    }
    return false;
}

void BinaryRecord::AddValue(const std::string& name, BinaryValue value) {
    // The index takes the position the entry is about to get, so this must come before the entry
    // is appended. When the name exists, nothing has changed by the time of the throw.
    if (!_index.emplace(name, _entries.size()).second)
        throw SerializationError("The record " + ClassName + " already has an entry '" + name + "'");
    _entries.emplace_back(name, std::move(value));
}

// The pointer leads into the list of entries; a later AddValue may move the list and leave it
// dangling.
const BinaryValue* BinaryRecord::Find(const std::string& name) const {
    auto found = _index.find(name);
    return found == _index.end() ? nullptr : &_entries[found->second].second;
}

// Order counts: the same entries added in another order make an unequal record. The index follows
// from the entries and needs no comparison.
bool BinaryRecord::operator==(const BinaryRecord& o) const {
    return ClassName == o.ClassName && _entries == o._entries;
}

std::vector<std::uint8_t> BinaryRecord::Encode() const {
    Writer w;
    w.bytes.assign(kMagic, kMagic + sizeof kMagic);
    w.Record(*this);
    // The buffer is a member of a local object, so without the move it would be copied.
    return std::move(w.bytes);
}

BinaryRecord BinaryRecord::Decode(const std::uint8_t* data, std::size_t size) {
    Reader r(data, size);
    r.Magic();
    // The outer record is at depth 0 and its values at depth 1.
    BinaryRecord record = r.Record(0);
    if (!r.AtEnd()) r.Fail("there are bytes after the record");
    return record;
}

} // namespace Quarnix::Data::Serialization

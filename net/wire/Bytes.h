/*
 * Turns numbers into little-endian bytes and back, whatever the byte order of the host. The writer
 * appends to a buffer its caller owns, and the reader walks a view with a cursor that moves just
 * on success. No field carries a tag or length, so both sides must use the same order and widths.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zolt::Wire {

/// Appends fixed-size little-endian values to a byte buffer.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _out(out) {}

    void U8(std::uint8_t v) { _out.push_back(v); }
    void U16(std::uint16_t v) { Unsigned(v, 2); }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void U64(std::uint64_t v) { Unsigned(v, 8); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U64(bits);
    }
    void Bytes(std::span<const std::uint8_t> bytes) { _out.insert(_out.end(), bytes.begin(), bytes.end()); }

private:
    // Lowest byte first: U16(0x1234) appends 0x34, then 0x12.
    void Unsigned(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i)
            _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& _out;
};

/// Reads fixed-size little-endian values; every read past the end fails (and keeps failing).
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Ok() const { return _ok; }
    // After a failed read this is 0 while AtEnd() is false, so a 0 here does not prove that the
    // input was fully read.
    std::size_t Remaining() const { return _ok ? _bytes.size() - _at : 0; }
    bool AtEnd() const { return _ok && _at == _bytes.size(); }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::uint64_t U64() { return Unsigned(8); }
    float F32() {
        std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double F64() {
        std::uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The result points into the input without copying, so it is valid just as long as those bytes
    // are. A count of 0 also gives an empty span; Ok() tells it from a failure.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        if (!Need(count)) return {};
        auto part = _bytes.subspan(_at, count);
        _at += count;
        return part;
    }

private:
    bool Need(std::size_t count) {
        // `_at` never passes the size, so the subtraction can't wrap, whereas `_at + count` could
        // for a huge count.
        if (!_ok || _bytes.size() - _at < count) _ok = false;
        return _ok;
    }
    std::uint64_t Unsigned(int size) {
        if (!Need(static_cast<std::size_t>(size))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(_bytes[_at + i]) << (8 * i);
        _at += static_cast<std::size_t>(size);
        return v;
    }
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

} // namespace Zolt::Wire

/*
 * Packs state batches and clock pings into fixed binary records and unpacks them again. An encoder
 * writes a kind byte and then its fields through a ByteWriter; the matching decoder reads them in
 * the same order through a ByteReader. Batches and forwarded states share one layout for the list
 * of states, so they differ only in the kind byte and the actor in front. Decoders refuse a packet
 * as a whole rather than return the part that was readable.
 */
#include "net/wire/Records.h"

#include "net/wire/Bytes.h"

#include <cmath>

namespace Zolt::Wire {

namespace {

// The caller keeps to MaxStatesPerBatch and MaxStateDataBytes, since the casts below keep just the
// low bits and ReadStates refuses larger values. A state takes 18 bytes plus its data, so a batch
// of one state with 10 data bytes is 2 + 18 + 10 = 30 bytes long.
void WriteStates(ByteWriter& w, std::span<const StateRecord> states) {
    w.U8(static_cast<std::uint8_t>(states.size()));
    for (const StateRecord& s : states) {
        w.U32(static_cast<std::uint32_t>(s.ViewId));
        w.U32(s.Sequence);
        w.F64(s.Timestamp);
        w.U16(static_cast<std::uint16_t>(s.Data.size()));
        w.Bytes(s.Data);
    }
}

std::optional<std::vector<StateRecord>> ReadStates(ByteReader& r) {
    std::size_t count = r.U8();
    // An empty batch is refused too, so a decoded list holds 1 to 64 states.
    if (!r.Ok() || count == 0 || count > MaxStatesPerBatch) return std::nullopt;
    std::vector<StateRecord> states;
    states.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        StateRecord s;
        std::uint32_t view = r.U32();
        s.Sequence = r.U32();
        s.Timestamp = r.F64();
        std::size_t length = r.U16();
        // The four reads above are checked together, before the length is used to take the data.
        // Views above 0x7fffffff would become negative as int32, and NaN or infinite times would
        // upset later comparisons.
        if (!r.Ok() || view > 0x7fffffffu || length > MaxStateDataBytes || !std::isfinite(s.Timestamp))
            return std::nullopt;
        auto data = r.Bytes(length);
        if (!r.Ok()) return std::nullopt;
        s.ViewId = static_cast<std::int32_t>(view);
        // The data is copied, so the records do not depend on the packet's memory.
        s.Data.assign(data.begin(), data.end());
        states.push_back(std::move(s));
    }
    // The list has to end the packet; bytes after the last state refuse the batch.
    if (!r.AtEnd()) return std::nullopt;
    return states;
}

} // namespace

std::optional<RecordKind> KindOf(std::span<const std::uint8_t> packet) {
    if (packet.empty()) return std::nullopt;
    // The byte is not checked against the known kinds, so callers must handle values that match no
    // enumerator.
    return static_cast<RecordKind>(packet[0]);
}

std::vector<std::uint8_t> EncodeStateBatch(std::span<const StateRecord> states) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.U8(static_cast<std::uint8_t>(RecordKind::StateBatch));
    WriteStates(w, states);
    return out;
}

std::optional<std::vector<StateRecord>> DecodeStateBatch(std::span<const std::uint8_t> packet) {
    ByteReader r(packet);
    if (r.U8() != static_cast<std::uint8_t>(RecordKind::StateBatch)) return std::nullopt;
    return ReadStates(r);
}

std::vector<std::uint8_t> EncodeForwardedStates(std::int32_t actor, std::span<const StateRecord> states) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.U8(static_cast<std::uint8_t>(RecordKind::ForwardedStates));
    w.U32(static_cast<std::uint32_t>(actor));
    WriteStates(w, states);
    return out;
}

std::optional<ForwardedStates> DecodeForwardedStates(std::span<const std::uint8_t> packet) {
    ByteReader r(packet);
    if (r.U8() != static_cast<std::uint8_t>(RecordKind::ForwardedStates)) return std::nullopt;
    std::uint32_t actor = r.U32();
    // EncodeForwardedStates sends a negative actor as a large unsigned number, for example -1 as
    // 0xffffffff, and it is refused here.
    if (!r.Ok() || actor > 0x7fffffffu) return std::nullopt;
    auto states = ReadStates(r);
    if (!states) return std::nullopt;
    return ForwardedStates{static_cast<std::int32_t>(actor), std::move(*states)};
}

std::vector<std::uint8_t> EncodePing(double clientTime) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.U8(static_cast<std::uint8_t>(RecordKind::Ping));
    w.F64(clientTime);
    return out;
}

std::optional<double> DecodePing(std::span<const std::uint8_t> packet) {
    ByteReader r(packet);
    if (r.U8() != static_cast<std::uint8_t>(RecordKind::Ping)) return std::nullopt;
    double t = r.F64();
    // This is the one length check, so it has to fail for a packet that is too short as well as
    // for one that is too long.
    if (!r.AtEnd() || !std::isfinite(t)) return std::nullopt;
    return t;
}

std::vector<std::uint8_t> EncodePong(const Pong& pong) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.U8(static_cast<std::uint8_t>(RecordKind::Pong));
    w.F64(pong.ClientTime);
    w.F64(pong.ServerTime);
    return out;
}

std::optional<Pong> DecodePong(std::span<const std::uint8_t> packet) {
    ByteReader r(packet);
    if (r.U8() != static_cast<std::uint8_t>(RecordKind::Pong)) return std::nullopt;
    // Braces evaluate their values from left to right, so the client time is read first, as
    // EncodePong writes it.
    Pong p{r.F64(), r.F64()};
    if (!r.AtEnd() || !std::isfinite(p.ClientTime) || !std::isfinite(p.ServerTime)) return std::nullopt;
    return p;
}

} // namespace Zolt::Wire

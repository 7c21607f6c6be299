/*
 * Turns a match record into checksummed little-endian bytes and back. Encoding appends every field
 * through a writer whose failure flag, once cleared, stays cleared and is tested at the end.
 * Decoding settles magic, size, version and checksum first, then reads the fields through a reader
 * that remembers a failure in the same way. The bytes carry no field names, so both directions
 * must keep the same order and widths, and a change to either needs its counterpart and a look at
 * the version tests.
 */
#include "replay/ReplayRecord.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace Zolt::Replay {

namespace {

// Collects the output. A value too wide for its field clears `Ok` but is still written, cut to
// size, so callers can write on and test the flag once.
class Writer {
public:
    std::vector<std::uint8_t> Bytes;
    bool Ok = true;

    void U8(unsigned v) {
        if (v > 0xff) Ok = false;
        Bytes.push_back(static_cast<std::uint8_t>(v));
    }
    void U16(unsigned v) {
        if (v > 0xffff) Ok = false;
        Unsigned(v, 2);
    }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void I64(std::int64_t v) { Unsigned(static_cast<std::uint64_t>(v), 8); }
    // Stores the bit pattern, so a duration or impulse comes back exactly, down to the sign of a
    // zero.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Text(const std::string& s, std::size_t limit) {
        if (s.size() > limit) Ok = false;
        U16(static_cast<unsigned>(s.size() & 0xffff));
        Bytes.insert(Bytes.end(), s.begin(), s.end());
    }

private:
    // Lowest byte first: 0x0102 in two bytes is written as 02 01.
    void Unsigned(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            Bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads what `Writer` wrote. After a failure every number reads as 0, every text as empty, and the
// position no longer moves, so a caller may read several fields before it tests `Ok`.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Ok() const { return _ok; }
    bool AtEnd() const { return _at == _bytes.size(); }
    std::size_t Left() const { return _bytes.size() - _at; }
    std::size_t At() const { return _at; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::int64_t I64() { return static_cast<std::int64_t>(Unsigned(8)); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Text(std::size_t limit) {
        std::size_t n = U16();
        // The length comes from the file, so it is held against the bytes left before any of them
        // is touched.
        if (n > limit || n > Left()) {
            _ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _at), n);
        _at += n;
        return s;
    }
    void Fail() { _ok = false; }

private:
    std::uint64_t Unsigned(int bytes) {
        if (!_ok || Left() < static_cast<std::size_t>(bytes)) {
            _ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(_bytes[_at + i]) << (8 * i);
        _at += bytes;
        return v;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

// Whether `v` lies within `limit` on either side of zero; NaN and the infinities fail.
bool Finite(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

bool ValidRating(int v) {
    return v >= 0 && v <= 255;
}

void WriteTeam(Writer& w, const TeamRecord& t) {
    w.Text(t.Name, MaxTextBytes);
    // The range is tested before the masks below, which would hide a bad value: 300 & 0xff is 44
    // and would pass `U8`.
    if (!ValidRating(t.Power) || !ValidRating(t.Time)) w.Ok = false;
    w.U8(static_cast<unsigned>(t.Power & 0xff));
    w.U8(static_cast<unsigned>(t.Time & 0xff));
    w.Text(t.Formation, MaxTextBytes);
}

TeamRecord ReadTeam(Reader& r) {
    TeamRecord t;
    t.Name = r.Text(MaxTextBytes);
    t.Power = r.U8();
    t.Time = r.U8();
    t.Formation = r.Text(MaxTextBytes);
    return t;
}

// Lets a decoding step set the reason and return in one statement; `error` may be null.
std::optional<ReplayRecord> Refuse(DecodeError* error, const char* message) {
    if (error) error->Message = message;
    return std::nullopt;
}

} // namespace

// The product wraps modulo 2^32 as the hash intends. Empty input returns `basis`, and passing an
// earlier result as `basis` continues that hash over further bytes.
std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint32_t basis) {
    std::uint32_t h = basis;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// Refuses in two ways: negative or non-finite values return at once, while values too wide for
// their field, such as 300 minutes, only clear `w.Ok` and are caught at the end.
std::optional<std::vector<std::uint8_t>> EncodeReplay(const ReplayRecord& r) {
    if (r.Frames.size() > MaxFrames || r.Flicks.size() > MaxFlicks) return std::nullopt;
    Writer w;
    w.Bytes.insert(w.Bytes.end(), std::begin(Magic), std::end(Magic));
    w.U16(FormatVersion);
    w.Text(r.GameVersion, MaxTextBytes);
    w.U32(r.BalanceDigest);
    w.I64(r.RecordedAt);
    w.Text(r.Player, MaxTextBytes);
    if (r.Mode < 0 || r.Pitch < 0 || r.Minutes < 0) return std::nullopt;
    w.U8(static_cast<unsigned>(r.Mode));
    if (r.Level < 0 || r.Level > 2 || r.AutoplayLevel < 0 || r.AutoplayLevel > 3) return std::nullopt;
    // Bit 0 is `Autoplay`, bits 1-2 `Level`, bits 3-4 `AutoplayLevel`: true, 2 and 3 give 1 + 4 +
    // 24 = 29. The range test above keeps each value inside its bits.
    w.U8((r.Autoplay ? 1u : 0u) | static_cast<unsigned>(r.Level) << 1 |
         static_cast<unsigned>(r.AutoplayLevel) << 3);
    w.U32(r.Seed);
    w.U8(static_cast<unsigned>(r.Minutes));
    w.U8(static_cast<unsigned>(r.Pitch));
    WriteTeam(w, r.Home);
    WriteTeam(w, r.Away);
    if (!Finite(r.LoadTime, 1e30f) || !Finite(r.LoadFrameSeconds, MaxFrameSeconds) || r.LoadFrameSeconds < 0)
        return std::nullopt;
    w.F32(r.LoadTime);
    w.F32(r.LoadFrameSeconds);
    // Frames as runs of equal durations: a run at a fixed frame time is one entry.
    std::vector<std::pair<unsigned, float>> runs;
    for (float f : r.Frames) {
        if (!Finite(f, MaxFrameSeconds) || f < 0) return std::nullopt;
        // Bits are compared, not values, since 0.0 == -0.0 would merge two different durations. A
        // run stops at 65535 to fit its u16 count: 70000 equal frames become runs of 65535 and
        // 4465.
        if (!runs.empty() && runs.back().first < 0xffff &&
            std::bit_cast<std::uint32_t>(runs.back().second) == std::bit_cast<std::uint32_t>(f))
            ++runs.back().first;
        else
            runs.emplace_back(1u, f);
    }
    w.U32(static_cast<std::uint32_t>(runs.size()));
    for (auto [count, f] : runs) {
        w.U16(count);
        w.F32(f);
    }
    w.U32(static_cast<std::uint32_t>(r.Flicks.size()));
    for (const FlickRecord& f : r.Flicks) {
        if (!Finite(f.X, MaxImpulse) || !Finite(f.Y, MaxImpulse) || !Finite(f.Z, MaxImpulse) || f.Disc < 0)
            return std::nullopt;
        w.U32(f.Frame);
        w.U8(static_cast<unsigned>(f.From));
        w.U8(static_cast<unsigned>(f.By));
        w.U8(static_cast<unsigned>(f.Disc));
        w.F32(f.X);
        w.F32(f.Y);
        w.F32(f.Z);
    }
    if (r.HomeGoals < 0 || r.AwayGoals < 0) return std::nullopt;
    w.U8(static_cast<unsigned>(r.HomeGoals));
    w.U8(static_cast<unsigned>(r.AwayGoals));
    w.Text(r.ResultLine, MaxResultLineBytes);
    // The hash is computed before `U32` appends it, so it covers everything but itself.
    w.U32(Fnv1a(w.Bytes));
    if (!w.Ok || w.Bytes.size() > MaxFileBytes) return std::nullopt;
    return std::move(w.Bytes);
}

std::optional<ReplayRecord> DecodeReplay(std::span<const std::uint8_t> bytes, DecodeError* error) {
    // The size test must come first: it keeps `memcmp` inside the buffer and leaves two bytes for
    // the version.
    if (bytes.size() < sizeof Magic + 2 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return Refuse(error, "This file is not a Zolt replay.");
    if (bytes.size() > MaxFileBytes) return Refuse(error, "This replay is damaged: it is too large.");
    Reader r(bytes.subspan(sizeof Magic));
    std::uint16_t version = r.U16();
    // Tested ahead of the checksum, so a file in another format is reported by its version and not
    // as damaged.
    if (version < OldestFormatVersion || version > FormatVersion) {
        if (error)
            error->Message = "This replay was saved in format " + std::to_string(version) +
                             "; this version of Zolt plays formats " + std::to_string(OldestFormatVersion) +
                             " to " + std::to_string(FormatVersion) + " only.";
        return std::nullopt;
    }
    // Magic, version and checksum need 14 bytes; with fewer, the checksum would overlap the header
    // and `body` would be too short for the `subspan` below.
    if (bytes.size() < sizeof Magic + 2 + 4) return Refuse(error, "This replay is damaged: it is cut short.");
    std::span<const std::uint8_t> body = bytes.first(bytes.size() - 4);
    Reader tail(bytes.last(4));
    if (Fnv1a(body) != tail.U32())
        return Refuse(error, "This replay is damaged: its checksum does not match.");
    // The reader starts again on `body`, which ends before the checksum, so `AtEnd` below means
    // that the last field ended exactly there.
    r = Reader(body.subspan(sizeof Magic + 2));

    ReplayRecord out;
    out.GameVersion = r.Text(MaxTextBytes);
    out.BalanceDigest = r.U32();
    out.RecordedAt = r.I64();
    // Format 1 has the mode at this point; reading a text there would shift every later field.
    if (version >= 2) out.Player = r.Text(MaxTextBytes);
    out.Mode = r.U8();
    std::uint8_t flags = r.U8();
    out.Autoplay = (flags & 1) != 0;
    out.Level = (flags >> 1) & 3;
    out.AutoplayLevel = (flags >> 3) & 3;
    // The three unused bits must be zero. `Level` has room for 3 but no such level exists, whereas
    // all four values of `AutoplayLevel` are valid.
    if (flags >> 5 || out.Level > 2) r.Fail();
    out.Seed = r.U32();
    out.Minutes = r.U8();
    out.Pitch = r.U8();
    out.Home = ReadTeam(r);
    out.Away = ReadTeam(r);
    out.LoadTime = r.F32();
    out.LoadFrameSeconds = r.F32();
    if (!Finite(out.LoadTime, 1e30f) || !Finite(out.LoadFrameSeconds, MaxFrameSeconds) ||
        out.LoadFrameSeconds < 0)
        r.Fail();
    std::uint32_t runs = r.U32();
    // Each run takes 6 bytes: a count beyond what is left is refused before anything is reserved.
    if (!r.Ok() || runs > MaxFrameRuns || runs > r.Left() / 6)
        return Refuse(error, "This replay is damaged.");
    for (std::uint32_t i = 0; i < runs && r.Ok(); ++i) {
        std::uint16_t count = r.U16();
        float f = r.F32();
        // The total is checked before the insert, because a run of 6 bytes can expand to 65535
        // floats: nine full runs make 589815 frames, and a tenth would pass `MaxFrames`.
        if (count == 0 || !Finite(f, MaxFrameSeconds) || f < 0 || out.Frames.size() + count > MaxFrames) {
            r.Fail();
            break;
        }
        out.Frames.insert(out.Frames.end(), count, f);
    }
    std::uint32_t flicks = r.U32();
    // A flick takes 4 + 3 + 3 x 4 = 19 bytes, so a count the remaining bytes cannot hold is
    // refused before the reserve.
    if (!r.Ok() || flicks > MaxFlicks || flicks > r.Left() / 19)
        return Refuse(error, "This replay is damaged.");
    out.Flicks.reserve(flicks);
    for (std::uint32_t i = 0; i < flicks && r.Ok(); ++i) {
        FlickRecord f;
        f.Frame = r.U32();
        std::uint8_t side = r.U8(), by = r.U8();
        // A bad value only marks the reader as failed; the loop then ends at its next test and the
        // record is refused below.
        if (side > 1 || by > 1) r.Fail();
        f.From = static_cast<Side>(side);
        f.By = static_cast<FlickedBy>(by);
        f.Disc = r.U8();
        f.X = r.F32();
        f.Y = r.F32();
        f.Z = r.F32();
        if (!Finite(f.X, MaxImpulse) || !Finite(f.Y, MaxImpulse) || !Finite(f.Z, MaxImpulse)) r.Fail();
        // Flicks come in the order they were made.
        if (!out.Flicks.empty() && f.Frame < out.Flicks.back().Frame) r.Fail();
        out.Flicks.push_back(f);
    }
    out.HomeGoals = r.U8();
    out.AwayGoals = r.U8();
    out.ResultLine = r.Text(MaxResultLineBytes);
    // Catches any failure since the last test, as well as bytes left over after the result line.
    if (!r.Ok() || !r.AtEnd()) return Refuse(error, "This replay is damaged.");
    return out;
}

} // namespace Zolt::Replay

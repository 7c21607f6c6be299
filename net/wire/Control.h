#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zolt::Wire {

/// The deepest nesting of arrays and maps a control message may hold.
constexpr int MaxNestingDepth = 16;

/// One control message: its operation or notice code and its fields (a map that also holds "op").
struct ControlMessage {
    std::uint8_t Code = 0;
    nlohmann::json Body;
};

/// MessagePack of `body` (a map) with "op" = `code` added.
std::vector<std::uint8_t> EncodeControl(std::uint8_t code, nlohmann::json body);

/// MessagePack bytes to a value; none when they are malformed, have trailing bytes or nest deeper
/// than `MaxNestingDepth`. Never throws.
std::optional<nlohmann::json> DecodeMessagePack(std::span<const std::uint8_t> bytes);

/// A control message from bytes: a MessagePack map with an unsigned "op" below 256. None when the
/// bytes are longer than `maxBytes` or malformed. Never throws.
std::optional<ControlMessage> DecodeControl(std::span<const std::uint8_t> bytes, std::size_t maxBytes);

} // namespace Zolt::Wire

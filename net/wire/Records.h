#pragma once

#include "net/wire/Protocol.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// The fixed little-endian records of the stream and clock channels.
///
/// State batch (client -> relay):  u8 kind=1, u8 count, count x state
/// Forwarded (relay -> client):    u8 kind=2, u32 sender actor, u8 count, count x state
/// State:                          u32 view id, u32 sequence, f64 sending time on the shared
///                                 clock, u16 length, length bytes of the view's own data
/// Ping (client -> relay):         u8 kind=3, f64 client clock
/// Pong (relay -> client):         u8 kind=4, f64 client clock echoed, f64 relay clock
namespace Zolt::Wire {

constexpr std::size_t MaxStatesPerBatch = 64;
constexpr std::size_t MaxStateDataBytes = 1024;

struct StateRecord {
    std::int32_t ViewId = 0;
    std::uint32_t Sequence = 0;
    double Timestamp = 0;
    std::vector<std::uint8_t> Data;
};

struct ForwardedStates {
    std::int32_t Actor = 0;
    std::vector<StateRecord> States;
};

struct Pong {
    double ClientTime = 0;
    double ServerTime = 0;
};

/// The kind byte of a stream or clock packet; none for an empty packet.
std::optional<RecordKind> KindOf(std::span<const std::uint8_t> packet);

std::vector<std::uint8_t> EncodeStateBatch(std::span<const StateRecord> states);
/// None when the batch is cut short, too long, holds too many states, a state too large, or a
/// negative view id. Never throws.
std::optional<std::vector<StateRecord>> DecodeStateBatch(std::span<const std::uint8_t> packet);

std::vector<std::uint8_t> EncodeForwardedStates(std::int32_t actor, std::span<const StateRecord> states);
std::optional<ForwardedStates> DecodeForwardedStates(std::span<const std::uint8_t> packet);

std::vector<std::uint8_t> EncodePing(double clientTime);
std::optional<double> DecodePing(std::span<const std::uint8_t> packet);
std::vector<std::uint8_t> EncodePong(const Pong& pong);
std::optional<Pong> DecodePong(std::span<const std::uint8_t> packet);

} // namespace Zolt::Wire

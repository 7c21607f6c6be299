#pragma once

#include "net/wire/Control.h"
#include "net/wire/Protocol.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

/// The operations a relay client sends, as typed records with their encoders (used by the client)
/// and their strict decoders (used by the relay on untrusted input).
namespace Zolt::Wire {

constexpr std::size_t MaxUserIdLength = 64;
constexpr std::size_t MaxTokenLength = 512;
constexpr std::size_t MaxRoomNameLength = 128;
constexpr std::size_t MaxMethodNameLength = 64;
constexpr std::size_t MaxExpectedUsers = 16;
constexpr std::size_t MaxTypedCodeLength = 32;
constexpr std::int64_t MaxTtlMs = 24 * 3600 * 1000;

struct Authenticate {
    std::string UserId; ///< "username": the backend player id
    std::string Token;  ///< "token": the backend's realtime token
    std::string AppVersion;
};

/// The options of a new room.
struct RoomOptions {
    int MaxPlayers = 0; ///< 0: no limit but the relay's own
    bool PublishUserId = true;
    bool IsVisible = true;
    bool IsOpen = true;
    std::int64_t PlayerTtlMs = 0;    ///< how long a dropped player keeps its place; 0: removed at once
    std::int64_t EmptyRoomTtlMs = 0; ///< how long a room without players stays; 0: removed at once
    std::vector<std::string> ExpectedUsers;
    /// A room for two players who meet by a code: the relay names it, makes its code, and never
    /// lets a random join or a join by name (but a returning player's) into it.
    bool Private = false;
};

struct JoinRandomRoom {};

struct CreateRoom {
    std::string Name; ///< empty: the relay makes one up
    RoomOptions Options;
    nlohmann::json Properties = nlohmann::json::object();
};

struct JoinRoom {
    std::string Name;
};

/// Joins the private room waiting under `Code` (as typed: the relay reads it with
/// `NormaliseRoomCode`).
struct JoinByCode {
    std::string Code;
};

struct LeaveRoom {};

/// Merged into the room's custom properties by key; a null value removes the key.
struct SetProperties {
    nlohmann::json Properties = nlohmann::json::object();
};

struct SetRoomState {
    std::optional<bool> IsOpen;
    std::optional<bool> IsVisible;
    std::optional<std::vector<std::string>> ExpectedUsers;
};

struct RaiseEvent {
    std::uint8_t Code = 0;
    nlohmann::json Content; ///< null when the event has none
    EventCaching Caching = EventCaching::DoNotCache;
    Receivers To = Receivers::Others;
    /// "i": the sender's number for the event, rising with each one it raises in the room (0:
    /// none). The relay confirms what it kept (`Notice::EventsKept`), passes the number on, and
    /// takes a number it already kept from the same player as a repeat: it goes nowhere again.
    std::uint64_t Number = 0;
};

/// This client has had the numbered events of actor `Sender` up to `UpTo` (they leave the cache).
struct EventsReceived {
    std::int32_t Sender = 0;
    std::uint64_t UpTo = 0;
};

struct RemoteCall {
    std::int32_t ViewId = 0;
    std::string Method;
    nlohmann::json Args = nlohmann::json::array();
    /// Room properties the call holds for ("e"): the relay passes it on only while each of them
    /// has that value (a key that is not set reads as null). Empty: always passed on.
    nlohmann::json Expected = nlohmann::json::object();
};

struct RequestOwnership {
    std::int32_t ViewId = 0;
};

struct TransferOwnership {
    std::int32_t ViewId = 0;
    std::int32_t NewOwner = 0;
};

/// How a device says its match ended.
enum class MatchEnding : std::uint8_t { FullTime = 0, ShootOut = 1, Forfeit = 2 };

/// A device's result of the match in its room, from its own side: goals with the shoot-out's,
/// the score at full time, and how the match ended. The relay keeps it for the match record.
struct ReportResult {
    int Own = 0;
    int Other = 0;
    int OwnAtFullTime = 0;
    int OtherAtFullTime = 0;
    MatchEnding Ending = MatchEnding::FullTime;
};

constexpr int MaxReportedGoals = 1000;

using Request = std::variant<Authenticate, JoinRandomRoom, CreateRoom, JoinRoom, LeaveRoom, SetProperties,
                             SetRoomState, RaiseEvent, RemoteCall, RequestOwnership, TransferOwnership,
                             ReportResult, JoinByCode, EventsReceived>;

/// The control-channel bytes of a request.
std::vector<std::uint8_t> Encode(const Request& request);
/// Room options as the create request carries them, and back (nothing when a field is wrong).
nlohmann::json RoomOptionsJson(const RoomOptions& options);
std::optional<RoomOptions> ParseRoomOptions(const nlohmann::json& body);

/// A request from a decoded control message; none when a field is missing, mistyped or out of its
/// limits, or the code names no operation. Never throws.
std::optional<Request> ParseRequest(const ControlMessage& message);

} // namespace Zolt::Wire

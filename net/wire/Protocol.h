#pragma once

#include <cstddef>
#include <cstdint>

/// The realtime relay's wire protocol, shared by `zolt-server` and the game's relay client.
///
/// Transport: ENet over UDP. Channel 0 carries control messages (reliable, MessagePack maps),
/// channel 1 carries state streams (unreliable, sequenced; fixed little-endian records), channel 2
/// carries the clock pings (unreliable).
namespace Zolt::Wire {

constexpr std::uint8_t ControlChannel = 0;
constexpr std::uint8_t StreamChannel = 1;
constexpr std::uint8_t ClockChannel = 2;
constexpr std::size_t ChannelCount = 3;

/// Operations a client sends on the control channel (the "op" field of the map).
enum class Op : std::uint8_t {
    Authenticate = 1,
    JoinRandomRoom = 2,
    CreateRoom = 3,
    JoinRoom = 4,
    LeaveRoom = 5,
    SetProperties = 6,
    SetRoomState = 7,
    RaiseEvent = 8,
    RemoteCall = 9,
    RequestOwnership = 10,
    TransferOwnership = 11,
    ReportResult = 12,
    /// Joins the private room that waits under a code ("k"); see RoomCode.h.
    JoinByCode = 13,
    /// The events of one sender that this client has had, up to a number: they leave the room's
    /// cache ("s" the sender's actor, "i" the number).
    EventsReceived = 14,
};

/// Messages the relay sends on the control channel (the "op" field of the map).
enum class Notice : std::uint8_t {
    Authenticated = 100,
    OperationFailed = 101,
    JoinedRoom = 102,
    LeftRoom = 103,
    PlayerEntered = 104,
    PlayerLeft = 105,
    MasterClientSwitched = 106,
    PropertiesChanged = 107,
    RoomStateChanged = 108,
    Event = 109,
    RemoteCall = 110,
    OwnershipRequest = 111,
    OwnershipChanged = 112,
    /// The room the client asked for lives on another relay of the cluster: "h" its host, "p" its
    /// port, "n" the room to join there (a seat is kept for the client for a few seconds); "k" the
    /// code to join by there, when the client asked by code.
    Redirect = 113,
    /// The numbered events of this client that the relay has kept, up to "i": the relay holds them
    /// (in its archive when it has one) and takes a repeat of any of them as the same event.
    EventsKept = 114,
};

/// Why the relay closed a connection (the data of ENet's disconnect).
enum class DisconnectReason : std::uint32_t {
    None = 0,
    AuthenticationFailed = 1,
    AuthenticationTimeout = 2,
    NotAuthenticated = 3,
    ServerFull = 4,
    ServerStopping = 5,
    TooManyBadMessages = 6,
};

/// Error codes of `OperationFailed`.
enum class ErrorCode : std::int32_t {
    NoRandomMatchFound = 32760,
    GameDoesNotExist = 32758,
    GameFull = 32765,
    GameClosed = 32764,
    GameIdAlreadyExists = 32766,
    AlreadyInRoom = 32743,
    NotInRoom = 32742,
    TooManyRooms = 32761,
    InvalidOperation = -2,
    LimitExceeded = 32741,
    NotAllowed = 32740,
};

/// Where a raised event goes.
enum class Receivers : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };

/// The largest number a raised event may carry (an exact integer of every MessagePack reader).
constexpr std::uint64_t MaxEventNumber = (std::uint64_t{1} << 53) - 1;

/// What a raised event does with the room's event cache.
enum class EventCaching : std::uint8_t {
    DoNotCache = 0,
    /// Delivered now and kept; replayed to every player who joins later.
    AddToRoomCache = 1,
    /// Delivered to nobody: removes the cached events with the same code and content (any content
    /// when the event has none).
    RemoveFromRoomCache = 2,
};

/// Stream and clock packets: the first byte names the record kind.
enum class RecordKind : std::uint8_t {
    StateBatch = 1,      ///< client -> relay: states of views the sender controls
    ForwardedStates = 2, ///< relay -> client: the same, with the sender's actor number
    Ping = 3,            ///< client -> relay: the client's clock
    Pong = 4,            ///< relay -> client: the client's clock echoed and the relay's clock
};

} // namespace Zolt::Wire

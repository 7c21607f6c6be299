/*
 * Brings two devices into one room and gathers what the match needs, driven by relay callbacks and
 * a per-frame poll. OnStart subscribes to the controller and sends the first request; ProcessRoom
 * then runs from OnJoinedRoom when the room already holds two players, or from OnPlayerEntered
 * when the second one arrives. It asks for the opponent's profile, OnProfile stores the id, and
 * that id lets OnUpdate start reading the pitch and the team from the room's properties. Once the
 * handlers are in place, failures go through Fail, which leaves the room before it finishes the
 * command.
 */
#include "net/JoinOrCreateGameState.h"

#include "app/AppModel.h"
#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "core/UnseededRandom.h"
#include "data/JSonSerializer.h"
#include "net/GetPlayerProfileCommand.h"
#include "net/wire/Protocol.h"

#include <random>

namespace Zolt::Net::States {

using Json = nlohmann::json;
using Quarnix::Core::MonoLog;
using Quarnix::Data::Serialization::JSonSerializer;

// The user's team is written into the room under this id, while the opponent's device looks it up
// by the player id in this user's backend profile. The two must agree, or the other device waits
// for a team it never finds. The model's player is only a fallback; the result is empty when
// neither source has an id.
std::string JoinOrCreateGameState::LocalPlayerId() {
    // The relay knows every player by the backend player id it signed in with.
    if (NetController* controller = Controller(); controller && !controller->Client().UserId().empty())
        return controller->Client().UserId();
    auto model = AppModel::Instance();
    return model && model->Player ? model->Player->Id : std::string();
}

void JoinOrCreateGameState::OnStart(const Quarnix::Core::Args& args) {
    NetState::OnStart(args);
    // The pointer form of any_cast gives null for another type, so an unexpected argument leaves
    // the default team, or no friend, instead of throwing.
    if (!args.empty())
        if (const auto* team = std::any_cast<UI::Game::GameTeam>(&args[0])) _localTeam = *team;
    if (args.size() > 1)
        if (const auto* friendMatch = std::any_cast<FriendMatch>(&args[1])) _friend = *friendMatch;
    Game = std::make_shared<Domain::GameInfo>();
    NetController* controller = Controller();
    if (!controller) {
        FinishCommand(false);
        return;
    }
    // The handlers go in before any request is sent, so that no answer arrives without a listener.
    _joinRandomFailed = controller->JoinRandomFailed.Add([this] { OnJoinRandomFailed(); });
    _joined = controller->JoinedRoom.Add([this] { OnJoinedRoom(); });
    _entered = controller->PlayerEntered.Add([this](const Online::Player& p) { OnPlayerEntered(p); });
    _createFailed = controller->CreateRoomFailed.Add(
        [this](int, const std::string& message) { Fail("Unable to create a room: " + message); });
    if (_friend) {
        _joinFailed =
            controller->JoinRoomFailed.Add([this](int code, const std::string&) { OnJoinFailed(code); });
        StartFriendMatch();
        return;
    }
    if (!controller->Client().JoinRandomRoom()) Fail("Unable to look for a room");
}

// Sends the one request that fits the kind of friend match; the answer comes later through the
// handlers OnStart added. The options matter only where this device makes the room. A created room
// gets an empty name, while a rematch uses the name both devices derived, such as "abc~r" after a
// match in "abc".
void JoinOrCreateGameState::StartFriendMatch() {
    Online::RelayClient& client = Controller()->Client();
    Wire::RoomOptions options;
    options.MaxPlayers = 2;
    options.PublishUserId = true;
    options.Private = true;
    bool sent = false;
    switch (_friend->What) {
    case FriendMatch::Kind::CreateCode:
        MonoLog::Log(MonoLogChannel::Debug, "Creating a room for a friend");
        sent = client.CreateRoom("", options);
        break;
    case FriendMatch::Kind::JoinCode:
        MonoLog::Log(MonoLogChannel::Debug, "Joining a friend's room by its code");
        sent = client.JoinByCode(_friend->Code);
        break;
    case FriendMatch::Kind::Rematch:
        if (_friend->MakesRoom) {
            // Only the last opponent is expected in the rematch room.
            options.ExpectedUsers = {_friend->Friend};
            sent = client.CreateRoom(_friend->Room, options);
        } else {
            sent = client.JoinRoom(_friend->Room);
        }
        break;
    }
    if (!sent) Fail("Unable to reach the friend's room");
}

void JoinOrCreateGameState::OnJoinFailed(int code) {
    if (!_friend) return;
    // Each refusal adds 0.5 s to the count, so refusals 1 to 20 each schedule another try and
    // bring it to 10; refusal 21 falls through to the failure below. The count holds the scheduled
    // pauses, not the time the relay takes to answer.
    if (_friend->What == FriendMatch::Kind::Rematch && !_friend->MakesRoom &&
        code == static_cast<int>(Wire::ErrorCode::GameDoesNotExist) && _rematchAsks < RematchWait) {
        // The other device makes the room: it may not have yet.
        _rematchAsks += RematchRetry;
        ScheduleUpdate(RematchRetry, false);
        return;
    }
    // This has to come before the code checks: a rematch has no typed code, so whatever error
    // remains is reported as the friend being gone.
    if (_friend->What == FriendMatch::Kind::Rematch)
        return Fail("The other player did not come back", FriendFailure::FriendGone);
    if (code == static_cast<int>(Wire::ErrorCode::LimitExceeded))
        return Fail("Too many wrong codes", FriendFailure::TooManyTries);
    if (code == static_cast<int>(Wire::ErrorCode::GameDoesNotExist) ||
        code == static_cast<int>(Wire::ErrorCode::NotAllowed))
        return Fail("No game waits under that code", FriendFailure::WrongCode);
    Fail("Unable to join the friend's room (" + std::to_string(code) + ")");
}

std::string JoinOrCreateGameState::Code() const {
    // A finished search shows no code, even if the room is still open.
    if (!_friend || _friend->What != FriendMatch::Kind::CreateCode || !IsRunning()) return {};
    // The controller this state runs on (a test may have more than one).
    const NetController* controller = GetGameObject().GetComponent<NetController>();
    if (!controller && NetController::Exists()) controller = NetController::Instance();
    const Online::RoomInfo* room = controller ? controller->Client().CurrentRoom() : nullptr;
    return room ? room->Code : std::string();
}

// Reached only in a random search, since a friend match never asks for a random room. The room
// takes the name of the new game's id, so both devices can later use the room's name as the
// match's id.
void JoinOrCreateGameState::OnJoinRandomFailed() {
    MonoLog::Log(MonoLogChannel::Debug, "No room to join, creating room " + Game->Id);
    Wire::RoomOptions options;
    options.MaxPlayers = 2;
    options.PublishUserId = true;
    options.IsVisible = true;
    options.IsOpen = true;
    options.PlayerTtlMs = 0;
    options.EmptyRoomTtlMs = 0;
    if (!Controller()->Client().CreateRoom(Game->Id, options)) Fail("Unable to create a room");
}

void JoinOrCreateGameState::OnJoinedRoom() {
    Online::RelayClient& client = Controller()->Client();
    const Online::RoomInfo* room = client.CurrentRoom();
    if (!room) return;
    int players = room->PlayerCount();
    MonoLog::LogFormat(MonoLogChannel::Debug, "Joined to room {0}, players inside:{1}",
                       {room->Name, players});

    // Starts from the properties already in the room, so that the other player's team and the
    // pitch are kept in what is written back.
    Json team = room->CustomProperties.is_object() ? room->CustomProperties : Json::object();
    // The team is stored as serialized text; OnUpdate ignores a team property that is not a
    // string.
    team[TeamKey(LocalPlayerId())] = JSonSerializer::Serialize(_localTeam);
    client.SetRoomProperties(team);

    if (players == 1) {
        // The first player in the room draws the pitch; whoever joins reads it.
        std::uniform_int_distribution<int> shift(0, 3);
        // The shift of 0 to 3 gives one of the values 1, 2, 4 or 8, each equally likely.
        GamePhysicType = static_cast<Enums::PhysicsType>(1 << shift(Quarnix::Core::UnseededRandom()));
        Json physics = client.CurrentRoom()->CustomProperties;
        physics[RoomProperty::Physics] = std::to_string(static_cast<int>(GamePhysicType));
        client.SetRoomProperties(physics);
    }
    if (players != 2) {
        // A friend is waited for as long as the user likes; a rematch for as long as the other
        // device asks for the room.
        if (!_friend) ScheduleUpdate(CreatorWait, false);
        if (_friend && _friend->What == FriendMatch::Kind::Rematch) ScheduleUpdate(RematchWait, false);
        return;
    }
    // Reached only by the device that came second. The first one drew the pitch itself, so its
    // _waitPhysics stays false and OnUpdate goes straight to the team.
    Game->Id = room->Name;
    // The creator writes the pitch just after entering: a joiner that came first waits for it.
    _waitPhysics = true;
    ProcessRoom();
}

void JoinOrCreateGameState::OnPlayerEntered(const Online::Player& player) {
    Online::RelayClient& client = Controller()->Client();
    const Online::RoomInfo* room = client.CurrentRoom();
    MonoLog::LogFormat(MonoLogChannel::Debug, "Player entered {0} number {1}",
                       {player.UserId, player.ActorNumber});
    if (!room || room->PlayerCount() != 2 || _processing) return;
    // For a friend match the wait is over once the friend is in. In a random search the timer runs
    // on and also limits the rest of the handshake.
    if (_friend) UnscheduleUpdate();
    client.SetRoomVisible(false);
    ProcessRoom();
}

void JoinOrCreateGameState::ProcessRoom() {
    const Online::RoomInfo* room = Controller()->Client().CurrentRoom();
    if (!room || _processing) return;
    // Stays set for the rest of the search, so that a later entry cannot ask for a second profile.
    _processing = true;
    MonoLog::Log(MonoLogChannel::Debug, "START GAME");
    // The match is known by its room: for a friend's room the relay chose the name.
    Game->Id = room->Name;
    // The room's master owns the match; the owner's id stays empty if the master is not among the
    // players.
    auto master = room->Players.find(room->MasterClientId);
    Game->OwnerId = master != room->Players.end() ? master->second.UserId : std::string();
    std::string self = LocalPlayerId();
    // The first active player other than this user is the opponent; the loop returns as soon as
    // that profile is asked for.
    for (const auto& [number, player] : room->Players) {
        if (player.IsInactive || player.UserId == self) continue;
        MonoLog::LogFormat(MonoLogChannel::Debug, "Opponent {0}", {player.UserId});
        // A side command of this state: a profile that comes after the search ended is dropped.
        auto* command =
            Controller()->StateMachine.Execute<Commands::GetPlayerProfileCommand>({player.UserId});
        if (!command) {
            Fail("Unable to get opponent profile");
            return;
        }
        // The answer may come after this state is gone, so the callback holds a Ref and checks it,
        // and that the state still runs, before touching anything.
        Engine::Ref<JoinOrCreateGameState> me(this);
        auto answer = [me](Commands::GetPlayerProfileCommand* c) {
            if (JoinOrCreateGameState* state = me.Get(); state && state->IsRunning()) state->OnProfile(c);
        };
        // Both outcomes lead to OnProfile: success passes the command with its result, failure
        // passes null. The cast holds because the responder sits on the very command created
        // above.
        command->AsyncToken.AddResponder(Quarnix::Core::Responder<Quarnix::Core::StateCommand>(
            [answer](Quarnix::Core::StateCommand* c) {
                answer(static_cast<Commands::GetPlayerProfileCommand*>(c));
            },
            [answer](Quarnix::Core::StateCommand*) { answer(nullptr); }));
        return;
    }
}

void JoinOrCreateGameState::OnProfile(Commands::GetPlayerProfileCommand* command) {
    if (!command) {
        Fail("Unable to get opponent profile");
        return;
    }
    const Online::AccountInfo& account = command->Result;
    Game->Opponent =
        std::make_shared<Domain::PlayerInfo>(account.PlayerId, account.DisplayName, account.AvatarUrl);
    // Set last, because a filled id is what opens OnUpdate.
    _opponentId = account.PlayerId;
}

// Polls each frame, since the other device's properties may arrive in any order after the profile.
// A missing property means try again next frame; an unreadable one ends the search.
void JoinOrCreateGameState::OnUpdate() {
    if (_opponentId.empty()) return;
    const Online::RoomInfo* room = Controller()->Client().CurrentRoom();
    if (!room) return;
    const Json& properties = room->CustomProperties;
    if (_waitPhysics) {
        auto physics = properties.find(RoomProperty::Physics);
        if (physics == properties.end()) return;
        try {
            // The creator writes the number as text, so "4" is parsed to 4; a plain number is
            // taken as well. Text that does not parse throws and is caught below.
            Json value = physics->is_string() ? Json::parse(physics->get<std::string>()) : *physics;
            if (!value.is_number_integer()) throw std::runtime_error("not a whole number");
            GamePhysicType = static_cast<Enums::PhysicsType>(value.get<int>());
        } catch (const std::exception& e) {
            Fail(std::string("Unreadable pitch in the room: ") + e.what());
            return;
        }
        // Cleared once read, so that a team that comes later does not cause the pitch to be parsed
        // again.
        _waitPhysics = false;
    }
    auto team = properties.find(TeamKey(_opponentId));
    if (team == properties.end() || !team->is_string()) return;
    try {
        auto parsed = JSonSerializer::Deserialize<UI::Game::GameTeam>(team->get<std::string>());
        if (!parsed) throw std::runtime_error("empty");
        OpponentTeam = *parsed;
    } catch (const std::exception& e) {
        Fail(std::string("Unreadable opponent team: ") + e.what());
        return;
    }
    FinishCommand(true);
}

// Serves two timers. On the rematch's joining side, still outside a room, it is the pause between
// two tries; otherwise it is the end of a wait.
void JoinOrCreateGameState::OnScheduledUpdate() {
    if (_friend && _friend->What == FriendMatch::Kind::Rematch) {
        if (!_friend->MakesRoom && !Controller()->Client().CurrentRoom()) {
            if (!Controller()->Client().JoinRoom(_friend->Room)) Fail("Unable to reach the friend's room");
            return;
        }
        Fail("The other player did not come back", FriendFailure::FriendGone);
        return;
    }
    Fail("Nobody joined in time");
}

// The check for a running state makes a second failure harmless, since several handlers may report
// one. Failure is set before FinishCommand, so that whoever hears of the end can already read the
// reason.
void JoinOrCreateGameState::Fail(const std::string& why, FriendFailure failure) {
    if (!IsRunning()) return;
    Failure = failure;
    MonoLog::Log(MonoLogChannel::Error, why);
    if (NetController* controller = Controller(); controller && controller->Client().CurrentRoom())
        controller->Client().LeaveRoom();
    FinishCommand(false);
}

void JoinOrCreateGameState::OnReleaseResources() {
    // The controller may already be gone at shutdown, and its events with it. Otherwise the
    // handlers must be removed, because they capture this state.
    if (NetController::Exists()) {
        NetController* controller = NetController::Instance();
        controller->JoinRandomFailed.Remove(_joinRandomFailed);
        controller->JoinedRoom.Remove(_joined);
        controller->PlayerEntered.Remove(_entered);
        controller->CreateRoomFailed.Remove(_createFailed);
        controller->JoinRoomFailed.Remove(_joinFailed);
    }
    _joinRandomFailed = _joined = _entered = _createFailed = _joinFailed = 0;
    NetState::OnReleaseResources();
}

} // namespace Zolt::Net::States

#pragma once

#include "app/GameInfo.h"
#include "app/GameTeam.h"
#include "app/PhysicsType.h"
#include "core/AsyncToken.h"
#include "net/FriendMatch.h"
#include "net/NetState.h"

#include "engine/Ref.h"

#include <memory>
#include <string>

namespace Zolt::Net::Commands {
class GetPlayerProfileCommand;
}

namespace Zolt::Net::States {

/// Finds or makes a two-player room and collects the opponent: joins a random room, or creates
/// one when there is none; writes the user's team (and, as the room's first player, the pitch)
/// into the room; learns who owns the match; reads the opponent's profile and team. Argument: the
/// user's `GameTeam`. Succeeds with `Game`, `OpponentTeam` and `GamePhysicType`; fails when the
/// creator's wait for an opponent ends (`CreatorWait` seconds after it entered the room, the
/// whole handshake included) or the opponent's profile cannot be read. The room is left on failure.
///
/// With a `FriendMatch` as the second argument it meets that friend instead: it makes a private
/// room and waits, with no limit, until the friend is in (`Code()` is the room's code meanwhile),
/// or joins the room under the friend's code, or meets the last opponent for a rematch (the device
/// that makes the room owns the match; the other asks for it for `RematchWait` seconds). It never
/// takes a random room; `Failure` says why it failed.
class JoinOrCreateGameState : public NetState {
public:
    static constexpr float CreatorWait = 8;
    static constexpr float RematchWait = 10;
    static constexpr float RematchRetry = 0.5f;
    static std::string TeamKey(const std::string& playerId) { return RoomProperty::Team(playerId); }

    std::shared_ptr<Domain::GameInfo> Game;
    UI::Game::GameTeam OpponentTeam;
    Enums::PhysicsType GamePhysicType = Enums::PhysicsType::Regular;
    FriendFailure Failure = FriendFailure::None;
    /// The code of the private room this device made, while it waits for the friend ("" otherwise).
    std::string Code() const;
    bool IsFriendMatch() const { return _friend.has_value(); }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnUpdate() override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void OnJoinRandomFailed();
    void OnJoinedRoom();
    void OnPlayerEntered(const Online::Player& player);
    void ProcessRoom();
    void OnProfile(Commands::GetPlayerProfileCommand* command);
    void Fail(const std::string& why, FriendFailure failure = FriendFailure::Other);
    void StartFriendMatch();
    void OnJoinFailed(int code);
    std::string LocalPlayerId();

    UI::Game::GameTeam _localTeam;
    bool _processing = false;
    bool _waitPhysics = false;
    std::string _opponentId;
    std::optional<FriendMatch> _friend;
    float _rematchAsks = 0; ///< seconds the rematch's joining side has asked for the room so far
    Quarnix::Core::HandlerId _joinRandomFailed = 0, _joined = 0, _entered = 0, _createFailed = 0,
                             _joinFailed = 0;
};

} // namespace Zolt::Net::States

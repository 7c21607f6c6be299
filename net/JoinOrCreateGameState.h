#pragma once

#include "app/GameInfo.h"
#include "app/GameTeam.h"
#include "app/PhysicsType.h"
#include "core/AsyncToken.h"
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
class JoinOrCreateGameState : public NetState {
public:
    static constexpr float CreatorWait = 8;
    static std::string TeamKey(const std::string& playerId) { return RoomProperty::Team(playerId); }

    std::shared_ptr<Domain::GameInfo> Game;
    UI::Game::GameTeam OpponentTeam;
    Enums::PhysicsType GamePhysicType = Enums::PhysicsType::Regular;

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
    void Fail(const std::string& why);
    std::string LocalPlayerId();

    UI::Game::GameTeam _localTeam;
    bool _processing = false;
    bool _waitPhysics = false;
    std::string _opponentId;
    Quarnix::Core::HandlerId _joinRandomFailed = 0, _joined = 0, _entered = 0, _createFailed = 0;
};

} // namespace Zolt::Net::States

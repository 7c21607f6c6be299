/*
 * Steps through waiting for the match clock, waiting for CutAt, holding the connection down and
 * being over. A negative CutAt keeps it idle.
 */
#include "scripted/ConnectionCut.h"

#include "modes/remote/RemoteMatchTimerCommand.h"
#include "net/NetController.h"

#include "engine/Time.h"
#include "engine/World.h"

namespace Zolt::Scripted {

void ConnectionCut::Update() {
    if (_over || CutAt < 0 || !Net::NetController::Exists()) return;
    double now = Engine::Time::UnscaledTime();
    if (_matchStart < 0) {
        if (Engine::FindObjectOfType<UI::Game::Commands::RemoteMatchTimerCommand>()) _matchStart = now;
        return;
    }
    if (_cutStart < 0) {
        if (now - _matchStart < CutAt) return;
        _cutStart = now;
    }
    // Tested before disconnecting, so a CutFor of 0 ends the cut without touching the connection.
    // With CutAt 30 and CutFor 10, it is held down from second 30 to 40.
    if (now - _cutStart >= CutFor) {
        _over = true;
        return;
    }
    auto& client = Net::NetController::Instance()->Client();
    if (client.State() != Online::ClientState::Disconnected &&
        client.State() != Online::ClientState::Disconnecting)
        client.Disconnect();
}

} // namespace Zolt::Scripted

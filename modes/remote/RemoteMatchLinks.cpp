/*
 * Subscribes to the net controller's goal, phrase and status events and passes them on to the
 * online scene and its top panel. The goal handlers are added once, when `Of` first creates the
 * component; the panel's handlers come with `LinkPanel`, which can be called again for a new
 * panel. The handler ids kept in the component are what later takes the subscriptions off again.
 */
#include "modes/remote/RemoteMatchLinks.h"

#include "match/scene/GameSceneController.h"
#include "match/scene/RemoteTopPanelPopupController.h"
#include "modes/remote/RemoteMatchResume.h"
#include "net/NetController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands::Remote {

using Net::NetController;

// The lookup comes first because each `LinkGoals` call adds handlers: a second component on the
// same object would count every reported goal twice.
RemoteMatchLinks& RemoteMatchLinks::Of(GameSceneController& controller) {
    if (auto* links = controller.GetGameObject().GetComponent<RemoteMatchLinks>()) return *links;
    auto* links = controller.GetGameObject().AddComponent<RemoteMatchLinks>();
    links->LinkGoals(controller);
    return *links;
}

void RemoteMatchLinks::LinkGoals(GameSceneController& controller) {
    NetController* net = NetController::Instance();
    // The handlers hold a `Ref` and test it on each goal, so a report that finds no scene is
    // skipped.
    Engine::Ref<GameSceneController> scene = &controller;
    // The device that counted the goal also judged whether it was the kick-off foul.
    _goalForLocal = net->GoalForLocalHandler.Add([scene](std::optional<bool> foul) {
        if (GameSceneController* c = scene.Get()) {
            c->GoalForLocal(foul);
            // Kept after the goal rule has run, so that the file gets the score and fouls as that
            // rule left them.
            RemoteMatchResume::KeepScore(*c);
        }
    });
    _goalForRemote = net->GoalForRemoteHandler.Add([scene](std::optional<bool> foul) {
        if (GameSceneController* c = scene.Get()) {
            c->GoalForRemote(foul);
            RemoteMatchResume::KeepScore(*c);
        }
    });
}

void RemoteMatchLinks::LinkPanel(PopUps::RemoteTopPanelPopupController& panel) {
    NetController* net = NetController::Instance();
    // The send handler's id belongs to the old panel's own event, so it must come off before
    // `_panel` is replaced. An id of 0 means nothing was added yet.
    if (auto* old = _panel.Get(); old && _send) old->OnSendMessage.Remove(_send);
    if (_message) net->OpponentSendMessage.Remove(_message);
    if (_status) net->OpponentUpdateStatus.Remove(_status);
    _panel = &panel;
    _send = panel.OnSendMessage.Add([](Enums::MessageType type) {
        if (NetController::Exists()) NetController::Instance()->SendMessage(type);
    });
    // This handler and the status one capture `this`, so they must be removed before the component
    // goes.
    _message = net->OpponentSendMessage.Add([this](Enums::MessageType type) {
        if (auto* p = _panel.Get()) p->AcceptMessage(type);
    });
    _status = net->OpponentUpdateStatus.Add([this](bool online) {
        if (auto* p = _panel.Get()) p->UpdateOpponentStatus(online);
    });
}

void RemoteMatchLinks::OnReleaseResources() {
    if (NetController::Exists()) {
        NetController* net = NetController::Instance();
        net->GoalForLocalHandler.Remove(_goalForLocal);
        net->GoalForRemoteHandler.Remove(_goalForRemote);
        net->OpponentSendMessage.Remove(_message);
        net->OpponentUpdateStatus.Remove(_status);
    }
    if (auto* p = _panel.Get(); p && _send) p->OnSendMessage.Remove(_send);
    _goalForLocal = _goalForRemote = _message = _status = _send = 0;
    QxComponent::OnReleaseResources();
}

PopUps::RemoteTopPanelPopupController* OpenRemoteTopPanel(GameSceneController& c) {
    auto* panel = Quarnix::UI::UIManager::OpenPopUp<PopUps::RemoteTopPanelPopupController>();
    if (!panel) return nullptr;
    c.TopPanel = panel;
    panel->InitData(c.Model->Player(), c.Model->Opponent(), c.Model->Duration, c.Model->PauseTimer);
    if (auto* p = panel->_localPlayer.Get()) p->SetTeam(c.Model->LocalTeam.Team.Name);
    if (auto* p = panel->_remotePlayer.Get()) p->SetTeam(c.Model->OponentTeam.Team.Name);
    panel->UpdateScore(c.Model->Score);
    return panel;
}

} // namespace Zolt::UI::Game::Strategy::Commands::Remote

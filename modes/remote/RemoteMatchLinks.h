#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"

namespace Zolt::UI::Game {
class GameSceneController;
namespace PopUps {
class RemoteTopPanelPopupController;
}
} // namespace Zolt::UI::Game

namespace Zolt::UI::Game::Strategy::Commands::Remote {

/// What ties an online match scene to the net controller for the whole match: the opponent's goal
/// reports reach the scene's goal rule, and the online top panel's chat and the opponent's status
/// travel both ways. It lives on the scene controller's object and lets go when the scene ends.
class RemoteMatchLinks : public Quarnix::UI::QxComponent {
public:
    /// The links of `controller`'s scene, made (with the goal reports) on first use.
    static RemoteMatchLinks& Of(GameSceneController& controller);
    /// Phrases both ways and the opponent's comings and goings, for `panel`.
    void LinkPanel(PopUps::RemoteTopPanelPopupController& panel);

protected:
    void OnReleaseResources() override;

private:
    void LinkGoals(GameSceneController& controller);

    Engine::Ref<PopUps::RemoteTopPanelPopupController> _panel;
    Quarnix::Core::HandlerId _goalForLocal = 0;
    Quarnix::Core::HandlerId _goalForRemote = 0;
    Quarnix::Core::HandlerId _message = 0;
    Quarnix::Core::HandlerId _status = 0;
    Quarnix::Core::HandlerId _send = 0;
};

/// Opens the online top panel as the scene's `TopPanel`, filled with both players and teams.
PopUps::RemoteTopPanelPopupController* OpenRemoteTopPanel(GameSceneController& controller);

} // namespace Zolt::UI::Game::Strategy::Commands::Remote

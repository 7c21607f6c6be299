#pragma once

#include "core/Event.h"
#include "engine/Ref.h"
#include "match/scene/GameState.h"

namespace Zolt::UI::Game::Components {
class AIPlayerComponent;
}

namespace Zolt::UI::Game::Scripted {

/// The user's turn played by the computer: a computer side shoots one of the user's discs (the
/// shoot-out kicker during a shoot-out). Like the user's turn it ends with that shot, or when the
/// turn time is up.
class AutoplayTurnCommand : public GameState {
public:
    /// The computer side that plays the user's team in `controller`'s scene, made on first use.
    static Components::AIPlayerComponent* AutoPlayer(GameSceneController& controller);
    static constexpr const char* AutoPlayerName = "AutoPlayer";

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    Engine::Ref<Components::AIPlayerComponent> _player;
    Quarnix::Core::HandlerId _shotHandler = 0;
};

} // namespace Zolt::UI::Game::Scripted

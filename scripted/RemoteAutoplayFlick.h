#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/scene/GameState.h"

namespace Zolt::UI::Game::Components {
class AIPlayerComponent;
}

namespace Zolt::UI::Game::Scripted {

/// The user's turn of an online match played by the computer, beside the mode's own turn command:
/// after a pause like the computer's, one of the user's discs is dragged and let go as a finger
/// would, so the flick reaches the other device through the online turn like the user's own.
/// While the discs take no flick (offline), it waits.
class RemoteAutoplayFlick : public GameState {
public:
    static constexpr float MinDrag = 0.75f * 3;
    /// Degrees either way.
    static constexpr float MaxAimError = 4;
    static constexpr const char* PlayerName = "RemoteAutoPlayer";
    /// The computer side that flicks the user's team, made on first use.
    static Components::AIPlayerComponent* Player(GameSceneController& controller);

protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    Engine::Routine Flick();

    Engine::Ref<Components::AIPlayerComponent> _player;
};

} // namespace Zolt::UI::Game::Scripted

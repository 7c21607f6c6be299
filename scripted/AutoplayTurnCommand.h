#pragma once

#include "match/scene/ComputerLevel.h"

#include <optional>

#include "core/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "match/scene/GameState.h"

namespace Zolt::UI::Game::Components {
class AIPlayerComponent;
}

namespace Zolt::UI::Game::Scripted {

/// The user's turn played by the computer: after a pause like the computer's, a computer side
/// chooses one of the user's discs (the shoot-out kicker during a shoot-out) and aims it as the
/// computer does, and the flick is struck a little off that aim and at 75 to 100 % of the strength,
/// as a person's is. Like the user's turn it ends with that flick, or when the turn time is up.
class AutoplayTurnCommand : public GameState {
public:
    /// The computer side that plays the user's team in `controller`'s scene, made on first use.
    static Components::AIPlayerComponent* AutoPlayer(GameSceneController& controller);
    static constexpr const char* AutoPlayerName = "AutoPlayer";
    static constexpr float MinStrength = 0.75f;
    /// Degrees either way.
    static constexpr float MaxAimError = 4;
    /// When set, the user's side plays as the computer does at this level instead.
    std::optional<ComputerLevel> Level;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    Engine::Routine Shot(float power);
    void Shoot(float power);

    Engine::Ref<Components::AIPlayerComponent> _player;
    Engine::RoutineId _shot{};
};

} // namespace Zolt::UI::Game::Scripted

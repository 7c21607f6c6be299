#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "engine/Ref.h"
#include "match/MatchResult.h"
#include "match/MoveData.h"

#include <cstdint>

namespace Zolt::UI::Game {
class GameSceneController;
namespace Components {
class AIPlayerComponent;
}
} // namespace Zolt::UI::Game

namespace Zolt::UI::Game::Scripted {

/// Watches one match from the side for scripted runs: flicks, goals, fouls, the score at full time
/// and the shoot-out. It reads what the rules leave in the match model and never changes it.
class MatchRecorder : public Quarnix::UI::QxComponent {
public:
    int Moves = 0;
    /// Goals given, regular time and shoot-out together.
    int Goals = 0;
    int Fouls = 0;
    bool Shootout = false;
    /// The score when regular time ended (the final score when there was no shoot-out).
    Domain::MatchResult::Score RegularScore{0, 0, true};
    /// Shoot-out kicks taken.
    int Kicks = 0;
    float GameSeconds = 0;
    bool Finished = false;
    /// The scripted run has reported the result line.
    bool Reported = false;
    /// A digest of every flick's impulse in order: two matches with the same one played the same.
    std::uint32_t Fingerprint = 2166136261u;

    /// Raised with every flick counted, of either side (the replay hears the computer's here).
    Quarnix::Core::Event<const Domain::MoveData&> Counted;

    /// Starts counting the flicks of both sides of `controller`'s match.
    void Watch(GameSceneController& controller);
    /// Counts a flick into the numbers and the fingerprint.
    void CountMove(const Domain::MoveData& move);
    /// Counts the shots of another computer side too.
    void CountShots(Components::AIPlayerComponent& player);
    /// The match has its result: the last counts and the time.
    void Finish();

protected:
    void OnUpdate() override;

private:
    void Poll();

    Engine::Ref<GameSceneController> _controller;
    int _lastTotal = 0;
};

} // namespace Zolt::UI::Game::Scripted

#pragma once

#include "app/GameConfig.h"
#include "app/PhysicsType.h"
#include "engine/Math.h"
#include "match/GameModel.h"

#include <random>
#include <string>

namespace Zolt::UI::Game {

class GameView;
namespace Components {
class PlayerComponent;
class GameComponent;
} // namespace Components

/// Drives the pieces without a pointer: scripted runs, soak checks and benchmarks.
namespace FlickDriver {

/// A team of that name and power with the "1-2-2" formation, or the given one.
GameModel::GameTeam MakeTeam(const std::string& name, int power, const std::string& formation = "1-2-2");

/// Lays both teams out (at once, without the glide), applies the pitch style and lets the
/// physics settle one step. Both teams may then be flicked.
void SetUp(GameView& view, Enums::PhysicsType type, const GameModel::GameTeam& local,
           const GameModel::GameTeam& remote);

/// Ends every glide of the view's pieces at once, on their targets, with colliders on.
void FinishGlides(GameView& view);

/// Drags from `disc` by `drag` units away from `direction` and lets go: the flick sends the disc
/// along `direction`. Returns the impulse given (zero when the drag was cancelled).
Engine::Vector3 Flick(Components::PlayerComponent& disc, Engine::Vector3 direction, float drag);

/// Whether the piece's centre lies inside the walls (the goals count as inside).
bool IsInsidePitch(const Components::GameComponent& piece);

/// What one flick led to.
struct FlickOutcome {
    /// Impulse given to the disc.
    float Impulse = 0;
    /// Seconds of game time until nothing moved (`IsGameMoved` false), or the limit.
    float SecondsToStill = 0;
    bool Still = false;
    /// A piece left the pitch, went through a post or left its height.
    bool Escaped = false;
    bool ThroughPost = false;
    bool LeftZ = false;
    /// How deep any piece went into a post at a frame (0: never touched one).
    float DeepestPostPenetration = 0;
    std::string Fault;
};

/// Puts every disc and the ball on random free places of the pitch, at rest.
void PlaceAtRandom(GameView& view, std::mt19937& random);

/// Flicks a random disc of either team in a random direction with a random drag and team power
/// (impulses from 9 × 0.2 up to 61.2), then steps the world in 0.02 s frames until the pitch is
/// still or `limitSeconds` passed, checking every frame that no piece leaves the pitch, crosses
/// a post or leaves its height. A piece went through a post when its centre's path between two
/// frames came deeper into the post than one physics substep of the fastest piece can carry it
/// (0.3 units) before the contact pushes it out.
FlickOutcome RandomFlick(GameView& view, std::mt19937& random, float limitSeconds = 12);

/// Steps the current world in 0.02 s frames while `IsGameMoved`, up to `limitSeconds`; returns
/// the seconds it took (the limit when it never stopped).
float StepUntilStill(GameView& view, float limitSeconds);

} // namespace FlickDriver

} // namespace Zolt::UI::Game

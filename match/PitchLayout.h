#pragma once

#include "engine/Math.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
}

namespace Zolt::UI::Game {

class GameView;

/// The match scene's pitch: every size, place, mass and drag of it, in scene units. The pitch is
/// the x–y plane (its surface at z = 0); pieces stand at negative z; the local team attacks +x.
namespace PitchLayout {

// Playing area: goal lines at ±HalfLength, side walls at ±HalfWidth.
inline constexpr float HalfLength = 15.6f;
inline constexpr float HalfWidth = 9.0f;
inline constexpr float WallThickness = 0.5f;
inline constexpr float WallHeight = 2.0f;
/// Each corner is closed by a block along the diagonal whose face lies this far from the corner;
/// the face meets the end wall just at the goal post.
inline constexpr float CornerCut = 2.6f;
// Goals: post centres at (±HalfLength, ±GoalHalfWidth), the net GoalDepth behind the line.
inline constexpr float GoalHalfWidth = 5.6f;
inline constexpr float PostRadius = 0.3f;
inline constexpr float GoalDepth = 1.3f;
inline constexpr float NetThickness = 0.3f;
/// The trigger volume starts this far behind the goal line: half the ball must be over it.
inline constexpr float TriggerStart = 0.5f;
/// Outer edge of the goals; everything drawn lies within ±ArtHalfLength × ±ArtHalfWidth.
inline constexpr float ArtHalfLength = HalfLength + GoalDepth + NetThickness;
inline constexpr float ArtHalfWidth = HalfWidth + WallThickness + 0.1f;

// Pieces.
inline constexpr float PieceZ = -0.5f;
/// Stream views of the pieces, the same on both devices of an online match: the first-made team's
/// discs, then the other team's, then the ball.
inline constexpr std::int32_t FirstDiscViewId = 1;
inline constexpr std::int32_t BallViewId = 11;
inline constexpr float DiscRadius = 1.0f;
inline constexpr float DiscHeight = 1.0f;
inline constexpr float DiscMass = 1.25f;
inline constexpr float DiscDrag = 1.1f;
inline constexpr float DiscAngularDrag = 2.0f;
inline constexpr float BallRadius = 0.5f;
inline constexpr float BallMass = 0.45f;
inline constexpr float BallAngularDrag = 1.2f;
// The ball's drag below and above its slow speed (the ball's own defaults are 2, 0.9 and 0.5). A
// struck ball runs long and only dies once it is slow, so a shot from anywhere in the attacking
// half can reach the goal. The kick-off is kept from running through by the "1-2-2" forwards
// standing 2.78 apart (1.39 either side of their line): the full-strength kick-off mostly strikes one
// of them instead of passing between them and stopping in front of the other goal. Fewer matches
// end level (about a fifth), kick-off fouls stay rare and every pitch gives about as many goals.
inline constexpr float BallFallDeceleration = 2.0f;
inline constexpr float BallNormalDeceleration = 0.2f;
inline constexpr float BallFallSpeed = 0.5f;
inline constexpr Engine::Vector3 BallStart{0, 0, PieceZ};

// Shoot-out: the kicker, the keeper (in front of the +x goal) and the penalty spot.
inline constexpr Engine::Vector3 PenaltyShotStart{7.0f, 0, PieceZ};
inline constexpr Engine::Vector3 PenaltyCatchStart{14.2f, 0, PieceZ};
inline constexpr Engine::Vector3 PenaltyBallStart{10.5f, 0, PieceZ};

// Pitch markings (drawn in the pitch pictures).
inline constexpr float CentreCircleRadius = 3.0f;
inline constexpr float PenaltyBoxDepth = 5.5f;
inline constexpr float PenaltyBoxHalfWidth = 8.0f;
inline constexpr float GoalBoxDepth = 2.2f;
inline constexpr float GoalBoxHalfWidth = 6.6f;
inline constexpr float PenaltyArcRadius = 2.5f;
inline constexpr float LineWidth = 0.12f;

inline constexpr Engine::Vector3 CameraPosition{0, 0, -10};
/// The camera's half height for a screen shape (width / height).
float PerfectCameraOrthographicSize(float aspect);
/// The same for the current screen.
float PerfectCameraOrthographicSize();

/// Builds the whole pitch under `root`: camera, background, pitch with its four styles, walls,
/// goals, five discs a side with their helpers, the ball, the shoot-out points and the players
/// controller; returns the view that holds them. The discs start on the "1-2-2" places.
GameView& Build(Engine::GameObject& root);

/// The template path of the pitch ("Game/Pitch"); `Engine::Templates::Instantiate` builds it.
inline constexpr const char* TemplatePath = "Game/Pitch";
/// Registers the template with the current world.
void RegisterTemplate();

} // namespace PitchLayout

} // namespace Zolt::UI::Game

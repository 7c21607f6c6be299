#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace Zolt::UI::Game {

class PlayersController;
namespace Components {
class PlayerComponent;
}

/// Aims and flicks without a pointer drag: keys and a game controller.
///
/// It acts only on the discs that may be flicked now (the side whose turn it is on this device),
/// and not while a pop-up with its glass is over the match or the match is frozen. The aim is
/// shown as a drag shows it and the flick is the disc's own release, so it follows the same
/// rules and reaches the same listeners (turn, replay record, online send) as a drag.
///
/// Keys: Tab (Shift+Tab back) picks the next disc, an arrow key or Space picks the disc nearest
/// the ball when none is picked; then Left and Right turn the aim (anticlockwise, clockwise), Up
/// and Down make it stronger or weaker, Space flicks. A controller: the left stick points where
/// the disc goes, the right trigger (or the left) sets the strength while it is pressed, A flicks,
/// the shoulder buttons and the d-pad pick a disc.
///
/// A disc picked starts aimed at the ball with `StartStrength`. Strength is in drag units, from
/// the shortest drag that flicks to the longest that counts, so a flick by keys is never cancelled.
class KeyAimComponent : public Engine::Component {
public:
    /// Degrees one press of Left or Right turns; held longer than `HoldDelay`, the aim turns on at
    /// `TurnSpeed` degrees a second.
    static constexpr float TurnStep = 3;
    static constexpr float TurnSpeed = 90;
    /// Drag units one press of Up or Down adds or takes away; held, `StrengthSpeed` a second.
    static constexpr float StrengthStep = 0.25f;
    static constexpr float StrengthSpeed = 1.5f;
    static constexpr float HoldDelay = 0.3f;
    static constexpr float StartStrength = 2;
    /// A stick deflected less than this leaves the aim as it is; a trigger pressed less than
    /// `TriggerDeadZone` leaves the strength to the keys.
    static constexpr float StickDeadZone = 0.35f;
    static constexpr float TriggerDeadZone = 0.05f;

    Engine::Ref<PlayersController> Players;

    /// The disc picked, or nullptr.
    Components::PlayerComponent* Picked() const { return _picked.Get(); }
    /// Direction the picked disc would go, in degrees anticlockwise from +x, and the strength the
    /// keys set.
    float AimDegrees() const { return _degrees; }
    float Strength() const { return _strength; }
    /// The discs the keys may pick now, in picking order.
    std::vector<Components::PlayerComponent*> Flickable() const;
    /// Whether keys and controller are heard now (a turn on this device, nothing over the match).
    bool Listening() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopListening();
    /// The frame's keys and controller, in the input phase (where a pointer's release flicks too,
    /// so a flick by keys comes before the frame's physics as a drag's does).
    void ReadInput();
    void Pick(Components::PlayerComponent* disc);
    void Cycle(const std::vector<Components::PlayerComponent*>& discs, int step);
    void ShowAim(float strength);
    void Drop();

    Engine::Ref<Components::PlayerComponent> _picked;
    float _degrees = 0;
    float _strength = StartStrength;
    float _turnHeld = 0;
    float _strengthHeld = 0;
    int _listener = 0;
};

} // namespace Zolt::UI::Game

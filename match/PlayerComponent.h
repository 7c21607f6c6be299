#pragma once

#include "core/Event.h"
#include "engine/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/SpriteRenderer.h"
#include "match/GameComponent.h"
#include "match/MoveData.h"

#include <string>

namespace Zolt::UI::Game::Components {

/// One flickable disc. A drag that began on it aims (arrow and strength circle), the release
/// flicks it with one impulse from the pointer through the disc. While the drag lasts, the mouse
/// wheel lengthens or shortens it (the strength) and a second finger on the screen turns it.
class PlayerComponent : public GameComponent,
                        public Engine::IDragHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IScrollHandler,
                        public Engine::ICollisionHandler {
public:
    /// Drag length at which the strength stops growing.
    static constexpr float MaxDragDistance = 3;
    /// Strength per unit of drag.
    static constexpr float PowerPerUnit = 12;
    /// Shorter drags are cancelled.
    static constexpr float MinShootDistance = 0.75f;
    /// Impulses at least this strong are damped.
    static constexpr float DampingThreshold = 40;
    static constexpr float DampingFactor = 0.85f;
    static constexpr float ArrowZ = -1.5f;
    /// Drag length one wheel notch adds (up) or takes away (down): 1.2 of strength.
    static constexpr float WheelStep = 0.1f;
    /// Degrees a drag turns per pixel a second finger moves across the screen (to the right:
    /// clockwise).
    static constexpr float TouchTurnPerPixel = 0.1f;

    /// Raised once per flick, after the impulse.
    Quarnix::Core::Event<const Domain::MoveData&> OnMoveCompleted;

    Engine::Ref<Engine::SpriteRenderer> _body;
    Engine::Ref<Engine::GameObject> selectionCircle;
    /// Coloured rim round the disc that tells the other side's discs apart when both sides play
    /// the same team (and so show the same emblem).
    Engine::Ref<Engine::GameObject> opponentMark;
    Engine::Ref<Engine::GameObject> helperBegin;
    Engine::Ref<Engine::GameObject> helperEnd;
    Engine::Ref<Engine::GameObject> arrowPlane;
    Engine::Ref<Engine::GameObject> shootCircle;

    float currentDistance = 0;
    float safeDistance = 0;
    float pwr = 0.1f;
    Engine::Vector3 shootDirectionVector{};

    /// Whether the disc may be flicked now; switched off, it also drops an aim under way.
    void SetTurn(bool value);
    void SetActiveTurnCircle(bool value);
    /// Shows or hides the rim that marks the disc as the other side's.
    void SetOpponentMark(bool value);
    bool HasOpponentMark() const;
    void SetIndex(int index) { _index = index; }
    void SetTeamPower(float power) { _teamPower = power; }
    bool CanShoot() const { return _canShoot; }
    int Index() const { return _index; }
    float TeamPower() const { return _teamPower; }
    /// The emblem shown on the disc.
    void SetPicture(const std::string& picture);

    /// One frame of a drag with the pointer at `pointer` on the pitch.
    void DragTo(Engine::Vector3 pointer);
    /// The pointer was let go.
    void Release();
    /// Flicks the disc with `force` as a release does (a replay plays a recorded flick again).
    void Flick(Engine::Vector3 force);
    /// Drops the aim shown (arrow and circle) without flicking.
    void CancelAim();
    /// Fine-tunes the drag under way: `length` added to the drag (kept between no drag and the
    /// longest that counts) and its direction turned by `degrees` (anticlockwise).
    void NudgeDrag(float length, float degrees);
    /// A pointer drag is under way on this disc.
    bool IsDragged() const { return _dragged; }
    /// Whether a pointer (mouse, finger) may drag and flick the disc; a replay's discs take none,
    /// their flicks are the record's.
    void SetTakesPointer(bool takes) { _takesPointer = takes; }
    /// The strongest impulse a release of a disc of a team of `teamPower` gives: the longest drag,
    /// damped when it reaches the damping threshold (an impulse just under the threshold is left
    /// whole, so the strongest is the larger of the two).
    static float StrongestFlick(float teamPower);
    /// Whether a release of this disc could give `force` (no stronger than the strongest drag).
    bool CouldRelease(Engine::Vector3 force) const;

    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnScroll(Engine::PointerEventData& data) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void OnUpdate() override;

private:
    void Aim();
    /// The pointer of the drag with the wheel's and the second finger's fine-tuning applied.
    Engine::Vector3 Nudged(Engine::Vector3 pointer) const;
    void EndDrag();
    void UpdateArrow(Engine::Vector3 disc, Engine::Vector3 pointer);
    void ShowAim(bool show);

    int _index = 0;
    bool _canShoot = false;
    float _teamPower = 1;
    bool _dragged = false;
    bool _takesPointer = true;
    /// Where the drag's pointer is on the pitch, before any fine-tuning.
    Engine::Vector3 _pointer{};
    float _lengthNudge = 0;
    float _turnNudge = 0;
};

} // namespace Zolt::UI::Game::Components

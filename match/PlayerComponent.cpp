/*
 * Turns a drag on a disc into one impulse. OnDrag, NudgeDrag and DragTo place helperBegin and then
 * call Aim, which derives distance, strength and direction from that object's position and redraws
 * the arrow and circle. Release reads those stored values, so an aim has to come before it, and
 * hands the finished force to Flick, which pushes the body and raises OnMoveCompleted. _canShoot
 * gates aiming and release, while Flick itself does not check it.
 */
#include "match/PlayerComponent.h"

#include "app/SoundManager.h"
#include "core/Args.h"
#include "engine/render/Input.h"
#include "match/MatchLog.h"
#include "match/MouseFollow.h"

#include <algorithm>
#include <cmath>

namespace Zolt::UI::Game::Components {

using Engine::Vector3;

namespace {
constexpr float RadToDeg = 57.29577951308232f;

// Unsigned angle from 0 to 180 degrees, so callers must work out the side themselves. A near-zero
// vector gives 0 instead of a division by zero, and the clamp keeps rounding from pushing acos
// outside its domain, which would yield NaN.
float AngleDegrees(Vector3 a, Vector3 b) {
    float m = a.Magnitude() * b.Magnitude();
    if (m < 1e-12f) return 0;
    return std::acos(std::clamp(Vector3::Dot(a, b) / m, -1.0f, 1.0f)) * RadToDeg;
}
} // namespace

void PlayerComponent::Awake() {
    currentDistance = 0;
    pwr = 0.1f;
    shootDirectionVector = {};
    _startPosition = GetTransform().Position();
}

void PlayerComponent::SetActiveTurnCircle(bool value) {
    if (Engine::GameObject* ring = selectionCircle.Get()) ring->SetActive(value);
}

void PlayerComponent::SetOpponentMark(bool value) {
    if (Engine::GameObject* mark = opponentMark.Get()) mark->SetActive(value);
}

bool PlayerComponent::HasOpponentMark() const {
    const Engine::GameObject* mark = opponentMark.Get();
    return mark && mark->ActiveSelf();
}

void PlayerComponent::SetPicture(const std::string& picture) {
    if (Engine::SpriteRenderer* body = _body.Get()) body->SetTexture(picture);
}

void PlayerComponent::OnDrag(Engine::PointerEventData& data) {
    if (!_canShoot || !_takesPointer) return;
    Engine::GameObject* begin = helperBegin.Get();
    if (!begin) return;
    // The follower is brought under the pointer now, so that the aim does not lag a frame behind.
    if (auto* follow = begin->GetComponent<mouseFollow>()) follow->Follow(data.Position);
    _dragged = true;
    // Stored before the nudge is applied. Were the nudged position kept, each further wheel notch
    // or turn would add the earlier ones again.
    _pointer = begin->GetTransform().Position();
    if (_lengthNudge != 0 || _turnNudge != 0) begin->GetTransform().SetPosition(Nudged(_pointer));
    Aim();
}

void PlayerComponent::OnPointerUp(Engine::PointerEventData&) {
    if (_takesPointer) Release();
}

void PlayerComponent::OnScroll(Engine::PointerEventData& data) {
    if (_canShoot && _dragged) NudgeDrag(data.ScrollDelta.y * WheelStep, 0);
}

void PlayerComponent::OnUpdate() {
    GameComponent::OnUpdate();
    if (!_canShoot || !_dragged) return;
    Engine::Vector2 other = Engine::Input::SecondaryTouchDelta();
    // The minus makes a move to the right turn clockwise: 50 pixels give -5 degrees.
    if (other.x != 0) NudgeDrag(0, -other.x * TouchTurnPerPixel);
}

void PlayerComponent::NudgeDrag(float length, float degrees) {
    if (!_canShoot || !_dragged) return;
    Engine::GameObject* begin = helperBegin.Get();
    if (!begin) return;
    float drag = std::min((_pointer - GetTransform().Position()).Magnitude(), MaxDragDistance);
    // Keeps drag plus nudge between 0 and MaxDragDistance. With the pointer 2.95 away, a notch of
    // 0.1 is cut to 0.05; with it 5 away, drag counts as 3 and the nudge can only shorten.
    _lengthNudge = std::clamp(_lengthNudge + length, -drag, MaxDragDistance - drag);
    _turnNudge += degrees;
    begin->GetTransform().SetPosition(Nudged(_pointer));
    Aim();
}

Vector3 PlayerComponent::Nudged(Vector3 pointer) const {
    Vector3 disc = GetTransform().Position();
    Vector3 offset = pointer - disc;
    float length = offset.Magnitude();
    // On the disc's centre there is no direction to lengthen or turn.
    if (length < 1e-6f) return pointer;
    float drag = std::min(length, MaxDragDistance) + _lengthNudge;
    float turn = _turnNudge / RadToDeg;
    Vector3 dir = offset / length;
    Vector3 turned{dir.x * std::cos(turn) - dir.y * std::sin(turn),
                   dir.x * std::sin(turn) + dir.y * std::cos(turn), 0};
    return {disc.x + turned.x * drag, disc.y + turned.y * drag, pointer.z};
}

void PlayerComponent::EndDrag() {
    _dragged = false;
    _lengthNudge = 0;
    _turnNudge = 0;
}

void PlayerComponent::CancelAim() {
    EndDrag();
    ShowAim(false);
    currentDistance = 0;
}

// Leaves _dragged unset, so wheel and second-finger tuning do not act on an aim made this way. It
// also works on a disc that takes no pointer.
void PlayerComponent::DragTo(Vector3 pointer) {
    if (!_canShoot) return;
    Engine::GameObject* begin = helperBegin.Get();
    if (!begin) return;
    begin->GetTransform().SetPosition(pointer);
    Aim();
}

// Callers must have checked helperBegin, which is dereferenced here without a test.
void PlayerComponent::Aim() {
    Vector3 disc = GetTransform().Position();
    Vector3 pointer = helperBegin->GetTransform().Position();
    Vector3 offset = pointer - disc;
    currentDistance = offset.Magnitude();
    safeDistance = std::min(currentDistance, MaxDragDistance);
    pwr = std::fabs(safeDistance) * PowerPerUnit;
    UpdateArrow(disc, pointer);
    if (Engine::GameObject* end = helperEnd.Get()) {
        // Mirrors the pointer through the disc at the full drag length, whereas the arrow stops at
        // MaxDragDistance: a pointer 5 away puts this point 5 away and the arrow 3.
        Vector3 p = disc - offset.Normalized() * currentDistance;
        end->GetTransform().SetPosition({p.x, p.y, -0.5f});
    }
    // Points from the disc towards the pointer; Release negates it to shoot the opposite way.
    shootDirectionVector = offset.Normalized();
}

void PlayerComponent::SetTurn(bool value) {
    // Tests the old _canShoot, so this must run before the assignment below.
    if (_canShoot && !value) ShowAim(false);
    if (!value) EndDrag();
    _canShoot = value;
}

void PlayerComponent::ShowAim(bool show) {
    for (Engine::GameObject* o : {arrowPlane.Get(), shootCircle.Get()})
        if (o)
            for (auto* r : o->GetComponentsInChildren<Engine::SpriteRenderer>(true))
                r->SetEnabled(show);
}

void PlayerComponent::UpdateArrow(Vector3 disc, Vector3 pointer) {
    ShowAim(true);
    Vector3 v = pointer - disc;
    if (Engine::GameObject* arrow = arrowPlane.Get()) {
        Vector3 at = currentDistance <= MaxDragDistance
                         ? Vector3{2 * disc.x - pointer.x, 2 * disc.y - pointer.y, ArrowZ}
                         : disc - v.Normalized() * MaxDragDistance;
        at.z = ArrowZ;
        arrow->GetTransform().SetPosition(at);
        float a = AngleDegrees(v, {1, 0, 0});
        // Gives the unsigned angle its sign: a drag along +y is 180 degrees from -y and yields
        // +90, one along -y yields -90.
        float rotation = AngleDegrees(v, {0, -1, 0}) > 90 ? a : -a;
        arrow->GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, rotation));
    }
    if (Engine::GameObject* circle = shootCircle.Get())
        circle->GetTransform().SetPosition(disc + Vector3{0, 0, 0.05f});
    // Growth flattens with the drag and is zero at no drag. At a safeDistance of 2, log2(2) is 1
    // and g is 2.2, scaling the arrow to 3.2 and the circle to 7.6.
    float g = std::log2(safeDistance * 0.5f + 1) * 2.2f;
    if (Engine::GameObject* arrow = arrowPlane.Get())
        arrow->GetTransform().SetLocalScale({g + 1, g + 1, 0.001f});
    if (Engine::GameObject* circle = shootCircle.Get())
        circle->GetTransform().SetLocalScale({3 * g + 1, 3 * g + 1, 0.001f});
}

void PlayerComponent::Release() {
    if (!_canShoot) return;
    EndDrag();
    DebugLog("currentDistance: " + Quarnix::Core::ToText(currentDistance));
    if (currentDistance < MinShootDistance) {
        ShowAim(false);
        return;
    }
    Vector3 force = -(shootDirectionVector * pwr) * _teamPower;
    // At team power 1.2 a full drag gives 43.2, damped to 36.72; at 1.1 it gives 39.6 and stays
    // whole.
    if (force.Magnitude() >= DampingThreshold) force = force * DampingFactor;
    DebugLog("shoot with force: " + VectorText(force));
    Flick(force);
}

// Takes the final force, with team power and damping already applied, and reports that same force
// in the move, so a recorded one can be passed back unchanged.
void PlayerComponent::Flick(Vector3 force) {
    ShowAim(false);
    CacheParts();
    if (Engine::Rigidbody* body = _physics.Get()) body->AddForce(force, Engine::ForceMode::Impulse);
    // A later tap without a drag must not flick again with this drag's values.
    currentDistance = 0;
    OnMoveCompleted.Invoke(Domain::MoveData(_index, force));
}

float PlayerComponent::StrongestFlick(float teamPower) {
    float whole = MaxDragDistance * PowerPerUnit * std::fabs(teamPower);
    // For team power 1.2 the answer is 40, not 36.72, since a shorter drag can land just under the
    // threshold undamped.
    return whole < DampingThreshold ? whole : std::max(DampingThreshold, whole * DampingFactor);
}

bool PlayerComponent::CouldRelease(Vector3 force) const {
    // A little room for the rounding of the aim's arithmetic.
    return force.Magnitude() <= StrongestFlick(_teamPower) * 1.0001f;
}

void PlayerComponent::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.Tag == "ball" || collision.Tag == "Border" || collision.Tag == "Player")
        Services::SoundManager::Instance()->Play(Services::SoundChannel::Game,
                                                 Services::SoundEffect::UnitsBallHit, false, 1);
}

} // namespace Zolt::UI::Game::Components

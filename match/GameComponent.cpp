/*
 * Moves a match piece in one of two ways: by its rigidbody, or by a glide that OnUpdate steps
 * towards a target with the collider off. MoveToPosition starts a glide by stopping the body, and
 * arrival turns the collider on again. The streamed velocity is only stored on receipt;
 * MoveWithCashedVelocity puts it on the body.
 */
#include "match/GameComponent.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "match/InterpolationPositionComponent.h"
#include "match/PhotonView.h"

namespace Zolt::UI::Game::Components {

using Engine::Vector3;

void GameComponent::CacheParts() {
    // Only missing references are looked up, so this is cheap to repeat and lets callers work
    // before OnStart has run.
    if (!_physics) _physics = GetGameObject().GetComponent<Engine::Rigidbody>();
    if (!_collider) _collider = GetGameObject().GetComponent<Engine::Collider>();
    if (!_positionComponent)
        _positionComponent = GetGameObject().GetComponent<InterpolationPositionComponent>();
}

void GameComponent::OnStart() {
    CacheParts();
    _startPosition = GetTransform().Position();
    _isMovingToPosition = false;
    _isWaiting = false;
}

bool GameComponent::IsMoving() const {
    if (Engine::Rigidbody* body = _physics.Get())
        if (!body->IsSleeping() && body->Velocity().SqrMagnitude() >= minVelocity) return true;
    // A gliding or waiting piece counts as moving even though its body is at rest.
    return _isMovingToPosition || _isWaiting;
}

void GameComponent::StopMove() {
    CacheParts();
    if (Engine::Rigidbody* body = _physics.Get()) {
        body->SetAngularVelocity({});
        body->SetVelocity({});
    }
    if (Engine::Collider* c = _collider.Get()) c->SetEnabled(false);
}

void GameComponent::MoveToPosition(Vector3 position, float speed) {
    _movePosition = position;
    _moveSpeed = speed;
    _isMovingToPosition = true;
    _isWaiting = false;
    StopMove();
}

void GameComponent::MoveWithCashedVelocity() {
    CacheParts();
    if (Engine::Rigidbody* body = _physics.Get()) body->SetVelocity(_cashedVelocity);
}

void GameComponent::SetInversePosition(bool value) {
    CacheParts();
    if (auto* p = _positionComponent.Get()) p->SetInversPosition(value);
}

void GameComponent::OnPhotonSerializeView(PhotonStream& stream) {
    CacheParts();
    if (stream.IsWriting()) {
        Vector3 v = _physics ? _physics->Velocity() : Vector3{};
        for (float f : {v.x, v.y, v.z})
            stream.SendNext(f);
        return;
    }
    // A braced list is evaluated left to right, so the values arrive in the order x, y, z in which
    // they were sent.
    Vector3 v{stream.ReceiveNext(), stream.ReceiveNext(), stream.ReceiveNext()};
    // An incomplete message leaves the previous cached velocity in place.
    if (stream.Complete()) _cashedVelocity = v;
}

PhotonView* GameComponent::photonView() {
    if (!_photonView) _photonView = GetGameObject().GetComponent<PhotonView>();
    return _photonView.Get();
}

void GameComponent::OnUpdate() {
    if (!_isMovingToPosition) return;
    Engine::Collider* collider = _collider.Get();
    if (collider) collider->SetEnabled(false);
    Engine::Transform& t = GetTransform();
    Vector3 position = t.Position();
    Vector3 toTarget = _movePosition - position;
    float distance = toTarget.Magnitude();
    if (distance > minMoveDistance) {
        float step = Engine::Time::DeltaTime() * _moveSpeed;
        // With 2 units to go at speed 10, a frame of 0.1 s moves 1 unit; a frame of 0.3 s would
        // move 3, so the piece lands on the target instead of passing it. The next update then
        // ends the glide.
        t.SetPosition(step >= distance ? _movePosition : position + toTarget / distance * step);
        return;
    }
    // A piece already within minMoveDistance stays where it is; it is not snapped to the target.
    _isMovingToPosition = false;
    if (collider) collider->SetEnabled(true);
}

} // namespace Zolt::UI::Game::Components

#pragma once

#include "core/QxComponent.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/PhotonView.h"

namespace Zolt::UI::Game::Components {

class InterpolationPositionComponent;

/// A moving piece: a disc or the ball. It knows whether it still moves and can glide back to a
/// place without physics. Its velocity travels in the piece's view.
class GameComponent : public Quarnix::UI::QxComponent, public IPunObservable {
public:
    /// Squared speed below which a piece counts as still.
    static constexpr float minVelocity = 0.005f;
    /// A gliding piece closer than this to its target has arrived.
    static constexpr float minMoveDistance = 0.1f;

    bool IsMoving() const;
    void SetFormatationPosition(Engine::Vector3 position) { _startPosition = position; }
    Engine::Vector3 StartPosition() const { return _startPosition; }
    void StartWaiting() { _isWaiting = true; }
    /// Zero velocity and spin; the collider stays off until a glide ends.
    void StopMove();
    void MoveToPosition(Engine::Vector3 position, float speed);
    void MoveToStartPosition(float speed) { MoveToPosition(_startPosition, speed); }
    void MoveWithCashedVelocity();
    void SetInversePosition(bool value);
    bool IsMovingToPosition() const { return _isMovingToPosition; }
    bool IsWaiting() const { return _isWaiting; }

    Engine::Vector3 CashedVelocity() const { return _cashedVelocity; }
    /// The owner writes the body's velocity; the other device keeps it as the cached velocity.
    void OnPhotonSerializeView(PhotonStream& stream) override;

    PhotonView* photonView();
    Engine::Collider* GetCollider() const { return _collider.Get(); }
    Engine::Rigidbody* GetBody() const { return _physics.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    /// Keeps the body and collider of the piece's object (also before the start).
    void CacheParts();

    Engine::Ref<PhotonView> _photonView;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Rigidbody> _physics;
    Engine::Vector3 _startPosition{};
    bool _isMovingToPosition = false;
    bool _isWaiting = false;
    float _moveSpeed = 0;
    Engine::Vector3 _movePosition{};
    Engine::Vector3 _cashedVelocity{};
    Engine::Ref<InterpolationPositionComponent> _positionComponent;
};

} // namespace Zolt::UI::Game::Components

/*
 * Steers the ball around the engine's own simulation. Every update picks a drag from the current
 * speed, the late update puts the ball back on its fixed depth, and contact with a border pushes
 * it along the contact normal. The body is the one cached by the base class; while there is none,
 * drag and push are skipped.
 */
#include "match/BallComponent.h"

#include "app/SoundManager.h"
#include "match/MatchLog.h"

namespace Zolt::UI::Game::Components {

void BallComponent::Init(float fallDecel, float normalDecel, float speedFall) {
    _rateFallDeceleration = fallDecel;
    _rateNormallDeceleration = normalDecel;
    _speedFallDeceleration = speedFall;
}

void BallComponent::OnUpdate() {
    GameComponent::OnUpdate();
    // With the default values a ball at speed 0.4 gets drag 2, and one at 0.6 gets 0.9; exactly
    // 0.5 still counts as fast.
    if (Engine::Rigidbody* body = _physics.Get())
        body->SetDrag(body->Velocity().Magnitude() < _speedFallDeceleration ? _rateFallDeceleration
                                                                            : _rateNormallDeceleration);
}

void BallComponent::LateUpdate() {
    Engine::Vector3 p = GetTransform().Position();
    // Only z is corrected, and the position is written only when it has drifted.
    if (p.z != FixedZ) GetTransform().SetPosition({p.x, p.y, FixedZ});
}

void BallComponent::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.Tag == "gatePost") {
        Services::SoundManager::Instance()->Play(Services::SoundChannel::Game,
                                                 Services::SoundEffect::BallHitPost, false, 1);
    } else if (collision.Tag == "Border") {
        Services::SoundManager::Instance()->Play(Services::SoundChannel::Game,
                                                 Services::SoundEffect::UnitsBallHit, false, 1);
        // The first touch pushes with half the normal, each later stay callback with the whole
        // one. Without a contact there is no direction to push in.
        if (Engine::Rigidbody* body = _physics.Get(); body && !collision.Contacts.empty())
            body->AddForce(collision.Contacts[0].Normal / 2, Engine::ForceMode::Force);
        DebugLog("ADD Border force");
    }
}

void BallComponent::OnCollisionStay(const Engine::Collision& collision) {
    if (collision.Tag != "Border") return;
    if (Engine::Rigidbody* body = _physics.Get(); body && !collision.Contacts.empty())
        body->AddForce(collision.Contacts[0].Normal, Engine::ForceMode::Force);
    DebugLog("Stay Border force");
}

} // namespace Zolt::UI::Game::Components

#pragma once

#include "engine/physics/Collision.h"
#include "match/GameComponent.h"

namespace Zolt::UI::Game::Components {

/// The ball: it runs while fast and stops quickly once slow, and is pushed off the side walls.
class BallComponent : public GameComponent, public Engine::ICollisionHandler {
public:
    static constexpr float FixedZ = -0.5f;

    void Init(float fallDecel, float normalDecel, float speedFall);

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;

protected:
    void OnUpdate() override;
    void LateUpdate() override;

private:
    float _rateFallDeceleration = 2;
    float _rateNormallDeceleration = 0.9f;
    float _speedFallDeceleration = 0.5f;
};

} // namespace Zolt::UI::Game::Components

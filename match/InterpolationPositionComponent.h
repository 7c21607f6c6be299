#pragma once

#include "core/QxComponent.h"
#include "engine/Math.h"
#include "match/PhotonView.h"

#include <array>

namespace Zolt::UI::Game::Components {

/// Shows a piece that another device moves: the states it streams are kept newest first and the
/// piece is placed where they put it `InterpolationDelay` seconds ago on the shared clock. The
/// owner streams the piece's place; on the mirrored device x is negated both ways.
class InterpolationPositionComponent : public Quarnix::UI::QxComponent, public IPunObservable {
public:
    struct State {
        double timestamp = 0;
        Engine::Vector3 pos{};
        Engine::Quaternion rot{};
    };
    static constexpr int BufferSize = 20;
    static constexpr double InterpolationDelay = 0.15;

    /// States kept from before a change are dropped: they stand the other way round.
    void SetInversPosition(bool value);
    bool InversePosition() const { return _inversePosition; }

    void OnPhotonSerializeView(PhotonStream& stream) override;
    void OnOwnershipChanged() override;
    /// Places the piece for the shared clock reading `now` (done every frame while another device
    /// owns the piece in a room).
    void Interpolate(double now);

    const std::array<State, BufferSize>& BufferedStates() const { return m_BufferedState; }
    int TimestampCount() const { return m_TimestampCount; }

protected:
    void LateUpdate() override;

private:
    void Receive(const State& state);
    void Clear();

    std::array<State, BufferSize> m_BufferedState{};
    int m_TimestampCount = 0;
    bool _inversePosition = false;
};

/// The spherical blend of two rotations, `t` limited to 0..1.
Engine::Quaternion Slerp(Engine::Quaternion a, Engine::Quaternion b, float t);

} // namespace Zolt::UI::Game::Components

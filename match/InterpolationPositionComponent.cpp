/*
 * Writes a piece's position and rotation to the stream as seven floats, or reads them back into a
 * buffer that keeps the newest state at index 0. After the frame's updates, a piece owned by
 * another device is placed by blending the two buffered states on either side of a moment slightly
 * in the past. The buffer is emptied when ownership or the mirroring changes, since blending
 * across such a change would mix unrelated places.
 */
#include "match/InterpolationPositionComponent.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Zolt::UI::Game::Components {

using Engine::Quaternion;
using Engine::Vector3;

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = Engine::Mathf::Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation, so flipping one here makes the blend
    // take the shorter arc.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations keep the linear weights, because dividing by the sine of a tiny angle
    // would be unstable; the result is normalised below either way.
    if (dot < 0.9995f) {
        float angle = std::acos(std::min(dot, 1.0f));
        float s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-6f) return a;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

void InterpolationPositionComponent::OnPhotonSerializeView(PhotonStream& stream) {
    if (stream.IsWriting()) {
        Engine::Transform& t = GetTransform();
        Vector3 pos = t.Position();
        if (_inversePosition) pos.x = -pos.x;
        Quaternion rot = t.Rotation();
        for (float v : {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, rot.w})
            stream.SendNext(v);
        return;
    }
    State state;
    // Braced lists are evaluated left to right, so the values are read in the order in which they
    // were written.
    state.pos = {stream.ReceiveNext(), stream.ReceiveNext(), stream.ReceiveNext()};
    state.rot = {stream.ReceiveNext(), stream.ReceiveNext(), stream.ReceiveNext(), stream.ReceiveNext()};
    // A state that ran short holds zeros in place of its missing values, so it is dropped before
    // it reaches the buffer.
    if (!stream.Complete()) return;
    if (_inversePosition) state.pos.x = -state.pos.x;
    state.timestamp = stream.Timestamp();
    Receive(state);
}

void InterpolationPositionComponent::Receive(const State& state) {
    // Shifted in place: the oldest state drops off the end.
    std::move_backward(m_BufferedState.begin(), m_BufferedState.end() - 1, m_BufferedState.end());
    m_BufferedState[0] = state;
    m_TimestampCount = std::min(m_TimestampCount + 1, BufferSize);
    for (int i = 0; i + 1 < m_TimestampCount; ++i)
        if (m_BufferedState[i].timestamp < m_BufferedState[i + 1].timestamp)
            Quarnix::Core::MonoLog::Log(MonoLogChannel::Debug, "State inconsistent");
}

void InterpolationPositionComponent::SetInversPosition(bool value) {
    if (value == _inversePosition) return;
    _inversePosition = value;
    Clear();
}

void InterpolationPositionComponent::OnOwnershipChanged() {
    Clear();
}

void InterpolationPositionComponent::Clear() {
    // The count starts again too: an emptied entry counted as filled would be blended with the
    // next owner's first states, pulling the piece towards the pitch's centre by the share of the
    // delay in the clock's reading until two of them are older than the delay.
    m_BufferedState.fill(State{});
    m_TimestampCount = 0;
}

void InterpolationPositionComponent::Interpolate(double now) {
    double at = now - InterpolationDelay;
    // Nothing is extrapolated: once even the newest state is older than the delay, the piece is
    // left as it is.
    if (m_TimestampCount == 0 || m_BufferedState[0].timestamp <= at) return;
    int older = m_TimestampCount - 1;
    for (int i = 0; i < m_TimestampCount; ++i)
        if (m_BufferedState[i].timestamp <= at) {
            older = i;
            break;
        }
    // With no state old enough, `older` stays the last entry and the factor clamps to 0, which
    // shows that oldest state. A single state is blended with itself.
    int newer = std::max(older - 1, 0);
    const State& a = m_BufferedState[older];
    const State& b = m_BufferedState[newer];
    double span = b.timestamp - a.timestamp;
    // With states at 10.00 and 10.10 and a clock of 10.20, `at` is 10.05 and the factor 0.5. Equal
    // timestamps would divide by zero, so they give 0.
    float factor = span > 0.0001 ? static_cast<float>((at - a.timestamp) / span) : 0.0f;
    factor = Engine::Mathf::Clamp01(factor);
    if (auto* body = GetGameObject().GetComponent<Engine::Rigidbody>()) {
        // The other device's physics moves this piece: this one's must not add to it.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    Engine::Transform& t = GetTransform();
    t.SetPosition(Vector3::Lerp(a.pos, b.pos, factor));
    t.SetRotation(Slerp(a.rot, b.rot, factor));
}

void InterpolationPositionComponent::LateUpdate() {
    auto* view = GetGameObject().GetComponent<PhotonView>();
    if (!view || view->IsMine() || !PhotonView::IsInRoom()) return;
    Interpolate(PhotonView::Network()->ServerTime());
}

} // namespace Zolt::UI::Game::Components

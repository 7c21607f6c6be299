/*
 * Carries piece states between devices. On the owner, late update lets the object's observed
 * components write into one stream and passes the bytes to the installed network. A delivered
 * state is matched to a view by id and read by that object's components, so both ends need the
 * same components in the same order. All views share the one network.
 */
#include "match/PhotonView.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cstring>

namespace Zolt::UI::Game::Components {

namespace {

std::shared_ptr<IViewNetwork>& Installed() {
    static std::shared_ptr<IViewNetwork> network;
    return network;
}

} // namespace

void PhotonStream::SendNext(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The low byte goes first whatever the machine's own order, and `ReceiveNext` rebuilds it the
    // same way: 1.0f, bits 0x3f800000, travels as 00 00 80 3f.
    for (int i = 0; i < 4; ++i)
        _data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

float PhotonStream::ReceiveNext() {
    if (_read + 4 > _data.size()) {
        // The flag stays set, so a reader can take all its fields and check `Complete()` once.
        _short = true;
        return 0;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(_data[_read + i]) << (8 * i);
    _read += 4;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PhotonView::SetNetwork(std::shared_ptr<IViewNetwork> network) {
    Installed() = std::move(network);
}

IViewNetwork* PhotonView::Network() {
    return Installed().get();
}

bool PhotonView::IsInRoom() {
    IViewNetwork* network = Network();
    return network && network->InRoom();
}

bool PhotonView::IsMine() const {
    IViewNetwork* network = Network();
    // Outside a room each piece counts as this device's own, so interpolation leaves it alone.
    if (!network || !network->InRoom()) return true;
    return network->IsMine(ViewId);
}

void PhotonView::RequestOwnership() {
    if (IViewNetwork* network = Network(); network && network->InRoom()) network->RequestOwnership(ViewId);
}

void PhotonView::Serialize() {
    IViewNetwork* network = Network();
    if (!network || !network->InRoom()) return;
    PhotonStream stream;
    for (IPunObservable* part : GetGameObject().GetComponents<IPunObservable>())
        part->OnPhotonSerializeView(stream);
    network->SendState(ViewId, stream.Bytes());
}

void PhotonView::Deserialize(PhotonStream& stream) {
    for (IPunObservable* part : GetGameObject().GetComponents<IPunObservable>())
        part->OnPhotonSerializeView(stream);
}

void PhotonView::LateUpdate() {
    if (!IsInRoom() || !IsMine()) return;
    float now = Engine::Time::UnscaledTime();
    // Checked once a frame, so a frame rate below `SendRate` lowers the sending rate too.
    if (now - _lastSend < 1.0f / SendRate) return;
    _lastSend = now;
    Serialize();
}

void PhotonView::Deliver(std::int32_t viewId, double timestamp, const std::uint8_t* data, std::size_t size) {
    for (PhotonView* view : Engine::FindObjectsOfType<PhotonView>(true)) {
        if (view->ViewId != viewId) continue;
        PhotonStream stream(data, size, timestamp);
        view->Deserialize(stream);
        return;
    }
}

void PhotonView::OwnershipChanged() {
    for (PhotonView* view : Engine::FindObjectsOfType<PhotonView>(true))
        for (IPunObservable* part : view->GetGameObject().GetComponents<IPunObservable>())
            part->OnOwnershipChanged();
}

} // namespace Zolt::UI::Game::Components

#pragma once

#include "core/QxComponent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zolt::UI::Game::Components {

/// One state of a view on its way out or in: the observed components write their parts in order
/// and read them back in the same order.
class PhotonStream {
public:
    /// A stream to write.
    PhotonStream() = default;
    /// A received state, sent at `timestamp` on the shared clock.
    PhotonStream(const std::uint8_t* data, std::size_t size, double timestamp)
        : _data(data, data + size), _timestamp(timestamp), _writing(false) {}

    bool IsWriting() const { return _writing; }
    /// When the state was sent, on the shared clock (0 for a stream being written).
    double Timestamp() const { return _timestamp; }
    void SendNext(float value);
    /// The next value; 0 once the state is used up (`Complete()` then answers false).
    float ReceiveNext();
    bool Complete() const { return !_short; }
    const std::vector<std::uint8_t>& Bytes() const { return _data; }

private:
    std::vector<std::uint8_t> _data;
    std::size_t _read = 0;
    double _timestamp = 0;
    bool _writing = true;
    bool _short = false;
};

/// A component whose state travels in its object's view.
class IPunObservable {
public:
    virtual ~IPunObservable() = default;
    virtual void OnPhotonSerializeView(PhotonStream& stream) = 0;
    /// Ownership of some view passed to another player.
    virtual void OnOwnershipChanged() {}
};

/// What the online layer lends the views: the room, who owns which view, the stream and the
/// shared clock. Without it (offline) this device owns every view and nothing is sent.
class IViewNetwork {
public:
    virtual ~IViewNetwork() = default;
    virtual bool InRoom() const = 0;
    virtual bool IsMine(std::int32_t viewId) const = 0;
    virtual void RequestOwnership(std::int32_t viewId) = 0;
    virtual void SendState(std::int32_t viewId, std::vector<std::uint8_t> data) = 0;
    virtual double ServerTime() const = 0;
};

/// A piece's object view on the realtime service: while this device owns it and shares a room, the
/// observed components (the object's `IPunObservable`s, in the order they were added) stream their
/// state at `SendRate`; states of the other device are handed to them the same way.
class PhotonView : public Quarnix::UI::QxComponent {
public:
    /// States a second.
    static constexpr float SendRate = 30;

    std::int32_t ViewId = 0;

    bool IsMine() const;
    void RequestOwnership();
    /// Sends this view's state now (it is sent by itself at the send rate).
    void Serialize();
    void Deserialize(PhotonStream& stream);

    static void SetNetwork(std::shared_ptr<IViewNetwork> network);
    static IViewNetwork* Network();
    /// Whether a network is installed and its client is in a room.
    static bool IsInRoom();
    /// A state of view `viewId` sent by another player.
    static void Deliver(std::int32_t viewId, double timestamp, const std::uint8_t* data, std::size_t size);
    /// The ownership of some view changed hands.
    static void OwnershipChanged();

protected:
    void LateUpdate() override;

private:
    float _lastSend = -1e9f;
};

} // namespace Zolt::UI::Game::Components

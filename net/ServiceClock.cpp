/*
 * Supplies the online match with one shared time and with the relay for its pieces. Now takes a
 * set source first, then the relay client's clock, then 0. The functions that Install hands over
 * look the controller up at each call, so they follow it when it appears or goes later.
 */
#include "net/ServiceClock.h"

#include "match/GameTime.h"
#include "match/PhotonView.h"
#include "net/NetController.h"

#include <memory>

namespace Zolt::Net {

namespace {

NetController* Controller() {
    return NetController::Exists() ? NetController::Instance() : nullptr;
}

/// The pieces' views over the net controller's relay client.
class RelayViewNetwork : public UI::Game::Components::IViewNetwork {
public:
    bool InRoom() const override {
        NetController* net = Controller();
        return net && net->Client().InRoom();
    }
    // Without a controller a view counts as this device's own, although InRoom answers false then.
    bool IsMine(std::int32_t viewId) const override {
        NetController* net = Controller();
        return !net || net->Client().IsMine(viewId);
    }
    void RequestOwnership(std::int32_t viewId) override {
        if (NetController* net = Controller()) net->Client().RequestOwnership(viewId);
    }
    void SendState(std::int32_t viewId, std::vector<std::uint8_t> data) override {
        // Stamped with the clock the other device places the pieces by.
        if (NetController* net = Controller())
            net->Client().SendState(viewId, std::move(data), ServiceClock::Now());
    }
    double ServerTime() const override { return ServiceClock::Now(); }
};

} // namespace

// The local static is built on first use, so a source can be set even while other statics are
// being initialised.
std::function<double()>& ServiceClock::Source() {
    static std::function<double()> source;
    return source;
}

void ServiceClock::SetSource(std::function<double()> source) {
    Source() = std::move(source);
}

double ServiceClock::Now() {
    if (const auto& source = Source()) return source();
    NetController* net = Controller();
    return net ? net->Client().ServerTime() : 0.0;
}

void ServiceClock::Install() {
    Domain::GameTime::SetSharedClock(
        []() -> std::optional<double> {
            NetController* net = Controller();
            // Outside a room the match gets no shared time, even when a source is set.
            if (!net || !net->Client().InRoom()) return std::nullopt;
            return Now();
        },
        [] {
            NetController* net = Controller();
            return net ? net->GetPauseTurnTime() : 0.0f;
        });
    // A network that was set earlier stays; a repeated call does not replace it.
    if (!UI::Game::Components::PhotonView::Network())
        UI::Game::Components::PhotonView::SetNetwork(std::make_shared<RelayViewNetwork>());
}

} // namespace Zolt::Net

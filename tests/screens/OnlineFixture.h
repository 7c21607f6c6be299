#pragma once

#include "ScreensFixture.h"
#include "support/ServerProcess.h"

#include "data/DeploymentSettings.h"
#include "net/NetController.h"
#include "net/OnlineServices.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace ZoltTest {

/// The whole game against the real zolt-server on loopback: the deployment settings name the
/// server's ports. Frames are stepped with a fixed duration; between frames the test waits (briefly,
/// on the clients' sockets) for answers that are in flight, and never sleeps.
class OnlineScreensTest : public ScreensTest {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>();
        ScreensTest::SetUp();
        UseSettings(server->IdentityPort(), server->BackendPort(), server->RelayPort());
    }
    void TearDown() override {
        ScreensTest::TearDown();
        Quarnix::Data::DeploymentSettings::SetPath({});
        server.reset();
    }
    /// A fresh game (new world, new data folder) against the same server.
    void Restart() {
        ScreensTest::TearDown();
        ScreensTest::SetUp();
        UseSettings(server->IdentityPort(), server->BackendPort(), server->RelayPort());
    }
    /// Settings as shipped, with these ports (and `extra` keys) instead.
    void UseSettings(int identity, int backend, int relay,
                     const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json values = Quarnix::Data::DeploymentSettings::Values();
        values["ServiceHost"] = "127.0.0.1";
        values["IdentityPort"] = identity;
        values["BackendPort"] = backend;
        values["RelayPort"] = relay;
        for (auto it = extra.begin(); it != extra.end(); ++it)
            values[it.key()] = it.value();
        folder.Write("settings.json", values.dump());
        Quarnix::Data::DeploymentSettings::SetPath(folder.Path() / "settings.json");
    }
    /// One frame, after waiting up to a few milliseconds for answers of the services in flight.
    void NetStep(float dt = FrameDt) {
        if (Zolt::Net::OnlineServices::Exists()) {
            auto* s = Zolt::Net::OnlineServices::Instance();
            if (s->Identity().Pending()) s->Identity().WaitForAnswer(std::chrono::milliseconds(5));
            if (s->Backend().Pending()) s->Backend().WaitForAnswer(std::chrono::milliseconds(5));
        }
        if (Zolt::Net::NetController::Exists()) Zolt::Net::NetController::Instance()->FrameWaitMs = 2;
        Step(1, dt);
    }
    bool NetStepUntil(const std::function<bool()>& done, int frames, float dt = FrameDt) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            NetStep(dt);
        }
        return done();
    }

    std::unique_ptr<ServerProcess> server;
};

} // namespace ZoltTest

// The game in a cluster: when the relay the backend assigned goes away, the next connection goes
// to the relay of a new token.
#include "net/NetController.h"
#include "net/OnlineServices.h"

#include "data/DeploymentSettings.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/ServiceProcess.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <csignal>

namespace ZoltTest {

using Zolt::Net::NetController;
using Zolt::Net::OnlineServices;

namespace {

// Runs a small cluster on loopback: a relay process and a process for identity and backend, which
// share one Redis directory and one secrets file. The test adds the second relay itself.
class ClusterRelayTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Appends the shared directory and secrets to the role's own arguments, so that both
        // processes started here belong to the same cluster.
        auto cluster = [this](std::vector<std::string> args) {
            args.insert(args.end(), {"--directory", redis.Url(), "--secrets", TestSecretsFile()});
            return args;
        };
        relayA = std::make_unique<ServerProcess>(cluster({"--role", "relay"}));
        front = std::make_unique<ServerProcess>(
            cluster({"--role", "identity,backend", "--store", TestPostgres().NewDatabase()}));
        // Starts from the present settings and replaces the three ports, so the other values stay
        // as they are.
        nlohmann::json values = Quarnix::Data::DeploymentSettings::Values();
        values["IdentityPort"] = front->IdentityPort();
        values["BackendPort"] = front->BackendPort();
        values["RelayPort"] = relayA->RelayPort();
        folder.Write("settings.json", values.dump());
        Quarnix::Data::DeploymentSettings::SetPath(folder.Path() / "settings.json");
    }
    void TearDown() override {
        TestWorld::TearDown();
        Quarnix::Data::DeploymentSettings::SetPath({});
    }
    // Checks the condition before each frame and once more after the last. It waits up to 2 ms on
    // the backend only while a request is pending.
    bool Frames(const std::function<bool()>& done, int limit = 3000) {
        auto& backend = OnlineServices::Instance()->Backend();
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (backend.Pending()) backend.WaitForAnswer(std::chrono::milliseconds(2));
            Step();
        }
        return done();
    }

    // Members are destroyed in reverse order, so the server processes go before the Redis process
    // they use as their directory.
    RedisProcess redis;
    TempFolder folder;
    std::unique_ptr<ServerProcess> relayA, relayB, front;
};

} // namespace

TEST_F(ClusterRelayTest, AGoneRelayIsReplacedByTheOneOfANewToken) {
    OnlinePlayer ada(front->Settings());
    ada.SignUp("Ada");
    ASSERT_EQ(ada.RelayAddress, "127.0.0.1:" + std::to_string(relayA->RelayPort())) << "the only relay";
    OnlineServices* services = OnlineServices::Instance();
    bool loggedIn = false;
    Zolt::Online::LoginRequest login;
    login.AccessToken = ada.AccessToken;
    services->Backend().Login(
        login, [&](const Zolt::Online::Result<Zolt::Online::LoginResult>& r) { loggedIn = r.Ok; });
    ASSERT_TRUE(Frames([&] { return loggedIn; }));
    // Gives the services the relay address and token that the reconnect loop below reads back and
    // expects to see change.
    services->SetRealtimeAuthentication(ada.PlayerId, ada.RealtimeToken, ada.RelayAddress);

    auto* net = Engine::GameObject::Create("net")->AddComponent<NetController>();
    net->FrameWaitMs = 2;
    Zolt::Online::RelaySettings settings = ada.RelaySettings();
    // A killed relay sends no farewell, so the loss shows only through this time-out; one second
    // keeps the wait short.
    settings.TimeoutMs = 1000;
    ASSERT_TRUE(net->Client().Connect(settings));
    ASSERT_TRUE(Frames([&] { return net->IsOnline; }));

    // Another relay joins the cluster and the first one dies without a word.
    relayB = std::make_unique<ServerProcess>(std::vector<std::string>{
        "--role", "relay", "--directory", redis.Url(), "--secrets", TestSecretsFile()});
    ::kill(relayA->Pid(), SIGKILL);
    ASSERT_TRUE(Frames([&] { return !net->IsOnline; })) << "the connection times out";
    std::string other = "127.0.0.1:" + std::to_string(relayB->RelayPort());
    // The dead relay still has a recent heartbeat for a few seconds; until it is gone, the
    // backend may name either. The game asks again on each failed connection.
    EXPECT_TRUE(Frames(
        [&] {
            // Ends as soon as the services name the new relay; a finished connection to it is not
            // required.
            if (services->RealtimeRelay() == other) return true;
            // A new attempt starts only from the disconnected state, so one still under way is
            // left alone.
            if (net->Client().State() == Zolt::Online::ClientState::Disconnected) {
                Zolt::Online::RelaySettings again = settings;
                auto colon = services->RealtimeRelay().rfind(':');
                again.Host = services->RealtimeRelay().substr(0, colon);
                again.Port =
                    static_cast<std::uint16_t>(std::stoi(services->RealtimeRelay().substr(colon + 1)));
                // The token is taken from the services together with the address, since the old
                // one was issued along with the relay that is gone.
                again.Token = services->RealtimeToken();
                net->Client().Connect(again);
            }
            return false;
        },
        6000))
        << services->RealtimeRelay();
}

} // namespace ZoltTest

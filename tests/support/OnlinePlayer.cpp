/*
 * Takes a test player from a new account to a connected relay client. SignUp chains three
 * requests, each sent from the answer to the one before, and stores what they return; ConnectRelay
 * uses that token and player id, so it comes after SignUp. The answers arrive through callbacks,
 * and Pump keeps dispatching the clients until the condition that a callback sets is true.
 */
#include "support/OnlinePlayer.h"

#include <stdexcept>

namespace ZoltTest {

using namespace Zolt::Online;

// One client at most gets the wait, or two of them would turn 5 ms into 10: the first relay,
// otherwise the first backend or identity client with a request pending. The rest are serviced
// without waiting.
void Pump::Once(int waitMs) {
    bool waited = false;
    for (RelayClient* r : _relays) {
        r->Service(waited ? 0 : waitMs);
        waited = true;
    }
    for (BackendClient* b : _backends) {
        if (!waited && b->Pending() > 0) {
            b->WaitForAnswer(std::chrono::milliseconds(waitMs));
            waited = true;
        }
        b->Dispatch();
    }
    for (IdentityClient* i : _identities) {
        if (!waited && i->Pending() > 0) {
            i->WaitForAnswer(std::chrono::milliseconds(waitMs));
            waited = true;
        }
        i->Dispatch();
    }
}

bool Pump::Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds answers true even
    // with a limit of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Once(5);
    }
    return true;
}

void Pump::For(std::chrono::milliseconds span) {
    auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline)
        Once(5);
}

void OnlinePlayer::SignUp(const std::string& name) {
    Pump pump({}, {&Backend}, {&Identity});
    bool finished = false;
    std::string failure;
    auto step = [&](bool ok, const ServiceError& e, const char* what) {
        if (!ok) failure = std::string(what) + ": " + e.Message;
        return ok;
    };
    std::string password = "secret-" + name;
    // A new account comes signed in: one password hash for the whole sign-up.
    Identity.CreateAccount(name, password, [&](const Result<IdentitySession>& s) {
        // A failed step also sets finished, so the wait below ends at once instead of running its
        // full 20 s, and the failure text is thrown.
        if (!step(s.Ok, s.Error, "create account")) return void(finished = true);
        AccessToken = s.Value.AccessToken;
        IdentityId = s.Value.UserId;
        LoginRequest request;
        request.AccessToken = AccessToken;
        Backend.Login(request, [&](const Result<LoginResult>& l) {
            if (!step(l.Ok, l.Error, "backend login")) return void(finished = true);
            PlayerId = l.Value.PlayerId;
            NewlyCreated = l.Value.NewlyCreated;
            // The word struct is needed: inside this class the plain name RealtimeToken means the
            // string member, which hides the type.
            Backend.GetRealtimeToken([&](const Result<struct RealtimeToken>& t) {
                step(t.Ok, t.Error, "realtime token");
                RealtimeToken = t.Value.Token;
                RelayAddress = t.Value.RelayAddress;
                finished = true;
            });
        });
    });
    if (!pump.Until([&] { return finished; }, std::chrono::seconds(20)))
        throw std::runtime_error("sign-up timed out");
    if (!failure.empty()) throw std::runtime_error(failure);
}

Zolt::Online::RelaySettings OnlinePlayer::RelaySettings() const {
    Zolt::Online::RelaySettings s;
    s.Host = Settings.Host;
    s.Port = Settings.RelayPort;
    // Split at the last colon: "relay:5055" gives host "relay" and port 5055. An address without a
    // colon, or an empty one, keeps the settings' host and port.
    if (auto colon = RelayAddress.rfind(':'); colon != std::string::npos) {
        s.Host = RelayAddress.substr(0, colon);
        s.Port = static_cast<std::uint16_t>(std::stoi(RelayAddress.substr(colon + 1)));
    }
    s.UserId = PlayerId;
    s.Token = RealtimeToken;
    s.AppVersion = "test";
    return s;
}

bool OnlinePlayer::ConnectRelay() {
    if (!Relay.Connect(RelaySettings())) return false;
    Pump pump({&Relay});
    // Disconnected ends the wait too, so a refusal is answered without using up the 5 s; the test
    // after Until tells the two outcomes apart.
    return pump.Until([&] {
        return Relay.IsConnectedAndReady() || Relay.State() == ClientState::Disconnected;
    }) && Relay.IsConnectedAndReady();
}

} // namespace ZoltTest

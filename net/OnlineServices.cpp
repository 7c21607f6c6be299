/*
 * Brings up the identity and backend services, starts a server on this machine when a loopback
 * host does not answer, and holds the sign-in session and realtime credentials. Requests return at
 * once; their answers come back through the dispatches in Update, so start-up and sign-in advance
 * only while frames run. Start-up goes from a probe, through a timed wait if a server had to be
 * started, to checking the stored token. The pending completion callback marks a start-up in
 * progress, and every path that ends it clears the callback before calling it.
 */
#include "net/OnlineServices.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"
#include "data/DeploymentSettings.h"
#include "net/LocalServer.h"

#include "engine/Application.h"
#include "engine/Time.h"

#include <exception>

namespace Zolt::Net {

using Quarnix::Core::MonoLog;

void OnlineServices::Init() {
    try {
        // Settings come first because both clients are built from them. If reading throws, the
        // clients are still created, with the settings as they stood.
        _settings = Online::ServiceSettings::FromJson(Quarnix::Data::DeploymentSettings::Values());
    } catch (const std::exception& e) {
        MonoLog::LogWarning(MonoLogChannel::Error, std::string("Online settings unreadable: ") + e.what());
    }
    _identity = std::make_unique<Online::IdentityClient>(_settings);
    _backend = std::make_shared<Online::BackendClient>(_settings);
}

void OnlineServices::Update() {
    // Every answer of the two services runs here, on the main thread.
    _identity->Dispatch();
    _backend->Dispatch();
    // A negative wait start means no local server is being waited for.
    if (_initDone && _waitStarted >= 0) OnLocalServerWait();
    MonoSingleton<OnlineServices>::Update();
}

void OnlineServices::Probe(std::function<void(bool)> done) {
    // Any answer of the provider, a refusal included, means a server is there.
    _identity->GetName("me", "", [done](const Online::Result<Online::IdentityProfile>& r) {
        // Status 0 counts as no answer: a refusal with status 401 gives true, a failed connection
        // with status 0 gives false.
        done(r.Ok || r.Error.Status != 0);
    });
}

void OnlineServices::InitializeProvider(const std::string& storedToken, std::function<void()> done) {
    if (_initDone) {
        // One initialisation at a time: the later caller is answered with the first one.
        auto first = std::move(_initDone);
        // Callers are chained in order of arrival, so with A, B and C waiting, A runs first and C
        // last. The token checked remains the first caller's.
        _initDone = [first, done] {
            first();
            if (done) done();
        };
        return;
    }
    _initDone = std::move(done);
    _pendingToken = storedToken;
    Engine::Ref<OnlineServices> self(this);
    Probe([self](bool answered) {
        OnlineServices* me = self.Get();
        if (!me) return;
        if (answered) {
            me->FinishInitialize(me->_pendingToken);
            return;
        }
        std::string error;
        // A host that is not loopback short-circuits the test, so no server is started for it and
        // the error stays empty. Start-up then completes without setting the initialized flag.
        if (!LocalServer::IsLoopback(me->_settings.Host) ||
            LocalServer::Start(me->_settings, Engine::Application::PersistentDataPath() / "server", error) !=
                0) {
            if (!error.empty()) MonoLog::Log(MonoLogChannel::Error, "Local server not started: " + error);
            // The callback is moved out and the member emptied before the call, so a callback that
            // starts initialisation again is not taken for a later caller of this one.
            auto finished = std::move(me->_initDone);
            me->_initDone = nullptr;
            if (finished) finished();
            return;
        }
        MonoLog::Log(MonoLogChannel::Debug, "Started the local zolt-server");
        // Setting this arms the wait in Update. The first probe is due immediately.
        me->_waitStarted = Engine::Time::UnscaledTime();
        me->_nextProbe = me->_waitStarted;
    });
}

void OnlineServices::OnLocalServerWait() {
    float now = Engine::Time::UnscaledTime();
    // Only one probe is in flight at a time, and starts are at least 0.25 s apart: after one at
    // 10.0, the next comes at 10.25 or later. The timeout below is also not tested while a probe
    // is pending.
    if (_probing || now < _nextProbe) return;
    if (now - _waitStarted > LocalServerWait) {
        MonoLog::Log(MonoLogChannel::Error, "The local zolt-server did not answer");
        _waitStarted = -1;
        auto finished = std::move(_initDone);
        _initDone = nullptr;
        if (finished) finished();
        return;
    }
    _probing = true;
    _nextProbe = now + 0.25f;
    Engine::Ref<OnlineServices> self(this);
    Probe([self](bool answered) {
        OnlineServices* me = self.Get();
        if (!me) return;
        me->_probing = false;
        if (!answered) return;
        // The wait must end before the token check, which may take several frames with the
        // callback still set; otherwise Update would go on probing and could finish twice.
        me->_waitStarted = -1;
        me->FinishInitialize(me->_pendingToken);
    });
}

void OnlineServices::FinishInitialize(const std::string& storedToken) {
    auto finish = [this] {
        _initialized = true;
        auto finished = std::move(_initDone);
        _initDone = nullptr;
        if (finished) finished();
    };
    // With no token, or the one already in use, there is nothing to ask the server.
    if (storedToken.empty() || storedToken == _accessToken) {
        finish();
        return;
    }
    Engine::Ref<OnlineServices> self(this);
    _identity->GetName("me", storedToken,
                       [self, storedToken, finish](const Online::Result<Online::IdentityProfile>& r) {
                           OnlineServices* me = self.Get();
                           if (!me) return;
                           // A refused token leaves the session unchanged, yet start-up still
                           // completes as initialized.
                           if (r.Ok) {
                               me->_accessToken = storedToken;
                               me->_providerUserId = r.Value.Id;
                           }
                           finish();
                       });
}

void OnlineServices::SignIn(const std::string& name, const std::string& password, AccountMode mode,
                            std::function<void(const SignInAnswer&)> done) {
    Engine::Ref<OnlineServices> self(this);
    // Shared end of every mode: the session is stored only on success and while this object
    // exists, but the caller is answered either way.
    auto answer = [self, done](const Online::Result<Online::IdentitySession>& r) {
        SignInAnswer a;
        if (r.Ok) {
            a.AccessToken = r.Value.AccessToken;
            a.UserId = r.Value.UserId;
            if (OnlineServices* me = self.Get()) {
                me->_accessToken = a.AccessToken;
                me->_providerUserId = a.UserId;
            }
        } else {
            a.Error = r.Error.Message;
            a.ErrorCode = r.Error.Code;
        }
        if (done) done(a);
    };
    auto login = [self, name, password, answer] {
        if (OnlineServices* me = self.Get()) me->_identity->Login(name, password, answer);
    };
    switch (mode) {
    case AccountMode::Existing:
        login();
        break;
    case AccountMode::Create:
        // The new account comes signed in; a server that answers without a session is asked to log in.
        _identity->CreateAccount(name, password,
                                 [login, answer](const Online::Result<Online::IdentitySession>& r) {
                                     if (r.Ok && r.Value.AccessToken.empty()) return login();
                                     answer(r);
                                 });
        break;
    case AccountMode::CreateWhenMissing:
        _identity->Login(
            name, password, [self, name, password, answer](const Online::Result<Online::IdentitySession>& r) {
                OnlineServices* me = self.Get();
                // Only an unknown user leads to account creation; other failures, such as a wrong
                // password, go straight to the caller.
                if (!r.Ok && r.Error.Code == "unknown_user" && me) {
                    me->SignIn(name, password, AccountMode::Create, [answer](const SignInAnswer& a) {
                        // The nested sign-in has already stored the session. Its answer is turned
                        // back into a result so that the outer caller is answered by the same
                        // path, which stores the same values again.
                        Online::Result<Online::IdentitySession> again;
                        again.Ok = a.IsLoggedIn();
                        again.Value.AccessToken = a.AccessToken;
                        again.Value.UserId = a.UserId;
                        again.Error.Message = a.Error;
                        again.Error.Code = a.ErrorCode;
                        answer(again);
                    });
                    return;
                }
                answer(r);
            });
        break;
    }
}

void OnlineServices::LogOut(const std::string& storedToken) {
    auto logError = [](const Online::Result<Online::Done>& r) {
        if (!r.Ok) MonoLog::Log(MonoLogChannel::Error, "Sign-out: " + r.Error.Message);
    };
    // The stored token can differ from the session's. Two different tokens give two sign-outs,
    // equal ones just one.
    if (!storedToken.empty() && storedToken != _accessToken) _identity->Logout(storedToken, logError);
    if (!_accessToken.empty()) _identity->Logout(_accessToken, logError);
    // Local state is cleared without waiting for the servers, whose failures are only logged.
    _accessToken.clear();
    _providerUserId.clear();
    _realtimeUserId.clear();
    _realtimeToken.clear();
    _realtimeRelay.clear();
    _backend->Logout(logError);
}

void OnlineServices::SetRealtimeAuthentication(std::string userId, std::string token, std::string relay) {
    _realtimeUserId = std::move(userId);
    _realtimeToken = std::move(token);
    _realtimeRelay = std::move(relay);
}

void OnlineServices::RenewRealtimeRelay() {
    // Renewal replaces existing credentials, so it needs a relay and a user already set, and one
    // request runs at a time.
    if (_renewingRelay || _realtimeRelay.empty() || _realtimeUserId.empty()) return;
    _renewingRelay = true;
    std::string user = _realtimeUserId;
    _backend->GetRealtimeToken([this, user](const Online::Result<Online::RealtimeToken>& t) {
        _renewingRelay = false;
        if (!t.Ok) {
            MonoLog::Log(MonoLogChannel::Error, "No new realtime token: " + t.Error.Message);
            return;
        }
        // The user may have signed out or changed while the request ran; the token is then
        // dropped, since it belongs to the earlier user.
        if (user == _realtimeUserId) SetRealtimeAuthentication(user, t.Value.Token, t.Value.RelayAddress);
    });
}

} // namespace Zolt::Net

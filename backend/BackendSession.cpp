#include "backend/BackendSession.h"

namespace Quarnix::Social {

void BackendSession::Install(std::shared_ptr<Zolt::Online::BackendClient> client) {
    if (auto* session = Instance()) session->_client = std::move(client);
}

std::shared_ptr<Zolt::Online::BackendClient> BackendSession::Client() {
    if (!Exists()) return nullptr;
    return Instance()->_client;
}

bool BackendSession::IsSignedIn() {
    auto client = Client();
    return client && client->IsLoggedIn();
}

void BackendSession::Update() {
    MonoSingleton<BackendSession>::Update();
    // A callback may install another client: keep this one alive while its answers run.
    if (auto client = _client) client->Dispatch();
}

} // namespace Quarnix::Social

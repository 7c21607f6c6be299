#include "screens/SearchRemoteOpponentComponent.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/MonoLogChannel.h"
#include "app/SoundManager.h"
#include "core/MonoLog.h"
#include "net/OnlineServices.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <exception>

namespace Zolt::UI::Configuration::Components {

using Quarnix::Core::MonoLog;

namespace {
void PlayOnce(Services::SoundEffect effect) {
    if (auto* sound = Services::SoundManager::Instance())
        sound->Play(Services::SoundChannel::UI, effect, false, 1);
}
} // namespace

// For example `["a","b"]` loses its brackets, then its quotes, and `a,b` gives two addresses.
// Escapes are not decoded and every comma separates, so an address must contain neither. A text
// shorter than two characters gives one empty address, like "[]".
std::vector<std::string> SearchRemoteOpponentComponent::ParseAvatarUrls(const std::string& text) {
    // The answer is a JSON array of texts: its brackets and quotes are dropped and the rest is
    // split at the commas (so "[]" gives one empty address).
    std::string inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    std::string bare;
    for (char c : inner)
        if (c != '"') bare += c;
    std::vector<std::string> urls;
    std::string::size_type from = 0;
    while (true) {
        auto at = bare.find(',', from);
        urls.push_back(bare.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return urls;
}

void SearchRemoteOpponentComponent::ShowCode(const std::string& code) {
    const auto& texts = AppConfig::Texts()->Friend;
    if (auto* title = _title.Get()) {
        std::string caption = texts.YourCode;
        auto at = caption.find("{0}");
        // The title names what the panel shows; the code itself stands large below it.
        if (at != std::string::npos) caption = caption.substr(0, at) + caption.substr(at + 3);
        while (!caption.empty() && (caption.back() == ' ' || caption.back() == ':'))
            caption.pop_back();
        title->SetText(caption);
    }
    // Spaced out, so that it reads well aloud and over a call: "KQZ TRB".
    if (auto* text = _codeText.Get())
        text->SetText(code.size() == 6 ? code.substr(0, 3) + " " + code.substr(3) : code);
    if (auto* note = _codeNote.Get()) note->SetText(texts.GiveCode);
    if (auto* panel = _codePanel.Get()) panel->SetActive(true);
}

void SearchRemoteOpponentComponent::StartSearchAnimation(std::shared_ptr<Domain::PlayerInfo> local,
                                                         float soundSpeed) {
    _soundSpeed = soundSpeed;
    if (auto* player = _localPlayer.Get()) player->Init(std::move(local));
    // The placeholder is a player whose name is the search text, so the opponent's side is drawn
    // the same way before and after the find.
    auto placeholder =
        std::make_shared<Domain::PlayerInfo>("", AppConfig::Texts()->ConfigurationScene.SearchForOpponent);
    if (auto* remote = _remotePlayer.Get()) remote->Init(placeholder);
    if (auto* title = _title.Get()) title->SetText(placeholder->Name);

    auto* services = Net::OnlineServices::Instance();
    auto model = AppModel::Instance();
    std::string playerId = model && model->Player ? model->Player->Id : std::string();
    // The answer may come after the panel is gone; the callback therefore holds a Ref, which it
    // checks, and not a bare `this`.
    Engine::Ref<SearchRemoteOpponentComponent> self(this);
    services->Backend().ExecuteCloudScript(
        "getRandomPlayersAvatarUrl", services->Backend().CloudParameter({"10", "100", playerId}),
        [self](const Online::Result<Online::CloudScriptResult>& r) {
            SearchRemoteOpponentComponent* me = self.Get();
            if (!me) return;
            if (!r.Ok) {
                MonoLog::LogFormat(MonoLogChannel::Error, "SearchRemoteOpponentComponent error {0}",
                                   {r.Error.Message});
                // Without pictures the search still goes on: the reel spins empty.
                me->Spin({});
                return;
            }
            if (r.Value.ScriptError) {
                me->Spin({});
                return;
            }
            try {
                const auto& result = r.Value.FunctionResult;
                // The function may return the list as a text or as a real JSON array; the array is
                // dumped back to text, so both go through the same parser.
                std::string text = result.is_string() ? result.get<std::string>() : result.dump();
                me->Spin(ParseAvatarUrls(text));
            } catch (const std::exception& e) {
                MonoLog::Log(MonoLogChannel::Error, "Unreadable player pictures", e);
                me->Spin({});
            }
        });
}

void SearchRemoteOpponentComponent::Spin(const std::vector<std::string>& urls) {
    if (auto* slots = _slots.Get()) slots->Spin(urls);
    _ticking = true;
    // Restarts the time to the next tick but not the count, so `Ticks()` runs on from one search
    // to the next.
    _sinceTick = 0;
    if (!OnLoaded.Empty()) OnLoaded.Invoke();
}

void SearchRemoteOpponentComponent::OnUpdate() {
    // A speed of zero or less would keep the loop below from ending.
    if (!_ticking || _soundSpeed <= 0) return;
    _sinceTick += Engine::Time::DeltaTime();
    // A long frame makes up for the ticks it missed, and the remainder is carried over: at 0.15
    // seconds a tick, a frame of 0.4 gives two ticks and leaves about 0.1.
    while (_sinceTick >= _soundSpeed) {
        _sinceTick -= _soundSpeed;
        ++_ticks;
        PlayOnce(Services::SoundEffect::Search);
    }
}

void SearchRemoteOpponentComponent::StopSearchAnimation(std::shared_ptr<Domain::PlayerInfo> remote,
                                                        Enums::GameType gameType) {
    _ticking = false;
    PlayOnce(Services::SoundEffect::EndSearch);
    // Stored before the reel is told to stop, because OnReelStopped reads both.
    _remote = std::move(remote);
    _gameType = gameType;
    SlotsLineComponent* slots = _slots.Get();
    if (!slots) {
        OnReelStopped();
        return;
    }
    // Drops the handler of an earlier stop that has not finished; otherwise OnReelStopped would
    // run twice for one stop.
    if (_stoppedHandler) slots->Stopped.Remove(_stoppedHandler);
    _stoppedHandler = slots->Stopped.Add([this] { OnReelStopped(); });
    slots->Stop(_remote ? _remote->AvatarUrl : std::string());
}

void SearchRemoteOpponentComponent::OnReelStopped() {
    // The subscription serves one stop; an id of 0 means there is none.
    if (auto* slots = _slots.Get(); slots && _stoppedHandler) slots->Stopped.Remove(_stoppedHandler);
    _stoppedHandler = 0;
    // Without an opponent this hides the picture and name, and the title keeps its text. The event
    // comes last, so listeners find the panel up to date.
    if (auto* remote = _remotePlayer.Get()) remote->Init(_remote);
    if (auto* title = _title.Get(); title && _remote) title->SetText(_remote->Name);
    if (!OnStopped.Empty()) OnStopped.Invoke(_gameType);
}

void SearchRemoteOpponentComponent::OnReleaseResources() {
    // The handler captures a bare `this`, so it must not stay with a reel that outlives the panel.
    if (auto* slots = _slots.Get(); slots && _stoppedHandler) slots->Stopped.Remove(_stoppedHandler);
    _stoppedHandler = 0;
    _ticking = false;
    QxComponent::OnReleaseResources();
}

} // namespace Zolt::UI::Configuration::Components

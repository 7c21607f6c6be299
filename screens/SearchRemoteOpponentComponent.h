#pragma once

#include "app/GameType.h"
#include "app/PlayerInfo.h"
#include "core/Event.h"
#include "core/QxComponent.h"
#include "look/PlayerInfoComponent.h"
#include "net/client/Result.h"
#include "screens/SlotsLineComponent.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Zolt::UI::Configuration::Components {

/// The panel of the opponent search: the local player, the opponent being looked for (named
/// "Search for opponent" until found) and the reel of other players' pictures, with a tick every
/// `_soundSpeed` seconds while it spins.
class SearchRemoteOpponentComponent : public Quarnix::UI::QxComponent {
public:
    /// The opponent's name while searching; the remote player's name label.
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<SlotsLineComponent> _slots;
    /// Over the reel while a friend is waited for: the room's code, large, and what to do with it.
    Engine::Ref<Engine::GameObject> _codePanel;
    Engine::Ref<Engine::Text> _codeText;
    Engine::Ref<Engine::Text> _codeNote;
    Engine::Ref<Zolt::UI::Components::PlayerInfoComponent> _localPlayer;
    Engine::Ref<Zolt::UI::Components::PlayerInfoComponent> _remotePlayer;

    Quarnix::Core::Event<Enums::GameType> OnStopped;
    Quarnix::Core::Event<> OnLoaded;
    Quarnix::Core::Event<const Online::ServiceError&> OnError;

    /// Shows both players, asks the backend for other players' pictures and spins the reel.
    void StartSearchAnimation(std::shared_ptr<Domain::PlayerInfo> local, float soundSpeed);
    /// Stops the reel on the opponent's picture; `OnStopped` follows once it stands.
    void StopSearchAnimation(std::shared_ptr<Domain::PlayerInfo> remote, Enums::GameType gameType);
    /// Shows the code of the room made for a friend (the reel goes on behind it).
    void ShowCode(const std::string& code);

    bool IsTicking() const { return _ticking; }
    int Ticks() const { return _ticks; }
    /// The picture addresses of the random-avatar function's answer text.
    static std::vector<std::string> ParseAvatarUrls(const std::string& text);

protected:
    void OnUpdate() override;
    void OnReleaseResources() override;

private:
    void Spin(const std::vector<std::string>& urls);
    void OnReelStopped();

    std::shared_ptr<Domain::PlayerInfo> _remote;
    float _soundSpeed = 0.15f;
    Enums::GameType _gameType = Enums::GameType::Remote;
    bool _ticking = false;
    float _sinceTick = 0;
    int _ticks = 0;
    Quarnix::Core::HandlerId _stoppedHandler = 0;
};

} // namespace Zolt::UI::Configuration::Components

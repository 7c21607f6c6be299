#pragma once

#include "app/GameType.h"
#include "core/AsyncToken.h"
#include "core/StateCommand.h"
#include "match/scene/GameSceneController.h"
#include "screens/ConfigurationState.h"

#include "engine/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace Zolt::Net {
class NetController;
}
namespace Zolt::UI::PopUps {
class NotificationPopupController;
}

namespace Zolt::UI::Configuration::States {

/// The search for an online opponent, inside the configuration scene; its one argument is the
/// match's argument record. It spins the reel, connects to the relay when needed, and asks the net
/// controller for an opponent: found, the match is played online (`Remote`); not found in time,
/// against the computer dressed as a random real player (`RemoteAI`). A relay that cannot be
/// reached within `ConnectLimit` seconds, or a backend that fails, ends in "Connection Failed"
/// and the menu. Back (and the back key) return to the menu in every phase.
///
/// When the net controller has a friend to meet (`NetController::NextFriendMatch`) the search is
/// for that friend: the panel shows the code of the room made for the friend while it waits, and a
/// search that fails (a wrong or expired code, too many wrong codes, a rematch the other left) says
/// why in one line and goes back to the menu: a friend's match never falls back to the computer.
class ConfigurationSearchOponnentState : public ConfigurationState {
public:
    static constexpr float SoundSpeed = 0.15f;
    static constexpr float ConnectLimit = 15;
    static constexpr float ConnectRetry = 1;

    /// The fallback function's answer.
    struct LoadPlayerDataResponse {
        std::string AvatarUrl;
        std::string DisplayName;
    };

    const Game::GameSceneController::InitArgs& InitArgs() const { return _initArgs; }
    /// The matchmaking state searching, while it runs.
    Quarnix::Core::StateCommand* StartSearchToken() const { return _search.Get(); }
    bool IsSearching() const { return _search.Get() != nullptr; }
    bool IsConnecting() const { return _connectStarted >= 0; }
    /// The code shown for the friend to type ("" when none is shown).
    const std::string& ShownCode() const { return _shownCode; }
    /// The line the failed search for a friend showed ("" while it has not failed).
    const std::string& FailureLine() const { return _failureLine; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

private:
    void OnLoaded();
    void OnUpdated(Net::NetController& controller);
    void StartSearch();
    void OnSearchSucceeded(Quarnix::Core::StateCommand* state);
    void OnSearchFailed();
    /// A search for a friend failed: the line why, and the menu after it.
    void OnFriendSearchFailed(Quarnix::Core::StateCommand* state);
    void ShowCode();
    void ShowNotice(const std::string& line);
    void StartMatch(std::shared_ptr<Domain::PlayerInfo> opponent, Enums::GameType gameType);
    void OnStopped(Enums::GameType gameType);
    void ShowConnectionFailed();
    void OnBack();
    void OnBackClick();
    void RemoveSearchResponder();
    void Unsubscribe();

    Game::GameSceneController::InitArgs _initArgs;
    Engine::Ref<Quarnix::Core::StateCommand> _search;
    std::optional<Quarnix::Core::Responder<Quarnix::Core::StateCommand>> _searchResponder;
    Engine::Ref<PopUps::NotificationPopupController> _errorPopup;
    float _connectStarted = -1;
    bool _leaving = false;
    bool _friend = false;
    std::string _shownCode;
    std::string _failureLine;
    Quarnix::Core::HandlerId _joinedHandler = 0;
    int _backHandler = 0;
    int _backClickHandler = 0;
    Quarnix::Core::HandlerId _loadedHandler = 0, _errorHandler = 0, _stoppedHandler = 0, _updatedHandler = 0,
                             _popUpClosed = 0;
};

} // namespace Zolt::UI::Configuration::States

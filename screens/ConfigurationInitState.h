#pragma once

#include "engine/Ref.h"
#include "net/FriendMatch.h"
#include "ui/UIPopUpController.h"

#include "app/GameType.h"
#include "screens/ConfigurationState.h"

namespace Zolt::UI::Configuration::States {

/// The configuration as the user sees it: the sides, formations and duration the game type
/// allows, Start and Back.
class ConfigurationInitState : public ConfigurationState {
public:
    /// The Start button: builds the match and hands it on.
    void OnStart();
    void OnBack();
    void OnBackClick();
    /// PLAY A FRIEND: opens the pop-up that makes a code or takes the friend's; what it chose
    /// starts the search for that friend.
    void OnFriend();
    /// Starts the search for `friendMatch` with the side as chosen, as the pop-up's choice does.
    void StartFriendMatch(const Net::FriendMatch& friendMatch);

    Enums::GameType GameType() const { return _gameType; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;
    /// Starts a rematch's search, a frame after the scene came up.
    void OnScheduledUpdate() override;

private:
    void StartMatch(ConfigurationView& view);

    Enums::GameType _gameType = Enums::GameType::Single;
    int _startHandler = 0;
    int _backHandler = 0;
    int _backClickHandler = 0;
    int _friendHandler = 0;
    Quarnix::Core::HandlerId _friendClosed = 0;
    Engine::Ref<Quarnix::UI::UIPopUpController> _friendPopUp;
};

} // namespace Zolt::UI::Configuration::States

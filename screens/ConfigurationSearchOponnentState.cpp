#include "screens/ConfigurationSearchOponnentState.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "screens/ClickSound.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Configuration::States {

void ConfigurationSearchOponnentState::OnStart(const Quarnix::Core::Args& args) {
    ConfigurationState::OnStart(args);
    if (!args.empty()) _initArgs = args[0];
    ConfigurationView* view = View();
    if (!view) return;
    if (auto* start = view->Start.Get()) start->GetGameObject().SetActive(false);
    if (auto* back = view->Back.Get()) _backHandler = back->OnClick.AddListener([this] { OnBack(); });
    _backClickHandler = Controller()->BackClick.Add([this] { OnBackClick(); });
    if (auto* search = view->Search.Get()) {
        search->GetGameObject().SetActive(true);
        if (search->_title) search->_title->SetText(AppConfig::Texts()->ConfigurationScene.SearchForOpponent);
        // No players to draw yet: the reel spins empty.
        if (auto* slots = search->_slots.Get()) slots->Spin({});
        if (auto* local = search->_localPlayer.Get()) {
            auto model = AppModel::Instance();
            auto player = std::make_shared<Domain::PlayerInfo>(
                model && model->Player ? *model->Player : Domain::PlayerInfo("", ""));
            if (player->Name.empty()) player->Name = AppConfig::Texts()->ConfigurationScene.Player + " 1";
            local->Init(player);
        }
    }
}

void ConfigurationSearchOponnentState::OnBack() {
    if (ConfigurationView* view = View())
        if (auto* back = view->Back.Get()) back->OnClick.RemoveListener(_backHandler);
    _backHandler = 0;
    PlayClick();
    OnBackClick();
}

void ConfigurationSearchOponnentState::OnBackClick() {
    if (auto* controller = Controller()) controller->BackClick.Remove(_backClickHandler);
    _backClickHandler = 0;
    Quarnix::UI::UIManager::Load<Menu::MenuSceneController>();
}

void ConfigurationSearchOponnentState::OnReleaseResources() {
    ConfigurationState::OnReleaseResources();
    if (ConfigurationView* view = View())
        if (auto* back = view->Back.Get(); back && _backHandler) back->OnClick.RemoveListener(_backHandler);
    if (auto* controller = Controller(); controller && _backClickHandler)
        controller->BackClick.Remove(_backClickHandler);
    _backHandler = _backClickHandler = 0;
}

} // namespace Zolt::UI::Configuration::States

/*
 * Runs the idle menu by tying each button to a member function and the back key to quitting.
 * OnStart registers the listeners and keeps their ids, where 0 means none; a handler that leaves
 * the menu drops its own listener first, then loads a scene or changes state, and
 * OnReleaseResources drops the rest. Button pointers, handlers and ids share one order, that of
 * ButtonIndex. A stored online match skips the wait: OnStart schedules an update that moves
 * straight on to MenuLoadNetState.
 */
#include "screens/MenuInitState.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameType.h"
#include "backend/SocialManager.h"
#include "look/ClickSound.h"
#include "look/LoadingPopupController.h"
#include "modes/TournamentSceneController.h"
#include "modes/remote/RemoteMatchResume.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/MenuLoadNetState.h"
#include "screens/SettingSceneController.h"
#include "ui/UIManager.h"

#include "engine/Application.h"

#include <algorithm>

namespace Zolt::UI::Menu::States {

using Configuration::ConfigurationSceneController;
using Quarnix::UI::UIManager;

namespace {
// The list may hold references that are empty by now, so its size alone would not tell; one live
// entry is enough.
bool PopUpOpen() {
    const auto& popUps = UIManager::Instance().PopUps();
    return std::any_of(popUps.begin(), popUps.end(),
                       [](const auto& popUp) { return popUp.Get() != nullptr; });
}
} // namespace

// The table must follow ButtonIndex line for line: index 3 is NetPlay and picks BtnNetPlay. The
// index is not checked and has to be from 0 to Count - 1. Null comes back when there is no view or
// the scene has not set that button.
Engine::Button* MenuInitState::ButtonAt(int index) {
    MenuView* view = View();
    if (!view) return nullptr;
    Engine::Ref<Engine::Button> MenuView::*const buttons[Count] = {
        &MenuView::BtnSinglePlayer, &MenuView::BtnTwoPlayer,    &MenuView::BtnTournament,
        &MenuView::BtnNetPlay,      &MenuView::BtnPenaltyKicks, &MenuView::BtnLeaderboard,
        &MenuView::BtnReplays,      &MenuView::BtnSetting,      &MenuView::BtnQuit};
    return (view->*buttons[index]).Get();
}

void MenuInitState::OnStart(const Quarnix::Core::Args& args) {
    MenuState::OnStart(args);
    // Same order as the table in ButtonAt, or a button would run another's action: i = 7 joins
    // BtnSetting to OnSetting.
    void (MenuInitState::*const handlers[Count])() = {
        &MenuInitState::OnSinglePlayer, &MenuInitState::OnTwoPlayer,    &MenuInitState::OnTournament,
        &MenuInitState::OnNetPlay,      &MenuInitState::OnPenaltyKicks, &MenuInitState::OnLeaderboard,
        &MenuInitState::OnReplays,      &MenuInitState::OnSetting,      &MenuInitState::OnQuit};
    for (int i = 0; i < Count; ++i)
        if (Engine::Button* button = ButtonAt(i)) {
            // Copied out of the local table, which is gone by the time a click calls the listener.
            auto handler = handlers[i];
            _handlers[static_cast<size_t>(i)] =
                button->OnClick.AddListener([this, handler] { (this->*handler)(); });
        }
    // A pop-up over the menu (the leaderboard's sign-in notice) is answered first: the back key
    // does not quit the game from under it.
    if (auto* controller = Controller())
        _backHandler = controller->BackClick.Add([this] {
            if (!PopUpOpen()) OnBackClick();
        });
    WriteTexts();
    // A game started again while its online match goes on goes back into it before anything else
    // (on the next frame: the menu's own start is over by then).
    if (Game::Strategy::Commands::Remote::RemoteMatchResume::Load()) ScheduleUpdate(0, false);
}

void MenuInitState::OnScheduledUpdate() {
    // Read again, since a frame has passed: the state may have been left or the record removed
    // meanwhile.
    if (!IsRunning() || !Game::Strategy::Commands::Remote::RemoteMatchResume::Load()) return;
    if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuLoadNetState>();
}

void MenuInitState::WriteTexts() {
    MenuView* view = View();
    if (!view) return;
    const auto& texts = AppConfig::Texts()->MenuScene;
    std::pair<Engine::Ref<Engine::Text>&, const std::string&> labels[] = {
        {view->TextSinglePlayer, texts.SinglePlayer},
        {view->TextTwoPlayer, texts.TwoPlayer},
        {view->TextTournament, texts.Tournament},
        {view->TextNetPlay, texts.NetPlay},
        {view->TextPenaltyKicks, texts.PenaltyKicks},
        {view->TextLeaderboard, texts.Leaderboard},
        {view->TextQuit, texts.Quit},
        {view->TextTagline, texts.Tagline}};
    for (auto& [text, value] : labels)
        if (text) text->SetText(value);
}

void MenuInitState::OnReleaseResources() {
    MenuState::OnReleaseResources();
    for (int i = 0; i < Count; ++i)
        Unsubscribe(i);
    if (_backHandler)
        if (auto* controller = Controller()) controller->BackClick.Remove(_backHandler);
    _backHandler = 0;
}

// Can be called repeatedly for one button: the id is zeroed even if the button no longer exists,
// and a zero id returns at once.
void MenuInitState::Unsubscribe(int index) {
    int& id = _handlers[static_cast<size_t>(index)];
    if (!id) return;
    if (Engine::Button* button = ButtonAt(index)) button->OnClick.RemoveListener(id);
    id = 0;
}

namespace {

void OpenLoading() {
    UIManager::OpenPopUp<PopUps::LoadingPopupController>();
}

void LoadConfiguration(Enums::GameType type) {
    OpenLoading();
    UIManager::Load<ConfigurationSceneController>({ConfigurationSceneController::InitArgs(type)});
}

} // namespace

void MenuInitState::OnSinglePlayer() {
    Unsubscribe(SinglePlayer);
    PlayClick();
    LoadConfiguration(Enums::GameType::Single);
}

void MenuInitState::OnTwoPlayer() {
    Unsubscribe(TwoPlayer);
    PlayClick();
    LoadConfiguration(Enums::GameType::TwoPlayers);
}

void MenuInitState::OnTournament() {
    Unsubscribe(Tournament);
    PlayClick();
    auto model = AppModel::Instance();
    // Each link may be null, so they are tested from the outside in. A tournament under way opens
    // directly, without the configuration scene.
    bool underWay = model && model->UserTournament && model->UserTournament->Tournament;
    if (underWay) {
        OpenLoading();
        UIManager::Load<Tournament::TournamentSceneController>();
        return;
    }
    LoadConfiguration(Enums::GameType::Tournament);
}

void MenuInitState::OnNetPlay() {
    // No loading pop-up here: MenuLoadNetState opens its own and keeps the reference to close it.
    Unsubscribe(NetPlay);
    PlayClick();
    if (auto* controller = Controller()) controller->StateMachine.ApplyState<MenuLoadNetState>();
}

void MenuInitState::OnPenaltyKicks() {
    Unsubscribe(PenaltyKicks);
    PlayClick();
    LoadConfiguration(Enums::GameType::Penalty);
}

// The listener stays, unlike in the handlers that load a scene: the menu remains in place and the
// button has to work again afterwards.
void MenuInitState::OnLeaderboard() {
    PlayClick();
    Quarnix::Social::SocialManager::ShowLeaderboard();
}

void MenuInitState::OnReplays() {
    // Tested before Unsubscribe, so a tap without a scene to load leaves the button working.
    if (MenuSceneController::ReplaysScene.IsNull()) return;
    Unsubscribe(Replays);
    PlayClick();
    UIManager::Load(MenuSceneController::ReplaysScene);
}

void MenuInitState::OnSetting() {
    Unsubscribe(Setting);
    PlayClick();
    OpenLoading();
    UIManager::Load<Setting::SettingSceneController>();
}

void MenuInitState::OnQuit() {
    Unsubscribe(Quit);
    PlayClick();
    OnBackClick();
}

void MenuInitState::OnBackClick() {
    // The zeroed id tells OnReleaseResources that this handler is already gone.
    if (auto* controller = Controller()) controller->BackClick.Remove(_backHandler);
    _backHandler = 0;
    Engine::Application::Quit();
}

} // namespace Zolt::UI::Menu::States

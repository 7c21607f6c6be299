/*
 * Runs the start-up registrations in one sequence, from the system colours to the replay screens.
 * Both main and PlayReplayHeadless call it before they load FirstSceneName, so the registrations
 * are in place when the first scene starts.
 */
#include "game/GameScenes.h"

#include "app/AppRegistration.h"
#include "look/Theme.h"
#include "match/scene/GameScene.h"
#include "modes/GameStrategyFactory.h"
#include "modes/TournamentScene.h"
#include "replay/play/ReplaysSceneController.h"
#include "screens/ScreenScenes.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIManager.h"

namespace Zolt {

void RegisterGameScenes() {
    UI::Theme::InstallSystemColors();
    Quarnix::UI::UIManager::InstallSceneCommandLookup();
    Quarnix::UI::RegisterFrameworkTemplates();
    RegisterApplication();
    UI::RegisterScreens();
    UI::Game::RegisterGameScene();
    UI::Game::Strategy::GameStrategyFactory::Register();
    UI::Tournament::RegisterTournamentScene();
    Replay::RegisterReplayScreens();
}

} // namespace Zolt

#include "screens/MenuSceneController.h"

#include "app/AppConfig.h"

namespace Zolt::UI::Menu {

void MenuSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    if (!View) return;
    const auto& texts = AppConfig::Texts()->MenuScene;
    View->TextSinglePlayer->SetText(texts.SinglePlayer);
    View->TextTwoPlayer->SetText(texts.TwoPlayer);
    View->TextTournament->SetText(texts.Tournament);
    View->TextNetPlay->SetText(texts.NetPlay);
    View->TextPenaltyKicks->SetText(texts.PenaltyKicks);
    View->TextLeaderboard->SetText(texts.Leaderboard);
}

} // namespace Zolt::UI::Menu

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
    // Until the configuration screen exists these two go straight into a match.
    auto start = [](Enums::GameType type) {
        return [type] {
            if (StartMatch) StartMatch(type);
        };
    };
    if (auto* b = View->BtnSinglePlayer.Get()) b->OnClick.AddListener(start(Enums::GameType::Single));
    if (auto* b = View->BtnPenaltyKicks.Get()) b->OnClick.AddListener(start(Enums::GameType::Penalty));
}

} // namespace Zolt::UI::Menu

/*
 * Drives a scripted cup from scene to scene and describes its outcome as one JSON line.
 * BracketDriver, DeferredLine and ResultDriver are components polled through Update, each with a
 * flag that makes it act once. The cup itself is looked up afresh through the app model, while the
 * CupRun carries the match count and the reported flag.
 */
#include "scripted/ScriptedTournament.h"

#include "app/AppModel.h"
#include "app/Tournament.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "match/scene/ResultPopupController.h"
#include "modes/TournamentSceneController.h"

#include <nlohmann/json.hpp>

namespace Zolt::UI::Game::Scripted {

namespace {

// Null when the model, the user's tournament or the cup is absent; callers must check.
std::shared_ptr<Domain::Tournament> Cup() {
    auto model = AppModel::Instance();
    return model && model->UserTournament ? model->UserTournament->Tournament : nullptr;
}

} // namespace

// Without a cup the line still has its full shape: no rounds, a null userOut and won false. A cup
// that isn't won gives the number of matches played, so a loss in the second match gives 2.
std::string CupLine(const CupRun& run) {
    nlohmann::json line;
    line["mode"] = "tournament";
    line["rounds"] = nlohmann::json::array();
    auto cup = Cup();
    bool won = cup && cup->IsWon();
    if (cup)
        for (const Domain::Round& round : cup->Rounds) {
            // Starting from array() keeps a round without matches as [] instead of null.
            nlohmann::json matchs = nlohmann::json::array();
            for (const Domain::Match& match : round.Matchs)
                matchs.push_back({match.FirstTeam.Name, match.SecondTeam.Name});
            line["rounds"].push_back(matchs);
        }
    line["userOut"] = won || !cup ? nlohmann::json(nullptr) : nlohmann::json(run.Played);
    line["won"] = won;
    return line.dump();
}

void BracketDriver::Update() {
    // The count starts only once Run is set, and the first 29 updates after that do nothing. If
    // the controller, view or cup is still missing at the 30th, later updates try again.
    if (_done || !Run || ++_frames < 30) return;
    auto* controller = GetGameObject().GetComponent<Tournament::TournamentSceneController>();
    auto cup = Cup();
    if (!controller || !controller->View || !cup) return;
    if (cup->IsFinished()) {
        _done = true;
        if (!Run->Reported) {
            Run->Reported = true;
            if (Run->Finished) Run->Finished(CupLine(*Run));
        }
        return;
    }
    if (!Run->Autoplay) return;
    if (auto* start = controller->View->Start.Get(); start && start->GetGameObject().ActiveInHierarchy()) {
        // Set before the click, so the button is pressed once even if this component gets more
        // updates.
        _done = true;
        start->OnClick.Invoke();
    }
}

void DeferredLine::Update() {
    if (_written) return;
    _written = true;
    if (Write) Write(Line);
}

void ResultDriver::Update() {
    if (_done) return;
    auto* popup = Engine::FindObjectOfType<PopUps::ResultPopupController>();
    if (!popup || !popup->_start) return;
    // Time counts only while a popup with a start button is found. With steps of 0.25 seconds the
    // click comes on the fourth such update.
    _shownFor += Engine::Time::DeltaTime();
    if (_shownFor < 1) return;
    _done = true;
    popup->_start->OnClick.Invoke();
}

} // namespace Zolt::UI::Game::Scripted

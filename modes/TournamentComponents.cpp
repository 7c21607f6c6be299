/*
 * Turns the matches of a cup round into models and shows them in the bracket. The group component
 * gives each of its slots the model at the same index, and the slot then sets the emblems and
 * lights the user's team. A null model stands for a match with nothing to show yet.
 */
#include "modes/TournamentComponents.h"

#include "app/AppStyleController.h"

namespace Zolt::UI::Tournament::Models {

TournamentGroupModel::TournamentGroupModel(const std::vector<Domain::Match>& matchs) {
    for (const Domain::Match& match : matchs)
        teams.push_back(std::make_shared<TournamentTeamModel>(match.FirstTeam.Name, match.SecondTeam.Name));
}

} // namespace Zolt::UI::Tournament::Models

namespace Zolt::UI::Tournament::Components {

namespace {

void Show(Engine::Image* image, bool on) {
    if (image) image->GetGameObject().SetActive(on);
}

void ShowTovo(Engine::Image* image, const std::string& name) {
    if (!image) return;
    image->SetTexture(AppStyleController::Instance()->GetTeamTovo(name));
    image->GetGameObject().SetActive(true);
}

} // namespace

void TournamentTeamComponent::OnModelChanged(std::shared_ptr<Models::TournamentTeamModel> model) {
    if (!model) {
        // Slots can be reused, so emblems and highlights left from an earlier model are hidden.
        for (auto* image :
             {_localTovo.Get(), _localShining.Get(), _opponentTovo.Get(), _opponentShining.Get()})
            Show(image, false);
        return;
    }
    ShowTovo(_localTovo.Get(), model->localTeamName);
    ShowTovo(_opponentTovo.Get(), model->opponentTeamName);
    Show(_localShining.Get(), model->localTeamName == UserTeamName);
    Show(_opponentShining.Get(), model->opponentTeamName == UserTeamName);
}

void TournamentGroupComponent::OnModelChanged(std::shared_ptr<Models::TournamentGroupModel> model) {
    // A round is shown whole or not at all: with 4 slots and 3 matches, all 4 are cleared.
    bool complete = model && model->teams.size() >= _teams.size();
    for (size_t i = 0; i < _teams.size(); ++i) {
        TournamentTeamComponent* slot = _teams[i].Get();
        if (!slot) continue;
        // Set before the model, because OnModelChanged compares the names with it.
        slot->UserTeamName = UserTeamName;
        slot->SetModel(complete ? model->teams[i] : nullptr);
    }
}

} // namespace Zolt::UI::Tournament::Components

/*
 * Turns bracket data into what the slots show. A group model wraps each match of a round in a team
 * model, the group component hands those models to its slots by index, and each slot fills in
 * emblems, names, rings and score. A null model is the signal for an undrawn match, so it travels
 * the same path and blanks the slot.
 */
#include "modes/TournamentComponents.h"

#include "app/AppStyleController.h"
#include "app/TeamNames.h"

namespace Zolt::UI::Tournament::Models {

TournamentGroupModel::TournamentGroupModel(const std::vector<Domain::Match>& matchs) {
    for (const Domain::Match& match : matchs)
        teams.push_back(std::make_shared<TournamentTeamModel>(match));
}

} // namespace Zolt::UI::Tournament::Models

namespace Zolt::UI::Tournament::Components {

namespace {

void Show(Engine::Image* image, bool on) {
    if (image) image->GetGameObject().SetActive(on);
}

/// A team that went out stands faded beside the one that went on.
constexpr float OutAlpha = 0.35f;

void ShowTovo(Engine::Image* image, const std::string& name, bool out) {
    if (!image) return;
    image->SetTexture(AppStyleController::Instance()->GetTeamTovo(name));
    // White leaves the emblem's own colours untinted; only the alpha changes, 1 or 0.35.
    image->SetColor(Engine::Color{1, 1, 1, out ? OutAlpha : 1});
    image->GetGameObject().SetActive(true);
}

void ShowName(Engine::Text* text, const std::string& team, bool out) {
    if (!text) return;
    text->SetText(team.empty() ? "" : Services::TeamNames::Display(team));
    // The colour is read back first so that only its alpha changes and the scene's own RGB is
    // kept.
    Engine::Color c = text->GetColor();
    c.a = out ? OutAlpha : 0.9f;
    text->SetColor(c);
    text->GetGameObject().SetActive(!team.empty());
}

} // namespace

void TournamentTeamComponent::OnModelChanged(std::shared_ptr<Models::TournamentTeamModel> model) {
    // Hides emblems, rings and names left from an earlier model, and returns before the model is
    // dereferenced below.
    if (!model) {
        for (auto* image :
             {_localTovo.Get(), _localShining.Get(), _opponentTovo.Get(), _opponentShining.Get()})
            Show(image, false);
        ShowName(_localName.Get(), "", false);
        ShowName(_opponentName.Get(), "", false);
        if (auto* score = _score.Get()) score->SetText("v");
        return;
    }
    // Winner 0 makes both flags false, so an undecided match shows both teams at full strength.
    bool localOut = model->winner == 2, opponentOut = model->winner == 1;
    ShowTovo(_localTovo.Get(), model->localTeamName, localOut);
    ShowTovo(_opponentTovo.Get(), model->opponentTeamName, opponentOut);
    ShowName(_localName.Get(), model->localTeamName, localOut);
    ShowName(_opponentName.Get(), model->opponentTeamName, opponentOut);
    // The user's ring goes out with the user.
    Show(_localShining.Get(), model->localTeamName == UserTeamName && !localOut);
    Show(_opponentShining.Get(), model->opponentTeamName == UserTeamName && !opponentOut);
    // Both goals must be non-negative: 2 and 0 give "2 : 0", while -1 on either side keeps the
    // "v".
    if (auto* score = _score.Get())
        score->SetText(model->localGoals >= 0 && model->opponentGoals >= 0
                           ? std::to_string(model->localGoals) + " : " + std::to_string(model->opponentGoals)
                           : "v");
}

void TournamentGroupComponent::OnModelChanged(std::shared_ptr<Models::TournamentGroupModel> model) {
    // A round is shown whole or not at all: with four slots and three teams every slot gets null.
    // This also keeps the index into teams within range.
    bool complete = model && model->teams.size() >= _teams.size();
    for (size_t i = 0; i < _teams.size(); ++i) {
        TournamentTeamComponent* slot = _teams[i].Get();
        if (!slot) continue;
        // Set before the model, because the slot's OnModelChanged compares this name to decide
        // which ring to light.
        slot->UserTeamName = UserTeamName;
        slot->SetModel(complete ? model->teams[i] : nullptr);
    }
}

} // namespace Zolt::UI::Tournament::Components

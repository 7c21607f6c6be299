/*
 * Shows the end of a match: picks the texts for a win, a loss or a won tournament, lays out the
 * buttons and passes their clicks on as the pop-up's own events. It decides nothing about what
 * follows; listeners to those events do. Opening is raised last, when the panel is complete, so
 * its listeners can still change captions, buttons and score through the setters.
 */
#include "match/scene/ResultPopupController.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "core/Args.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/RectTransform.h"
#include "look/Look.h"

#include <any>
#include <cmath>

namespace Zolt::UI::Game::PopUps {

void ResultPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    // Exactly one OpenArgs is required. With anything else the pop-up closes before any button is
    // wired or Opening is raised.
    const OpenArgs* open = args.size() == 1 ? std::any_cast<OpenArgs>(&args[0]) : nullptr;
    if (!open) {
        Close();
        return;
    }
    if (auto* c = _confetti.Get()) c->SetActive(open->Type != ResultType::Lose);
    const auto& texts = AppConfig::Texts()->GameScene;
    switch (open->Type) {
    case ResultType::Win:
        if (auto* t = _youWinText.Get()) {
            t->GetGameObject().SetActive(true);
            // A won round of the cup comes without a message: the panel still says who won.
            t->SetText(open->Message.empty() ? texts.Win : open->Message);
        }
        break;
    case ResultType::Lose:
        if (auto* t = _youLoseText.Get()) {
            t->GetGameObject().SetActive(true);
            t->SetText(open->Message);
        }
        break;
    case ResultType::WinTournament:
        if (auto* o = _tournament.Get()) o->SetActive(true);
        if (auto* t = _youWinTournamentText.Get()) t->SetText(texts.Win);
        if (auto* t = _tournamentText.Get()) t->SetText(texts.Tournament);
        break;
    }
    // A caption given through SetStartCaption before the start is kept; otherwise the default one
    // is used.
    Look::SetCaption(_start.Get(), _startCaption.empty() ? texts.Next : _startCaption);
    Look::SetCaption(_back.Get(), texts.Menu);
    LayOutButtons();
    if (auto* panel = _panel.Get()) Look::PopIn(*panel);
    // The handler ids are kept because OnReleaseResources needs them to detach these lambdas,
    // which capture this pop-up.
    if (auto* b = _start.Get()) _startHandler = b->OnClick.AddListener([this] { OnStartClick.Invoke(); });
    if (auto* b = _back.Get()) _backHandler = b->OnClick.AddListener([this] { OnBackClick.Invoke(); });
    if (auto* b = _watchReplay.Get()) {
        // Hidden until someone asks for it with SetActiveWatchReplayButton, for example a listener
        // to Opening.
        b->GetGameObject().SetActive(false);
        _watchReplayHandler = b->OnClick.AddListener([this] { OnWatchReplayClick.Invoke(); });
    }
    if (!Opening.Empty()) Opening.Invoke(*this);
}

// Final counts the goals of play and the penalties together, so the penalties are what remains
// after full time is taken off: a final 5:4 after a 1:1 gives the 1:1 line, a comma and then 4:3
// on penalties.
std::string ResultPopupController::ScoreLine(const Domain::MatchResult::Score& final, bool shootOut,
                                             const std::optional<Domain::MatchResult::Score>& fullTime) {
    const auto& texts = AppConfig::Texts()->GameScene;
    auto line = [](const std::string& format, int first, int second) {
        return Quarnix::Core::CompositeFormat(format, {first, second});
    };
    // A match given up for an absence ends on a set score: it was settled by neither the clock nor
    // the penalties.
    if (!final.IsRealScore) return line("{0} : {1}", final.FirstTeam, final.SecondTeam);
    if (!shootOut) return line(texts.AfterFullTime, final.FirstTeam, final.SecondTeam);
    // Without the full-time score the two parts cannot be separated, so the whole final score goes
    // into the penalties line.
    if (!fullTime) return line(texts.OnPenalties, final.FirstTeam, final.SecondTeam);
    return line(texts.AfterFullTime, fullTime->FirstTeam, fullTime->SecondTeam) + ", " +
           line(texts.OnPenalties, final.FirstTeam - fullTime->FirstTeam,
                final.SecondTeam - fullTime->SecondTeam);
}

void ResultPopupController::SetActiveStartButton(bool value) {
    if (auto* b = _start.Get()) b->GetGameObject().SetActive(value);
    // Hiding or showing a button changes how many share the row, so the places are worked out
    // again.
    LayOutButtons();
}

void ResultPopupController::SetStartCaption(const std::string& caption) {
    // Remembered as well as shown, since OnStart writes the caption anew.
    _startCaption = caption;
    Look::SetCaption(_start.Get(), caption);
}

void ResultPopupController::SetActiveBackButton(bool value) {
    if (auto* b = _back.Get()) b->GetGameObject().SetActive(value);
    LayOutButtons();
}

void ResultPopupController::SetActiveWatchReplayButton(bool value) {
    // No new layout here: the replay button is not part of the row that LayOutButtons arranges.
    if (auto* b = _watchReplay.Get()) b->GetGameObject().SetActive(value);
}

void ResultPopupController::LayOutButtons() {
    // One button stands in the middle; both stand side by side, the way back on the left.
    Engine::Button* back = _back.Get();
    Engine::Button* start = _start.Get();
    // Both buttons must exist and be active to be spread. If either is missing or hidden, the
    // other moves to 0, the middle; a hidden one is placed there too and gets its proper side when
    // it is shown again.
    bool both = back && start && back->GetGameObject().ActiveSelf() && start->GetGameObject().ActiveSelf();
    auto place = [](Engine::Button* b, float x) {
        if (!b) return;
        // Only the horizontal position is changed, so the height set by the panel's layout stays.
        if (auto* rect = b->GetGameObject().GetComponent<Engine::RectTransform>())
            rect->AnchoredPosition.x = x;
    };
    place(back, both ? -ButtonSpread : 0);
    place(start, both ? ButtonSpread : 0);
}

void ResultPopupController::SetScoreText(const std::string& text) {
    if (auto* t = _scoreText.Get()) t->SetText(text);
}

void ResultPopupController::OnReleaseResources() {
    // The listeners come off before the base class releases its own resources, while the button
    // references can still be looked up.
    if (auto* b = _start.Get()) b->OnClick.RemoveListener(_startHandler);
    if (auto* b = _back.Get()) b->OnClick.RemoveListener(_backHandler);
    if (auto* b = _watchReplay.Get()) b->OnClick.RemoveListener(_watchReplayHandler);
    UIPopUpController::OnReleaseResources();
}

} // namespace Zolt::UI::Game::PopUps

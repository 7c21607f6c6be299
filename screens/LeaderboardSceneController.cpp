/*
 * Requests both leaderboards at the start and redraws the view from what has been stored. Each
 * board waits for two replies, the top list and the entry around the user, and counts them in
 * Pending; the last one marks it loaded and calls Show if its tab is selected. Changing tabs draws
 * from memory and sends no request. Replies can outlive the screen, so they reach the controller
 * through a Ref that they test first.
 */
#include "screens/LeaderboardSceneController.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "backend/BackendSession.h"
#include "look/ClickSound.h"
#include "look/Look.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <any>

namespace Zolt::UI::Leaderboard {

using Quarnix::Social::BackendSession;
using Zolt::Online::LeaderboardEntry;
using Zolt::Online::Result;

namespace {

const Configs::TextsConfig::LeaderboardTexts& Texts() {
    return AppConfig::Texts()->Leaderboard;
}

// An entry without a display name gets the configured player text. The test for an empty `user`
// keeps entries with an empty id from being lit as the user's own.
LeaderboardRow RowOf(const LeaderboardEntry& entry, const std::string& user) {
    return {entry.Position, entry.DisplayName.empty() ? Texts().Player : entry.DisplayName, entry.AvatarUrl,
            entry.StatValue, !user.empty() && entry.PlayerId == user};
}

} // namespace

void LeaderboardSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    const auto& game = *AppConfig::Game();
    // Index 0 is goal difference and 1 is wins; the captions below and the view's tabs use the
    // same order.
    _boards[0].Id = game.GoalsDifferenceLeaderBoardID;
    _boards[1].Id = game.WinsDifferenceLeaderBoardID;
    // An argument of another type makes the cast return null, and an unknown id matches nothing;
    // in both cases tab 0 stays selected.
    if (!args.empty())
        if (const auto* init = std::any_cast<InitArgs>(&args[0]))
            for (int i = 0; i < 2; ++i)
                if (!init->LeaderboardId.empty() &&
                    init->LeaderboardId == _boards[static_cast<std::size_t>(i)].Id)
                    _selected = i;
    if (LeaderboardView* view = View.Get()) {
        if (view->TextTitle) view->TextTitle->SetText(Texts().Title);
        const std::string captions[] = {Texts().GoalsDifference, Texts().Wins};
        for (std::size_t i = 0; i < 2; ++i)
            if (view->Tabs[i]) Look::SetCaption(view->Tabs[i].Get(), captions[i]);
        for (int i = 0; i < 2; ++i)
            if (auto* tab = view->Tabs[static_cast<std::size_t>(i)].Get())
                _tabHandlers[static_cast<std::size_t>(i)] = tab->OnClick.AddListener([this, i] {
                    PlayClick();
                    SelectTab(i);
                });
        if (view->BtnBack) _backHandler = view->BtnBack->OnClick.AddListener([this] { OnBackClick(); });
    }
    // Both loads come before Show, so a board that fails at once for lack of sign-in already shows
    // its message, while a waiting one shows the loading text.
    Load(0);
    Load(1);
    Show();
}

void LeaderboardSceneController::Load(int index) {
    Board& board = _boards.at(static_cast<std::size_t>(index));
    auto client = BackendSession::Client();
    if (!BackendSession::IsSignedIn()) {
        board.Loaded = true;
        board.Error = Texts().SignInFirst;
        return;
    }
    std::string user = client->PlayerId();
    // Set before the first request, so a reply that came back at once could not complete the board
    // early.
    board.Pending = 2;
    Engine::Ref<LeaderboardSceneController> self(this);
    auto done = [self, index](const std::string& error) {
        if (!self) return;
        Board& b = self->_boards.at(static_cast<std::size_t>(index));
        // The first error is kept; one from the second reply does not overwrite it.
        if (!error.empty() && b.Error.empty()) b.Error = error;
        if (--b.Pending > 0) return;
        b.Loaded = true;
        // The user's place stays in sight under the list, wherever it is.
        if (!b.Own) {
            // Reached when the second request gave no entry for the user: the row is then taken
            // from the top list, if it is there.
            auto mine = std::find_if(b.Top.begin(), b.Top.end(), [](const auto& r) { return r.IsUser; });
            if (mine != b.Top.end()) b.Own = *mine;
        }
        if (self->_selected == index) self->Show();
    };
    // Rows are stored before `done` runs, because `done` may draw the board straight away.
    client->GetLeaderboard(
        board.Id, 0, TopCount, [self, index, user, done](const Result<std::vector<LeaderboardEntry>>& r) {
            if (!self) return;
            if (r.Ok)
                for (const auto& entry : r.Value)
                    self->_boards.at(static_cast<std::size_t>(index)).Top.push_back(RowOf(entry, user));
            done(r.Ok ? std::string() : r.Error.Message);
        });
    // Entries of other players in this reply are dropped, so Own is either the user's row or
    // empty.
    client->GetLeaderboardAroundPlayer(
        board.Id, "", 1, [self, index, user, done](const Result<std::vector<LeaderboardEntry>>& r) {
            if (!self) return;
            if (r.Ok)
                for (const auto& entry : r.Value)
                    if (entry.PlayerId == user)
                        self->_boards.at(static_cast<std::size_t>(index)).Own = RowOf(entry, user);
            done(r.Ok ? std::string() : r.Error.Message);
        });
}

void LeaderboardSceneController::SelectTab(int index) {
    if (index < 0 || index > 1) return;
    _selected = index;
    Show();
}

void LeaderboardSceneController::Show() {
    LeaderboardView* view = View.Get();
    if (!view) return;
    view->ShowTab(_selected);
    // Cleared before the early return below, so the previous tab's rows do not stay behind a
    // loading or error text.
    view->ClearRows();
    const Board& board = _boards.at(static_cast<std::size_t>(_selected));
    std::string status;
    if (!board.Loaded)
        status = Texts().Loading;
    else if (!board.Error.empty())
        status = board.Error;
    else if (board.Top.empty())
        status = Texts().Empty;
    if (view->TextStatus) {
        view->TextStatus->SetText(status);
        view->TextStatus->GetGameObject().SetActive(!status.empty());
    }
    // One failed request is enough to hide the rows: if the top list arrives but the second
    // request fails, the error alone is shown.
    if (!board.Loaded || !board.Error.empty()) return;
    for (const auto& row : board.Top)
        view->AddRow(row);
    if (board.Own) view->AddRow(*board.Own, true);
    // Done after the rows are added, when the content has its full height.
    if (view->Scroll) view->Scroll->SetNormalizedPosition({0, 1});
}

void LeaderboardSceneController::OnBackClick() {
    // A second press before the menu has replaced this screen is ignored; the flag is not reset.
    if (_leaving) return;
    _leaving = true;
    PlayClick();
    Quarnix::UI::UIManager::Load<Menu::MenuSceneController>();
}

void LeaderboardSceneController::OnReleaseResources() {
    if (LeaderboardView* view = View.Get()) {
        // The listeners capture `this` while the buttons hang on the canvas, a separate object, so
        // they are taken off before the controller goes.
        for (std::size_t i = 0; i < 2; ++i)
            if (auto* tab = view->Tabs[i].Get()) tab->OnClick.RemoveListener(_tabHandlers[i]);
        if (view->BtnBack) view->BtnBack->OnClick.RemoveListener(_backHandler);
    }
    UIProjectController::OnReleaseResources();
}

} // namespace Zolt::UI::Leaderboard

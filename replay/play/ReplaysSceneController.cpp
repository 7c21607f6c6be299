/*
 * Fills the replay list from the files on disk and starts the one the user picks. OnStart loads
 * each listed file into an Entry, notes why it cannot be played, if so, and then has AddRow build
 * a row for it. A click on a row's button reaches Watch by index, which hands the record to the
 * ReplaySystem. Watch and OnBackClick share _leaving, so one way out of the screen blocks the
 * other. _watchHandlers runs parallel to _entries, and the release of the listeners relies on
 * that.
 */
#include "replay/play/ReplaysSceneController.h"

#include "app/AppConfig.h"
#include "app/GameType.h"
#include "app/TeamNames.h"
#include "app/TextsConfig.h"
#include "look/ClickSound.h"
#include "look/Look.h"
#include "replay/play/ReplayStore.h"
#include "replay/play/ReplayStrategy.h"
#include "replay/play/ReplaySystem.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "engine/GameObject.h"
#include "look/Theme.h"

#include <ctime>

namespace Zolt::Replay {

using namespace Engine;
using Quarnix::UI::UIManager;
namespace Look = Zolt::UI::Look;

std::string ReplaysSceneController::DateText(std::int64_t recordedAt) {
    std::time_t t = static_cast<std::time_t>(recordedAt);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // The text takes 16 characters and a terminator, well within the buffer for four-digit years.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string ReplaysSceneController::MatchText(const ReplayRecord& r) {
    return Services::TeamNames::Display(r.Home.Name) + "  " + std::to_string(r.HomeGoals) + " : " +
           std::to_string(r.AwayGoals) + "  " + Services::TeamNames::Display(r.Away.Name);
}

void ReplaysSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    for (const auto& file : ReplayStore::List()) {
        Entry e;
        e.File = file;
        ReplayStore::Loaded loaded = ReplayStore::Load(file);
        e.Record = std::move(loaded.Record);
        // An empty Problem is what marks an entry as playable, here and in AddRow and Watch. The
        // text kept is the raw reason; the row shows the line ShownProblem picks instead.
        e.Problem = e.Record ? ReplaySystem::Unplayable(*e.Record) : loaded.Error;
        _entries.push_back(std::move(e));
    }
    ReplaysView* view = View.Get();
    if (!view) return;
    if (view->BtnBack) _backHandler = view->BtnBack->OnClick.AddListener([this] { OnBackClick(); });
    // Rows are built after the loop above is done, when _entries no longer grows, so the reference
    // passed to AddRow stays valid while it is used.
    for (std::size_t i = 0; i < _entries.size(); ++i)
        AddRow(_entries[i], static_cast<int>(i));
    if (view->TextStatus)
        view->TextStatus->SetText(_entries.empty() ? AppConfig::Texts()->Replays.Empty : "");
}

// The order of the tests matters: a missing record has to be ruled out before its fields are read,
// and a replay from another version is reported as such even if its mode is an online one.
std::string ReplaysSceneController::ShownProblem(const Entry& entry) {
    const auto& texts = AppConfig::Texts()->Replays;
    if (!entry.Record) return texts.Damaged;
    if (entry.Record->GameVersion != ReplaySystem::CurrentGameVersion()) return texts.OtherVersion;
    auto mode = static_cast<Enums::GameType>(entry.Record->Mode);
    if (mode == Enums::GameType::Remote || mode == Enums::GameType::RemoteAI) return texts.Online;
    return texts.CannotPlay;
}

void ReplaysSceneController::AddRow(Entry& entry, int row) {
    ReplaysView* view = View.Get();
    if (!view || !view->Content) return;
    GameObject* o = GameObject::Create("Row" + std::to_string(row), &view->Content->GetGameObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->Pivot = {0.5f, 1};
    // Each row has a slot of 64 units and leaves 3 free above and below. Row 2 starts at -2 * 64 -
    // 3 = -131 and is 58 high, so it ends at -189 within its slot from -128 to -192; the content
    // is then 192 high.
    rt->AnchoredPosition = {0, -row * ReplaysView::RowHeight - 3};
    rt->SizeDelta = {ReplaysView::RowWidth, ReplaysView::RowHeight - 6};
    view->Content->SizeDelta = {0, (row + 1) * ReplaysView::RowHeight};
    Look::Shape(o, Color{1, 1, 1, row % 2 == 0 ? 0.08f : 0.04f}, 14)->RaycastTarget = false;
    // Shifts x from the middle and keeps y. With their widths the columns meet without
    // overlapping: the date covers -440 to -220, the match -220 to 280 and the button 295 to 445.
    // A problem line takes -220 to 440, the room of both.
    auto at = [](float dx) { return Vector2{640 + dx, 360}; };
    auto* date = Look::Label(o, "Date", entry.Record ? DateText(entry.Record->RecordedAt) : "",
                             Look::BodySize, false, Color{1, 1, 1, 0.75f}, at(-330), {220, 40});
    date->Alignment = TextAnchor::MiddleLeft;
    if (!entry.Problem.empty()) {
        auto* problem = Look::LocalisedLabel(o, "Problem", ShownProblem(entry), Look::SmallSize, false,
                                             Color::FromRgb(0xffb4a8), at(110), {660, 44});
        problem->Alignment = TextAnchor::MiddleLeft;
        // The zero holds this row's place, so that later handler ids still line up with their
        // entries; OnReleaseResources skips it.
        _watchHandlers.push_back(0);
        return;
    }
    auto* match = Look::LocalisedLabel(o, "Match", MatchText(*entry.Record), Look::BodySize, true,
                                       UI::Theme::TextLight, at(30), {500, 40});
    match->Alignment = TextAnchor::MiddleLeft;
    match->Wrap = false;
    Button* watch = Look::MakeButton(o, "BtnWatch", AppConfig::Texts()->Replays.Watch, at(370), {150, 48},
                                     Look::ButtonKind::Primary);
    entry.Watch = watch;
    // The handler keeps the index rather than the entry's address, and Watch checks it against the
    // list again.
    std::size_t index = static_cast<std::size_t>(row);
    _watchHandlers.push_back(watch->OnClick.AddListener([this, index] { Watch(index); }));
}

void ReplaysSceneController::Watch(std::size_t index) {
    if (_leaving || index >= _entries.size() || !_entries[index].Record || !_entries[index].Problem.empty())
        return;
    ReplaySystem* replays = ReplaySystem::Find();
    if (!replays) return;
    _leaving = true;
    std::string problem;
    // The record is passed as a copy, so the entry still has its own and can be tried again if
    // Play reports an error. On such an error _leaving is cleared and the screen works again;
    // otherwise it stays set while the match takes over.
    replays->Play(*_entries[index].Record, {{}, [&problem](const std::string& error) { problem = error; }});
    if (!problem.empty()) {
        _leaving = false;
        if (ReplaysView* view = View.Get(); view && view->TextStatus)
            view->TextStatus->SetText(AppConfig::Texts()->Replays.CannotPlay);
    }
}

void ReplaysSceneController::OnBackClick() {
    if (_leaving) return;
    _leaving = true;
    UI::PlayClick();
    UIManager::Load<UI::Menu::MenuSceneController>();
}

void ReplaysSceneController::OnReleaseResources() {
    if (ReplaysView* view = View.Get(); view && view->BtnBack)
        view->BtnBack->OnClick.RemoveListener(_backHandler);
    // Both sizes are checked because AddRow returns without adding a handler when there is no
    // content to put rows in.
    for (std::size_t i = 0; i < _entries.size() && i < _watchHandlers.size(); ++i)
        if (Button* b = _entries[i].Watch.Get(); b && _watchHandlers[i])
            b->OnClick.RemoveListener(_watchHandlers[i]);
    UIProjectController::OnReleaseResources();
}

} // namespace Zolt::Replay

/*
 * Turns command-line options into a running match or cup, and a finished match into one line of
 * JSON. StartScriptedMatch picks the path from the mode's start configuration: a bracket mode goes
 * to the cup, any other loads a single match. Both paths install the scripted strategies first and
 * then wait for the menu through the scene-loaded event. What the callbacks share is held by
 * shared pointers captured in them, since the function that set them up has returned by the time
 * they run.
 */
#include "scripted/ScriptedMatch.h"

#include "match/scene/TimerComponent.h"
#include "match/scene/TopPanelPopupController.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameConfig.h"
#include "app/SplashSceneController.h"
#include "app/TeamNames.h"
#include "match/scene/GameScene.h"
#include "match/scene/GameSceneController.h"
#include "modes/GameModes.h"
#include "modes/TournamentSceneController.h"
#include "screens/MenuSceneController.h"
#include "scripted/MatchRecorder.h"
#include "scripted/ScriptedStrategy.h"
#include "scripted/ScriptedTournament.h"
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Zolt::UI::Game {

using Quarnix::UI::UIManager;

namespace {

/// The team of that name from the balance, or one of that name with middle ratings.
Domain::Team FindTeam(const std::string& name, const Domain::Team& fallback) {
    // Only an empty name gives the mode's default team. An unknown name still plays, as a new team
    // with 5 and 5, so a misspelt one does not stop the run.
    if (name.empty()) return fallback;
    if (auto team = Services::TeamNames::Find(name)) return *team;
    return Domain::Team(name, 5, 5);
}

GameSceneController::InitArgs MakeArgs(const ScriptedMatchOptions& o) {
    // The mode's defaults come first because they are also the fallbacks for the two teams.
    // Formations, pitch and level are then copied over as they stand, so an unset pitch or level
    // replaces the default's value too.
    GameSceneController::InitArgs args = DefaultInitArgs(o.Mode);
    args.LocalTeam.Team = FindTeam(o.Home, args.LocalTeam.Team);
    args.OpponentTeam.Team = FindTeam(o.Away, args.OpponentTeam.Team);
    args.LocalTeam.Formation.Name = o.HomeFormation;
    args.OpponentTeam.Formation.Name = o.AwayFormation;
    args.Duration = Domain::Duration(o.Minutes);
    args.PhisicsType = o.Pitch;
    args.Level = o.Level;
    return args;
}

} // namespace

std::string ResultLine(const GameSceneController& c, const Scripted::MatchRecorder& recorder) {
    nlohmann::json line;
    const auto& args = c.StartArgs;
    line["mode"] = std::string(Strategy::ModeOf(args.GameType).MatchWord);
    line["home"] = args.LocalTeam.Team.Name;
    line["away"] = args.OpponentTeam.Team.Name;
    // A controller without a model still gives a full line, with the score at 0:0.
    int h = c.Model ? c.Model->Score.FirstTeam : 0;
    int a = c.Model ? c.Model->Score.SecondTeam : 0;
    line["score"] = {h, a};
    line["regular"] = {recorder.RegularScore.FirstTeam, recorder.RegularScore.SecondTeam};
    line["shootout"] = recorder.Shootout;
    line["kicks"] = recorder.Kicks;
    line["winner"] = h > a ? "home" : "away";
    line["moves"] = recorder.Moves;
    line["goals"] = recorder.Goals;
    line["fouls"] = recorder.Fouls;
    // Eight hex digits and the terminator fill the nine bytes exactly. The zero padding keeps the
    // width fixed, so 0x2a is written as "0000002a" and lines can be compared as text.
    char fingerprint[9];
    std::snprintf(fingerprint, sizeof fingerprint, "%08x", recorder.Fingerprint);
    line["fingerprint"] = fingerprint;
    // Widened to double before rounding to hundredths, so 93.456 is written as 93.46 without the
    // stray digits a float would bring along.
    line["gameSeconds"] = std::round(static_cast<double>(recorder.GameSeconds) * 100) / 100;
    if (args.PhisicsType) line["pitch"] = Quarnix::Core::EnumName(*args.PhisicsType);
    if (Strategy::ModeOf(args.GameType).LooksOnline) {
        // Who played whom, in which room: both devices' lines can be matched up.
        auto app = AppModel::Instance();
        // The conditional yields a temporary, which the const reference keeps alive to the end of
        // the block. Without a game the ids below become empty strings, so their keys are still in
        // the line.
        const auto& game = c.Model ? c.Model->Game : nullptr;
        line["room"] = game ? game->Id : "";
        line["player"] = app && app->Player ? app->Player->Id : "";
        line["opponent"] = game && game->Opponent ? game->Opponent->Id : "";
        line["owner"] = game ? game->OwnerId : "";
        // Void: the service went away for good; nobody won.
        if (c.Model && c.Model->Cancelled) line["cancelled"] = true;
        // The match clock as the top panel shows it at the end ("mm:ss").
        if (const auto* panel = c.TopPanel.Get())
            if (const auto* timer = panel->_matchTimer.Get(); timer && timer->_timer)
                line["clock"] = timer->_timer->GetText();
    }
    // Names that are not valid UTF-8 are written with replacement characters: the line is always JSON.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

/// A cup from the bracket: every match reports its line, the bracket drives the cup on.
void StartScriptedCup(const ScriptedMatchOptions& options, std::function<void(const std::string&)> finished) {
    // One record for the whole cup: the callback of each match and the driver of each bracket
    // scene hold the same one, so the count of matches played carries over from scene to scene.
    auto cup = std::make_shared<Scripted::CupRun>();
    cup->Autoplay = options.Autoplay;
    cup->Finished = std::move(finished);
    auto run = std::make_shared<Scripted::ScriptedRun>();
    run->Autoplay = options.Autoplay;
    run->AutoplayLevel = options.AutoplayLevel;
    run->Finished = [cup, line = options.MatchLine](GameSceneController& c,
                                                    const Scripted::MatchRecorder& recorder) {
        ++cup->Played;
        if (line) {
            // The text is built here, while the controller and the recorder are at hand; only the
            // writing is left to the component.
            auto* deferred = c.GetGameObject().AddComponent<Scripted::DeferredLine>();
            deferred->Write = line;
            deferred->Line = ResultLine(c, recorder);
        }
        // The lookup keeps a second driver off the same game object.
        if (cup->Autoplay && !c.GetGameObject().GetComponent<Scripted::ResultDriver>())
            c.GetGameObject().AddComponent<Scripted::ResultDriver>();
    };
    Scripted::InstallScriptedStrategies(run);
    auto started = std::make_shared<bool>(false);
    UIManager::SceneLoaded().Add([options, started, cup] {
        auto* current = UIManager::CurrentSceneController();
        // Tested before the started flag, because the bracket comes up after the start and each
        // load of it needs a driver of its own.
        if (auto* bracket = dynamic_cast<Tournament::TournamentSceneController*>(current)) {
            bracket->GetGameObject().AddComponent<Scripted::BracketDriver>()->Run = cup;
            return;
        }
        // Scenes loaded before the menu leave the flag untouched, so they cannot use up the single
        // start.
        if (*started || !dynamic_cast<Menu::MenuSceneController*>(current)) return;
        *started = true;
        // A new cup, whatever an earlier run left stored.
        if (auto model = AppModel::Instance(); model && model->UserTournament)
            model->UserTournament->SetTournament(nullptr);
        // Only the user's side and the length go on to the bracket; the away team made here is not
        // passed along.
        GameSceneController::InitArgs args = MakeArgs(options);
        UIManager::Load<Tournament::TournamentSceneController>(
            {Tournament::TournamentSceneController::InitArgs(args.LocalTeam, args.Duration, options.Mode)});
    });
}

} // namespace

void StartScriptedMatch(const ScriptedMatchOptions& options,
                        std::function<void(const std::string&)> finished) {
    // A scripted run does not wait for the first start's language choice.
    Login::SplashSceneController::LanguagePopUp = {};
    if (Strategy::ModeOf(options.Mode).Start == Strategy::ConfigurationStart::Bracket) {
        StartScriptedCup(options, std::move(finished));
        return;
    }
    auto run = std::make_shared<Scripted::ScriptedRun>();
    run->Autoplay = options.Autoplay;
    run->AutoplayLevel = options.AutoplayLevel;
    run->Finished = [finished](GameSceneController& c, const Scripted::MatchRecorder& recorder) {
        if (finished) finished(ResultLine(c, recorder));
    };
    Scripted::InstallScriptedStrategies(run);
    auto started = std::make_shared<bool>(false);
    UIManager::SceneLoaded().Add([options, started] {
        if (*started) return;
        if (!dynamic_cast<Menu::MenuSceneController*>(UIManager::CurrentSceneController())) return;
        *started = true;
        // Holds its own copy of the options, so BeforeStart may keep it and call it long after
        // this handler has returned. The flag is already set by then, so a menu loaded during the
        // wait does not start a second match.
        auto start = [options] { UIManager::Load<GameSceneController>({MakeArgs(options)}); };
        if (options.BeforeStart)
            options.BeforeStart(start);
        else
            start();
    });
}

} // namespace Zolt::UI::Game

// One side of an online match between two processes: signs an account in at zolt-server, meets
// the other side in a named room, and plays the whole match through the online commands with the
// computer flicking for the user; prints the result line and quits. A fault can be laid over the
// run: --cut-at S --cut-for D keeps the relay connection down for D seconds from S seconds after
// the match started (every reconnection attempt is dropped while the cut lasts). --trace writes
// every frame's state of every piece; --frames draws the pitch offscreen during one move and saves
// the pictures, to see the motion as this side shows it. --misreport makes this side a lying
// device: it tells the server one goal more for itself than the match gave.
// A side that signs in or meets nobody in time gives up (exit status 1 or 4).
// Usage: remote_duel --relay-port P --identity-port P --backend-port P --name NAME --room ROOM
//                    [--owner] [--home TEAM --away TEAM] [--minutes 5] [--seed N]
#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameConfig.h"
#include "app/SplashSceneController.h"
#include "app/TeamNames.h"
#include "engine/Application.h"
#include "engine/LogStream.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Display.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "game/GameScenes.h"
#include "match/GameComponent.h"
#include "match/GameRandom.h"
#include "match/InterpolationPositionComponent.h"
#include "match/PhotonView.h"
#include "match/scene/GameScene.h"
#include "match/scene/GameSceneController.h"
#include "modes/remote/RemoteMatchTimerCommand.h"
#include "net/NetController.h"
#include "net/ServiceClock.h"
#include "net/client/BackendClient.h"
#include "net/client/IdentityClient.h"
#include "screens/MenuSceneController.h"
#include "scripted/ScriptedMatch.h"
#include "scripted/ScriptedStrategy.h"
#include "ui/UIManager.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>

namespace {

using namespace Zolt;
using Clock = std::chrono::steady_clock;

struct Options {
    Online::ServiceSettings Services;
    std::string Name;
    std::string Room;
    bool Owner = false;
    /// Empty: the first two free teams of the balance.
    std::string Home;
    std::string Away;
    int Minutes = 5;
    unsigned Seed = 1;
    double CutAt = -1;
    double CutFor = 0;
    double Timeout = 900;
    /// Seconds the two sides have to meet in the room (the other side may never come).
    double MeetTimeout = 120;
    std::string DataDir;
    std::string Positions;
    std::string Trace;
    std::string Frames;
    int FramesEvery = 4;
    int FramesWidth = 640;
    int FramesMove = 1;
    bool FramesOwn = false;
    /// Tells the server a score with one more goal for this side than it saw (the game's own
    /// report, which follows, is then a second one and not kept).
    bool Misreport = false;
};

struct SignedIn {
    std::string PlayerId;
    std::string RealtimeToken;
};

/// Creates the account (or finds it there) and signs in at the provider and the backend.
bool SignIn(const Options& o, SignedIn& out, std::string& error) {
    Online::IdentityClient identity(o.Services);
    Online::BackendClient backend(o.Services);
    bool done = false;
    std::string password = "duel-" + o.Name;
    auto fail = [&](const std::string& what, const Online::ServiceError& e) {
        error = what + ": " + e.Message;
        done = true;
    };
    auto signedIn = [&](const Online::Result<Online::IdentitySession>& s) {
        if (!s.Ok) return fail("sign-in", s.Error);
        Online::LoginRequest request;
        request.AccessToken = s.Value.AccessToken;
        backend.Login(request, [&](const Online::Result<Online::LoginResult>& l) {
            if (!l.Ok) return fail("backend login", l.Error);
            out.PlayerId = l.Value.PlayerId;
            backend.GetRealtimeToken([&](const Online::Result<Online::RealtimeToken>& t) {
                if (!t.Ok) return fail("realtime token", t.Error);
                out.RealtimeToken = t.Value.Token;
                done = true;
            });
        });
    };
    // A new account comes signed in; one made by an earlier run is signed in to; any other refusal
    // ends the sign-in.
    identity.CreateAccount(o.Name, password, [&](const Online::Result<Online::IdentitySession>& r) {
        if (r.Ok) return signedIn(r);
        if (r.Error.Code == "name_taken")
            return identity.Login(o.Name, password,
                                  [&](const Online::Result<Online::IdentitySession>& s) { signedIn(s); });
        fail("account", r.Error);
    });
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!done && Clock::now() < deadline) {
        identity.Dispatch();
        backend.Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!done) error = "sign-in timed out";
    return done && error.empty();
}

UI::Game::GameSceneController* Match() {
    return Engine::FindObjectOfType<UI::Game::GameSceneController>();
}

/// The class name of the match scene's current state, without its namespaces.
std::string StateName() {
    UI::Game::GameSceneController* c = Match();
    Quarnix::Core::StateCommand* state = c ? c->StateMachine.State() : nullptr;
    if (!state) return "-";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*state).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(*state).name();
    return full.substr(full.rfind(':') + 1);
}

/// One frame of the trace: "t clock state", then for every piece "v view mine x y flags speed
/// newest-state-time newest-x newest-y" with the flags moving, gliding to a place, waiting, asleep;
/// places the owner's way round.
void TraceFrame(std::ostream& out, bool owner) {
    using namespace UI::Game::Components;
    out << "t " << std::fixed << std::setprecision(4) << Net::ServiceClock::Now() << ' ' << StateName()
        << '\n';
    for (auto* view : Engine::FindObjectsOfType<PhotonView>()) {
        Engine::GameObject& object = view->GetGameObject();
        auto* piece = object.GetComponent<GameComponent>();
        auto* streamed = object.GetComponent<InterpolationPositionComponent>();
        auto* body = object.GetComponent<Engine::Rigidbody>();
        if (!piece || !streamed) continue;
        float side = owner ? 1.0f : -1.0f;
        Engine::Vector3 p = view->GetTransform().Position();
        const auto& newest = streamed->BufferedStates()[0];
        out << "v " << view->ViewId << ' ' << view->IsMine() << ' ' << side * p.x << ' ' << p.y << ' '
            << piece->IsMoving() << piece->IsMovingToPosition() << piece->IsWaiting()
            << (body && body->IsSleeping()) << ' ' << (body ? body->Velocity().Magnitude() : 0.0f) << ' '
            << newest.timestamp << ' ' << side * newest.pos.x << ' ' << newest.pos.y << '\n';
    }
}

/// Pictures of one move as this side shows it: the `Move`-th time the match enters the watching
/// state (or, `Own`, the playing state), every `Every`-th frame until the state ends, saved as
/// <folder>/frame-<n>-<shared clock in ms>.png.
class FrameSeries {
public:
    FrameSeries(const Options& o, Engine::Display& display)
        : _folder(o.Frames), _every(std::max(1, o.FramesEvery)), _move(o.FramesMove),
          _state(o.FramesOwn ? "GamePlayState" : "GameSpectateState"), _display(display) {
        std::filesystem::create_directories(_folder);
    }
    /// Called before a frame: whether it is to be drawn.
    bool Wanted() {
        if (!_warm && Engine::FindObjectOfType<UI::Game::Commands::RemoteMatchTimerCommand>()) {
            // The first picture loads every texture, which takes long: not in the middle of the move.
            _warm = true;
            return true;
        }
        bool in = StateName() == _state;
        if (in && !_wasIn) ++_entered;
        _wasIn = in;
        _draw = in && _entered == _move && _frame++ % _every == 0;
        return _draw;
    }
    /// Called after the frame: saves it when it was drawn.
    void Save() {
        if (!_draw) return;
        char name[64];
        std::snprintf(name, sizeof name, "frame-%03d-%.0f.png", _saved++, Net::ServiceClock::Now() * 1000);
        std::string error;
        if (!_display.SaveScreenshot(_folder / name, error))
            std::fprintf(stderr, "frames: %s\n", error.c_str());
    }

private:
    std::filesystem::path _folder;
    int _every, _move;
    std::string _state;
    Engine::Display& _display;
    bool _warm = false, _wasIn = false, _draw = false;
    int _entered = 0, _frame = 0, _saved = 0;
};

Domain::Team TeamNamed(const std::string& name, const Domain::Team& fallback) {
    if (auto team = Services::TeamNames::Find(name)) return *team;
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Application::SetProductName("Zolt");
    Options o;
    CLI::App app{"One side of an online match between two processes"};
    app.add_option("--host", o.Services.Host);
    app.add_option("--identity-port", o.Services.IdentityPort)->required();
    app.add_option("--backend-port", o.Services.BackendPort)->required();
    app.add_option("--relay-port", o.Services.RelayPort)->required();
    app.add_option("--name", o.Name)->required();
    app.add_option("--room", o.Room)->required();
    app.add_flag("--owner", o.Owner, "This side makes the room and plays first");
    app.add_option("--home", o.Home, "The owner's team");
    app.add_option("--away", o.Away, "The joiner's team");
    app.add_option("--minutes", o.Minutes);
    app.add_option("--seed", o.Seed);
    app.add_option("--cut-at", o.CutAt, "Seconds after the start when the connection is cut");
    app.add_option("--cut-for", o.CutFor, "Seconds the cut lasts");
    app.add_option("--timeout", o.Timeout, "Seconds after which the run gives up");
    app.add_option("--meet-timeout", o.MeetTimeout, "Seconds after which a side that met nobody gives up");
    app.add_option("--data-dir", o.DataDir);
    app.add_option(
        "--positions", o.Positions,
        "Writes every piece's place (the owner's way round) each quarter second of the shared clock");
    app.add_option("--trace", o.Trace, "Writes every frame's state of every piece to this file");
    app.add_option("--frames", o.Frames, "Saves pictures of one move as this side shows it in this folder");
    app.add_option("--frames-every", o.FramesEvery, "Every how many frames a picture is saved");
    app.add_option("--frames-width", o.FramesWidth,
                   "The pictures' width (16:9); a small picture keeps the frame rate up");
    app.add_option("--frames-move", o.FramesMove, "Which move: the first this side watches is 1");
    app.add_flag("--frames-own", o.FramesOwn, "A move this side plays instead of one it watches");
    app.add_flag("--misreport", o.Misreport,
                 "Reports one goal more for this side to the server than the match gave (a lying device)");
    CLI11_PARSE(app, argc, argv);

    Engine::LogStream::SetStderrEnabled(false);
    SignedIn me;
    std::string error;
    if (!SignIn(o, me, error)) {
        std::fprintf(stderr, "%s: %s\n", o.Name.c_str(), error.c_str());
        return 1;
    }

    auto world = std::make_unique<Engine::World>();
    Engine::PhysicsSystem::Install(*world);
    std::unique_ptr<FrameSeries> frames;
    if (!o.Frames.empty()) {
        Engine::Application::SetHeadless(true);
        Engine::DisplayOptions options;
        options.Headless = true;
        options.Width = o.FramesWidth;
        options.Height = o.FramesWidth * 9 / 16;
        auto display = Engine::Display::Create(options, error);
        if (!display) {
            std::fprintf(stderr, "%s: %s\n", o.Name.c_str(), error.c_str());
            return 1;
        }
        display->SetKeepLastFrame(true);
        Engine::Display& shown = Engine::AddRenderSystems(*world, std::move(display));
        frames = std::make_unique<FrameSeries>(o, shown);
        if (auto* render = world->GetSystem<Engine::RenderSystem>())
            render->SetFrameFilter([&frames] { return frames->Wanted(); });
    }
    std::filesystem::path data = o.DataDir.empty()
                                     ? std::filesystem::temp_directory_path() / ("zolt-duel-" + o.Name)
                                     : std::filesystem::path(o.DataDir);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data);
    Quarnix::UI::UIManager::Reset();
    RegisterGameScenes();
    UI::Game::GameRandom::Seed(o.Seed);
    UI::Login::SplashSceneController::LanguagePopUp = {};

    std::string result;
    auto run = std::make_shared<UI::Game::Scripted::ScriptedRun>();
    run->Autoplay = true;
    run->Finished = [&](UI::Game::GameSceneController& c, const UI::Game::Scripted::MatchRecorder& recorder) {
        result = UI::Game::ResultLine(c, recorder);
        if (o.Misreport && c.Model) {
            auto score = c.Model->Score;
            ++score.FirstTeam;
            Net::NetController::Instance()->ReportResult(score, score, Wire::MatchEnding::FullTime);
        }
    };
    UI::Game::Scripted::InstallScriptedStrategies(run);
    bool atMenu = false;
    Quarnix::UI::UIManager::SceneLoaded().Add([&] {
        if (dynamic_cast<UI::Menu::MenuSceneController*>(Quarnix::UI::UIManager::CurrentSceneController()))
            atMenu = true;
    });
    Engine::SceneManager::LoadScene(FirstSceneName);

    Net::NetController* net = Net::NetController::Instance();
    Online::RelaySettings relay;
    relay.Host = o.Services.Host;
    relay.Port = o.Services.RelayPort;
    relay.UserId = me.PlayerId;
    relay.Token = me.RealtimeToken;
    relay.AppVersion = "duel";
    net->Client().Connect(relay);

    enum class Phase { Connecting, Meeting, Playing } phase = Phase::Connecting;
    const float dt = 1.0f / 60;
    auto start = Clock::now();
    auto deadline = start;
    std::optional<Clock::time_point> matchStart;
    bool cutDone = false;
    bool cutting = false;
    Clock::time_point cutEnd;
    bool asked = false;
    std::unique_ptr<std::ofstream> positions;
    if (!o.Positions.empty()) positions = std::make_unique<std::ofstream>(o.Positions);
    long lastSlot = -1;
    std::unique_ptr<std::ofstream> trace;
    if (!o.Trace.empty()) trace = std::make_unique<std::ofstream>(o.Trace);
    // After the result line, a second of frames more: what the match's end executed (the result
    // sent to the server, the totals' update) starts in the next frames, as under zolt --exit-at-end.
    int framesAfterResult = 0;
    while (result.empty() || framesAfterResult++ < 60) {
        auto now = Clock::now();
        if (std::chrono::duration<double>(now - start).count() > o.Timeout) {
            std::fprintf(stderr, "%s: no result after %.0f s\n", o.Name.c_str(), o.Timeout);
            return 3;
        }
        if (phase != Phase::Playing && std::chrono::duration<double>(now - start).count() > o.MeetTimeout) {
            std::fprintf(stderr, "%s: nobody to play after %.0f s\n", o.Name.c_str(), o.MeetTimeout);
            return 4;
        }
        auto& client = net->Client();
        if (phase == Phase::Connecting && atMenu && client.IsConnectedAndReady()) {
            if (o.Owner && !asked) {
                Wire::RoomOptions options;
                options.MaxPlayers = 2;
                options.EmptyRoomTtlMs = 30000;
                client.CreateRoom(o.Room, options);
                asked = true;
            } else if (!o.Owner && !client.CurrentRoom() &&
                       client.State() == Online::ClientState::ConnectedToMaster) {
                // The room may not be there yet: ask again until it is.
                client.JoinRoom(o.Room);
            }
            if (client.InRoom()) phase = Phase::Meeting;
        }
        if (phase == Phase::Meeting && client.InRoom() && client.CurrentRoom()->PlayerCount() == 2) {
            std::string other;
            for (const auto& [actor, player] : client.CurrentRoom()->Players)
                if (!player.IsLocal && !player.IsInactive) other = player.UserId;
            auto model = AppModel::Instance();
            model->Player = std::make_shared<Domain::PlayerInfo>(me.PlayerId, o.Name);
            model->Game = std::make_shared<Domain::GameInfo>();
            model->Game->Id = o.Room;
            model->Game->OwnerId = o.Owner ? me.PlayerId : other;
            model->Game->Opponent = std::make_shared<Domain::PlayerInfo>(other, "Opponent");
            auto args = UI::Game::DefaultInitArgs(Enums::GameType::Remote);
            Domain::Team home = TeamNamed(o.Home, args.LocalTeam.Team);
            Domain::Team away = TeamNamed(o.Away, args.OpponentTeam.Team);
            args.LocalTeam.Team = o.Owner ? home : away;
            args.OpponentTeam.Team = o.Owner ? away : home;
            args.Duration = Domain::Duration(o.Minutes);
            args.PhisicsType = Enums::PhysicsType::Regular;
            net->IsOpponentOnline = true;
            Quarnix::UI::UIManager::Load<UI::Game::GameSceneController>({args});
            phase = Phase::Playing;
        }
        if (phase == Phase::Playing && !matchStart &&
            Engine::FindObjectOfType<UI::Game::Commands::RemoteMatchTimerCommand>())
            matchStart = now;
        // The fault: the connection stays down for the cut's length.
        if (matchStart && o.CutAt >= 0 && !cutDone && !cutting &&
            std::chrono::duration<double>(now - *matchStart).count() >= o.CutAt) {
            cutting = true;
            cutEnd = now + std::chrono::milliseconds(static_cast<int>(o.CutFor * 1000));
            std::fprintf(stderr, "%s: connection cut for %.0f s\n", o.Name.c_str(), o.CutFor);
        }
        if (cutting) {
            if (now >= cutEnd) {
                cutting = false;
                cutDone = true;
            } else if (client.State() != Online::ClientState::Disconnected &&
                       client.State() != Online::ClientState::Disconnecting) {
                client.Disconnect();
            }
        }
        world->Step(dt);
        if (positions && phase == Phase::Playing) {
            // One line per quarter second of the shared clock: slot, whether anything moves, and
            // every piece by its view, so both sides' lines can be laid side by side.
            long slot = static_cast<long>(Net::ServiceClock::Now() / 0.25);
            auto* c = Engine::FindObjectOfType<UI::Game::GameSceneController>();
            auto* players = c && c->View ? c->View->Players.Get() : nullptr;
            // (The shoot-out is not mirrored: only the match is sampled.)
            // From the start to the end of the match: before it the joiner's pitch is not mirrored
            // yet, and at its end a move may be cut short.
            if (players && slot != lastSlot && net->IsInRoom() && c->Model && c->Model->PenaltyRound == 0 &&
                matchStart && StateName() != "GameResultState") {
                lastSlot = slot;
                std::map<int, Engine::Vector3> at;
                for (auto* view : Engine::FindObjectsOfType<UI::Game::Components::PhotonView>())
                    if (view->GetGameObject().GetComponent<UI::Game::Components::GameComponent>())
                        at[view->ViewId] = view->GetTransform().Position();
                *positions << slot << ' ' << (players->IsGameMoved() ? 1 : 0);
                for (auto& [id, p] : at)
                    *positions << ' ' << id << ' ' << (o.Owner ? p.x : -p.x) << ' ' << p.y;
                *positions << '\n';
            }
        }
        if (trace && phase == Phase::Playing && net->IsInRoom()) TraceFrame(*trace, o.Owner);
        if (frames) frames->Save();
        deadline += std::chrono::microseconds(static_cast<int>(dt * 1e6));
        std::this_thread::sleep_until(deadline);
    }
    std::cout << result << std::endl;
    Quarnix::UI::UIManager::Reset();
    return 0;
}

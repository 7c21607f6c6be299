#include "matchscene/MatchSceneFixture.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"

#include "app/AppController.h"
#include "app/AppModel.h"
#include "app/AppRegistration.h"
#include "engine/World.h"
#include "engine/render/Display.h"
#include "engine/render/InputDriver.h"
#include "engine/render/RenderModule.h"
#include "look/LoadingPopupController.h"
#include "look/NotificationPopupController.h"
#include "match/GateComponent.h"
#include "match/InterpolationPositionComponent.h"
#include "match/scene/RemoteTopPanelPopupController.h"
#include "match/scene/ResultPopupController.h"
#include "modes/GameStrategies.h"
#include "modes/remote/RemoteMatchResume.h"
#include "modes/remote/RemoteMatchTimerCommand.h"
#include "net/NetController.h"
#include "net/ServiceClock.h"
#include "screens/MenuSceneController.h"
#include "scripted/ScriptedOnline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using namespace Zolt::UI::Game::State;
using Engine::Vector3;
using Zolt::AppModel;
using Zolt::Domain::GameInfo;
using Zolt::Domain::MoveData;
using Zolt::Domain::PlayerInfo;
using Zolt::Enums::GameType;
using Zolt::Net::NetController;
using Zolt::Net::ServiceClock;
using Zolt::UI::Game::Commands::RemoteMatchTimerCommand;
using Zolt::UI::Game::Strategy::Commands::Remote::RemoteMatchResume;

/// The shared clock as a test drives it: set to a reading, it runs on with the frames' unscaled
/// time as the relay's does; `StandAt` holds it still (a clock that has not synchronised).
class TestClock {
public:
    TestClock& operator=(double reading) {
        _reading = reading;
        _setAt = Engine::Time::UnscaledTime();
        _running = true;
        return *this;
    }
    TestClock& operator+=(double seconds) {
        _reading += seconds;
        return *this;
    }
    void StandAt(double reading) {
        *this = reading;
        _running = false;
    }
    operator double() const {
        return _running ? _reading + (Engine::Time::UnscaledTime() - _setAt) : _reading;
    }

private:
    double _reading = 0;
    double _setAt = 0;
    bool _running = false;
};

/// An online match of this device (Ada) against another device (Bob) through the real server on
/// loopback. The other device is a bare net controller that the test drives by hand; the shared
/// clock is the test's own and runs with the frames.
class RemoteMatchTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        Zolt::RegisterApplication();
        ASSERT_TRUE(StepUntil([] { return Zolt::AppController::Instance()->IsReady(); }, 1));
        server = std::make_unique<ServerProcess>();
        clock = 1000;
        ServiceClock::SetSource([this] { return static_cast<double>(clock); });
        me = std::make_unique<OnlinePlayer>(server->Settings());
        me->SignUp("Ada");
        them = std::make_unique<OnlinePlayer>(server->Settings());
        them->SignUp("Bob");
        net = NetController::Instance();
        net->FrameWaitMs = 1;
        ASSERT_TRUE(net->Client().Connect(me->RelaySettings()));
        Engine::GameObject* other = Engine::GameObject::Create("OtherDevice");
        Engine::DontDestroyOnLoad(other);
        peer = other->AddComponent<NetController>();
        peer->FrameWaitMs = 1;
        ASSERT_TRUE(peer->Client().Connect(them->RelaySettings()));
        ASSERT_TRUE(StepUntil([&] { return net->IsOnline && peer->IsOnline; }, 20));
        peer->NextTurn.Add([this](const std::string& id) { turnsHeard.push_back(id); });
        peer->OnMoved.Add([this](const MoveData&) { ++movesHeard; });
        // A goal that the sender judged a kick-off foul is written with " foul".
        peer->GoalForLocalHandler.Add([this](std::optional<bool> foul) {
            goalsHeard.push_back(foul.value_or(false) ? "local foul" : "local");
        });
        peer->GoalForRemoteHandler.Add([this](std::optional<bool> foul) {
            goalsHeard.push_back(foul.value_or(false) ? "remote foul" : "remote");
        });
        peer->StartMatchHandler.Add([this](double t) { startHeard = t; });
        AppModel::Instance()->SetTotalScore(5, 2);
    }
    void TearDown() override {
        ServiceClock::SetSource({});
        MatchSceneTest::TearDown();
        server.reset();
    }

    static Zolt::Wire::RoomOptions Options() {
        Zolt::Wire::RoomOptions options;
        options.MaxPlayers = 2;
        options.EmptyRoomTtlMs = 60000;
        return options;
    }

    /// Both devices in the room "match"; `meOwner`: this device made it. Then the match scene.
    void Enter(bool meOwner) {
        // The steps are strictly ordered: the room must exist before it can be joined, and the
        // owner must have seen the joiner before the scene starts. The application model is filled
        // before Start, with OwnerId telling which side this device plays.
        NetController* owner = meOwner ? net : peer;
        NetController* joiner = meOwner ? peer : net;
        ASSERT_TRUE(owner->Client().CreateRoom("match", Options()));
        ASSERT_TRUE(StepUntil([&] { return owner->Client().InRoom(); }, 10));
        ASSERT_TRUE(joiner->Client().JoinRoom("match"));
        ASSERT_TRUE(StepUntil([&] { return joiner->Client().InRoom() && owner->IsOpponentOnline; }, 10));
        auto app = AppModel::Instance();
        app->Player = std::make_shared<PlayerInfo>(me->PlayerId, "Ada");
        app->Game = std::make_shared<GameInfo>();
        app->Game->Id = "match";
        app->Game->OwnerId = meOwner ? me->PlayerId : them->PlayerId;
        app->Game->Opponent = std::make_shared<PlayerInfo>(them->PlayerId, "Bob");
        // The length is 5 minutes, which puts the end 300 s after the agreed start.
        Start(GameType::Remote, 5);
    }
    /// The start agreed, this device owning the room: Bob marks himself ready, the start comes 2 s
    /// after the clock.
    void StartAsOwner() {
        Enter(true);
        peer->SetClientReady();
        ASSERT_TRUE(StepUntil([&] { return startHeard > 0; }, 10));
        // The clock does not run by itself, so it is set to the agreed moment; otherwise the panel
        // would not appear.
        clock = startHeard;
        ASSERT_TRUE(StepUntil([&] { return Panel() != nullptr; }, 2));
    }

    // Null while there is no match controller or its top panel is of another kind. The tests take
    // a panel as the sign that the match has begun.
    PopUps::RemoteTopPanelPopupController* Panel() {
        auto* c = Controller();
        return c ? dynamic_cast<PopUps::RemoteTopPanelPopupController*>(c->TopPanel.Get()) : nullptr;
    }
    RemoteMatchTimerCommand* Timer() { return Engine::FindObjectOfType<RemoteMatchTimerCommand>(); }

    /// This device's turn: a disc is flicked sideways and the move is watched until the wait.
    void MyMove() {
        ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
        Steps(3);
        FlickDriver::Flick(Local(4), {0, 1, 0}, 1.0f);
        ASSERT_TRUE(StepUntilIn<GameWaitState>(15));
        Steps(3);
    }
    /// This device's turn: a disc is flicked sideways, `movesSinceGoal` moves after the last goal
    /// (1: the kick-off); returns with the move under way.
    void FlickInMyTurn(int movesSinceGoal) {
        ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
        Steps(3);
        Model().RaoundWithOutGoal = movesSinceGoal;
        FlickDriver::Flick(Local(4), {0, 1, 0}, 1.0f);
        ASSERT_TRUE(StepUntilIn<GamePlayState>(1));
    }
    /// Bob's move begins (nothing streams) and this device watches it.
    void WatchTheirMove() {
        peer->Move(MoveData::zero);
        ASSERT_TRUE(StepUntilIn<GameSpectateState>(5));
        Steps(3);
    }
    /// Bob moves and names this device.
    void TheirMove() {
        WatchTheirMove();
        peer->Turn(me->PlayerId);
        ASSERT_TRUE(StepUntilIn<GameTurnState>(5));
    }
    /// The ball enters a goal as this device shows it.
    void BallInto(Components::GateComponent& gate) {
        gate.OnTriggerEnter(*Ball().GetGameObject().GetComponent<Engine::Collider>());
    }
    Components::GateComponent& LocalGate() { return *Controller()->View->LocalGate; }
    Components::GateComponent& OponentGate() { return *Controller()->View->OponentGate; }
    void AwayFor(float seconds) {
        ASSERT_TRUE(peer->Client().LeaveRoom());
        ASSERT_TRUE(StepUntil([&] { return !net->IsOpponentOnline; }, 5));
        Steps(static_cast<int>(seconds / Dt));
    }
    void Back() {
        ASSERT_TRUE(StepUntil(
            [&] { return peer->Client().IsConnectedAndReady() && !peer->Client().CurrentRoom(); }, 5));
        ASSERT_TRUE(peer->Client().JoinRoom("match"));
        ASSERT_TRUE(StepUntil([&] { return peer->Client().InRoom() && net->IsOpponentOnline; }, 10));
    }
    std::unique_ptr<ServerProcess> RestartServer();
    std::string ResultText() {
        auto* popup = Engine::FindObjectOfType<PopUps::ResultPopupController>();
        if (!popup) return "";
        for (auto* text : {popup->_youWinText.Get(), popup->_youLoseText.Get()})
            if (text && text->GetGameObject().ActiveInHierarchy()) return text->GetText();
        return "";
    }

    TestClock clock;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<OnlinePlayer> me, them;
    NetController* net = nullptr;
    NetController* peer = nullptr;
    // What the peer's handlers recorded, in the order it arrived.
    std::vector<std::string> turnsHeard;
    std::vector<std::string> goalsHeard;
    int movesHeard = 0;
    // Zero means that no start has been heard, which the waits rely on.
    double startHeard = 0;
};

TEST_F(RemoteMatchTest, TheOwnerStartsTwoSecondsAfterTheJoinerIsReady) {
    Enter(true);
    Steps(20);
    // Nothing is agreed before Bob's ready mark.
    EXPECT_EQ(startHeard, 0);
    EXPECT_EQ(Panel(), nullptr);
    const double ready = clock;
    peer->SetClientReady();
    ASSERT_TRUE(StepUntil([&] { return startHeard > 0; }, 10));
    // 2 s after the owner saw the mark (checked every 0.25 s), on the shared clock.
    EXPECT_GE(startHeard, ready + 2);
    EXPECT_LE(startHeard, clock + 2);
    EXPECT_DOUBLE_EQ(peer->GetStartGameTime(), startHeard);
    clock = startHeard - 0.1;
    Steps(3);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_NE(Engine::FindObjectOfType<Zolt::UI::PopUps::LoadingPopupController>(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Panel() != nullptr; }, 0.1f));
    EXPECT_NE(Timer(), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Zolt::UI::PopUps::LoadingPopupController>(), nullptr);
    // The owner's team stands as made; the owner plays first.
    EXPECT_EQ(Local(0).GetGameObject().Name(), "LocalPlayer0");
    EXPECT_FALSE(Players()
                     ._localPlayers[0]
                     ->GetGameObject()
                     .GetComponent<Components::InterpolationPositionComponent>()
                     ->InversePosition());
    EXPECT_TRUE(Model().Player()->IsTurn);
}

TEST_F(RemoteMatchTest, AScriptedRunWhoseMatchNeverStartsReportsTheMenuAndQuits) {
    std::vector<std::string> lines;
    Zolt::Scripted::RemoteRunOptions options;
    options.ExitAtEnd = true;
    Zolt::Scripted::StartScriptedRemoteMatch([&](const std::string& line) { lines.push_back(line); },
                                             options);
    // This device joins; Bob never tells the start, and the wait for it ends in the menu.
    Enter(false);
    ASSERT_TRUE(
        StepUntil([] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>(); }, 35));
    ASSERT_TRUE(StepUntil([] { return Engine::World::Current().QuitRequested(); }, 2))
        << "the run waits in the menu for ever";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(nlohmann::json::parse(lines.front()).value("event", ""), "match");
    EXPECT_EQ(nlohmann::json::parse(lines.back()).value("event", ""), "menu");
}

TEST_F(RemoteMatchTest, AJoinerToldTheStartLateStartsAtOnceMirrored) {
    Enter(false);
    // The joiner marks itself ready without help from the test; the wait is for that mark to reach
    // the peer.
    ASSERT_TRUE(StepUntil([&] { return peer->GetClientReady(); }, 10));
    EXPECT_EQ(Panel(), nullptr);
    // The start is 997 on a clock of 1000, already 3 s past, so no waiting is left.
    peer->StartMatch(clock - 3);
    ASSERT_TRUE(StepUntil([&] { return Panel() != nullptr; }, 0.5f));
    // The joiner plays the other end: its discs are the ones the owner made second.
    EXPECT_EQ(Local(0).GetGameObject().Name(), "RemotePlayer0");
    EXPECT_TRUE(Local(0)
                    .GetGameObject()
                    .GetComponent<Components::InterpolationPositionComponent>()
                    ->InversePosition());
    // The owner plays first, which here is the opponent, so this device goes into the wait state.
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    EXPECT_TRUE(StepUntilIn<GameWaitState>(2));
}

TEST_F(RemoteMatchTest, AMoveIsSentAndTheOpponentNamedOnceATurnWithoutAMoveGoesStraightToTheTurn) {
    StartAsOwner();
    MyMove();
    // Extra frames give a repeated move or turn message time to arrive, so that the exact counts
    // below mean something.
    Steps(20);
    EXPECT_EQ(movesHeard, 1);
    ASSERT_EQ(turnsHeard.size(), 1u);
    EXPECT_EQ(turnsHeard[0], them->PlayerId);
    EXPECT_TRUE(Model().Opponent()->IsTurn);

    // Bob names this device without a move: no move to watch.
    peer->Turn(me->PlayerId);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(5));
    EXPECT_EQ(Engine::FindObjectOfType<Strategy::Commands::Remote::RemoteGameSpectateCommand>(), nullptr);
    EXPECT_TRUE(Model().Player()->IsTurn);
    // Naming this device itself sent nothing.
    Steps(20);
    EXPECT_EQ(turnsHeard.size(), 1u);
}

TEST_F(RemoteMatchTest, EachGateCountsOnceAMoveAndIsReportedFromTheReceiversSide) {
    StartAsOwner();
    FlickInMyTurn(5); // well after the kick-off
    Steps(3);
    BallInto(LocalGate());
    BallInto(LocalGate());
    BallInto(OponentGate());
    Steps(2);
    EXPECT_EQ(Model().Score.FirstTeam, 1);
    EXPECT_EQ(Model().Score.SecondTeam, 1);
    ASSERT_TRUE(StepUntil([&] { return goalsHeard.size() >= 2; }, 2));
    Steps(20);
    // Bob hears this device's goal as one for his opponent, the other as his own.
    EXPECT_EQ(goalsHeard, (std::vector<std::string>{"remote", "local"}));
}

TEST_F(RemoteMatchTest, TheMatchEndsOnTheSharedClockLengthenedByTheHeldTime) {
    StartAsOwner();
    const double start = net->GetStartGameTime();
    EXPECT_DOUBLE_EQ(start, startHeard);
    peer->AddPauseGameTime(20);
    ASSERT_TRUE(StepUntil([&] { return net->GetPauseGameTime() == 20; }, 5));
    // A clock that has not synchronised shows 0 and ends nothing.
    clock.StandAt(0.05);
    Steps(10);
    EXPECT_EQ(Panel()->_matchTimer->_timer->GetText(), "00:00");
    EXPECT_NE(Timer(), nullptr);
    // Five minutes and the 20 s held: the end comes at start + 320.
    clock = start + 319.8;
    Steps(5);
    EXPECT_FALSE(In<GameResultState>());
    EXPECT_NE(Timer(), nullptr);
    ASSERT_TRUE(StepUntilIn<GameResultState>(0.4f));
    EXPECT_GE(static_cast<double>(clock), start + 320);
}

TEST_F(RemoteMatchTest, AnOpponentWhoLeavesDuringTheShootOutForfeitsAsInTheMatch) {
    StartAsOwner();
    // Level at the whistle: the shoot-out follows on the same room.
    clock = net->GetStartGameTime() + 5 * 60 + 0.5;
    ASSERT_TRUE(StepUntil([&] { return Model().PenaltyRound > 0; }, 10));
    EXPECT_NE(Timer(), nullptr) << "the absence rules outlive the match clock";
    // Bob's device ends the match on its own (its score differed) and leaves for good; this
    // device's kick runs out and it waits for a kick that never comes.
    AwayFor(1);
    clock += 60;
    ASSERT_TRUE(StepUntilIn<GameWaitState>(5));
    ASSERT_TRUE(StepUntil([&] { return ResultText() == "YOU WIN"; }, 20));
    EXPECT_EQ(Model().Score.FirstTeam, 3);
    EXPECT_EQ(Model().Score.SecondTeam, 0);
    EXPECT_FALSE(Model().Score.IsRealScore);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 5);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 3);
    EXPECT_FALSE(net->Client().InRoom());
    EXPECT_TRUE(StepUntil([&] { return !Timer() || Timer()->IsFinishing(); }, 2)) << "decided: the rules end";
}

TEST_F(RemoteMatchTest, AnOpponentAwayTenSecondsInTwoTurnsDoesNotForfeitButSixteenInOneDoes) {
    StartAsOwner();
    MyMove();
    AwayFor(10);
    EXPECT_NEAR(net->GetPauseTurnTime(), 10, 0.2);
    Back();
    EXPECT_FALSE(In<GameResultState>());
    TheirMove();
    // A new turn clears the time held in the turn but keeps the match's sum, so the second absence
    // brings the sum to about 20 while the turn again stands at about 10.
    EXPECT_EQ(net->GetPauseTurnTime(), 0);
    MyMove();
    AwayFor(10);
    EXPECT_FALSE(In<GameResultState>());
    EXPECT_NEAR(net->GetPauseGameTime(), 20, 0.4);
    // Six seconds more in the same turn: Bob forfeits.
    ASSERT_TRUE(StepUntilIn<GameResultState>(8));
    // A forfeit replaces the score with 3:0 and marks it as not real.
    EXPECT_EQ(Model().Score.FirstTeam, 3);
    EXPECT_EQ(Model().Score.SecondTeam, 0);
    EXPECT_FALSE(Model().Score.IsRealScore);
    ASSERT_TRUE(StepUntil([&] { return ResultText() == "YOU WIN"; }, 2));
    // The goal difference of the moment (0) and one win, once.
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 5);
    // 2 wins at the start plus 1.
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 3);
}

TEST_F(RemoteMatchTest, AServiceThatNeverComesBackMakesTheMatchVoidWithNothingRecorded) {
    StartAsOwner();
    // Level when the service goes: a void match goes to no shoot-out.
    Model().Score = {1, 1, true};
    server->Stop();
    ASSERT_TRUE(StepUntil([&] { return Timer() && Timer()->IsNoConnectionShown(); }, 10));
    Steps(2);
    auto* popup = Engine::FindObjectOfType<Zolt::UI::PopUps::LoadingPopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_loadingText->GetText(), "No connection, trying to reconnect");
    // Longer than a seat lives on the relay: a link of this device's own that comes back in that
    // time finds out in the room what became of the match.
    Steps(static_cast<int>(25.0f / Dt));
    EXPECT_FALSE(In<GameResultState>());
    ASSERT_TRUE(StepUntilIn<GameResultState>(8));
    Steps(2);
    EXPECT_TRUE(Model().Cancelled);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 5);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 2);
    EXPECT_TRUE(
        StepUntil([&] { return ResultText() == "The match was cancelled: the server went away"; }, 2));
    EXPECT_EQ(Engine::FindObjectOfType<Zolt::UI::PopUps::LoadingPopupController>(), nullptr);
}

TEST_F(RemoteMatchTest, ADeviceBackInTheRoomAfterItsOpponentDeclaredItsForfeitLosesAsTheRoomSays) {
    StartAsOwner();
    Model().Score = {1, 2, true};
    MyMove();
    net->Client().Disconnect();
    ASSERT_TRUE(StepUntil([&] { return !peer->IsOpponentOnline; }, 5));
    // Bob's device counted this device's absence out and named it the loser before it left.
    peer->SetForfeitedPlayer(me->PlayerId);
    ASSERT_TRUE(peer->Client().LeaveRoom());
    ASSERT_TRUE(StepUntilIn<GameResultState>(10));
    Steps(2);
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, 3);
    EXPECT_FALSE(Model().Cancelled);
    // The goal difference of the moment (1 - 2) and one loss.
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 4);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 1);
    EXPECT_TRUE(StepUntil([&] { return ResultText() == "LOSE"; }, 2));
}

TEST_F(RemoteMatchTest, AfterStandingStillLongerThanItsLinkLastsTheClockIsTheRoomsAgain) {
    StartAsOwner();
    MyMove();
    Steps(10);
    const double start = net->GetStartGameTime();
    // The room's clock: five minutes from the start, lengthened by the time held.
    auto roomsTimeLeft = [&](float held) { return 300 + start + held - clock; };
    EXPECT_NEAR(Timer()->TimeLeft(), roomsTimeLeft(0), 0.1);
    // This device stands still for 40 s (the process was stopped): nothing reaches it, and Bob,
    // who saw it go, held the match clock for 20 s of that. (Bob's stand-in shares this process,
    // so it stands still too; only this device's clock is looked at.)
    net->HoldRelay = true;
    peer->AddPauseGameTime(20);
    Steps(5);
    const float before = Timer()->TimeLeft();
    Step(1, 40.0f);
    // What the room held before the stop is stale: the clock must not run ahead on it.
    EXPECT_GE(Timer()->TimeLeft(), roomsTimeLeft(20) - 0.1) << "the clock ran ahead on the stale room";
    EXPECT_LE(Timer()->TimeLeft(), before + 0.01);
    EXPECT_FALSE(net->IsInRoom());
    net->HoldRelay = false;
    ASSERT_TRUE(StepUntil([&] { return net->IsInRoom(); }, 5));
    Steps(2);
    EXPECT_NEAR(Timer()->TimeLeft(), roomsTimeLeft(20), 0.1);
    EXPECT_FALSE(In<GameResultState>());
}

TEST_F(RemoteMatchTest, AGameStartedAgainGoesBackIntoItsSeatWithItsScoreAndItsKickOff) {
    StartAsOwner();
    FlickInMyTurn(5);
    Steps(3);
    // Bob's goal: the kick-off is this device's, though the room names Bob as the next player.
    BallInto(OponentGate());
    ASSERT_TRUE(StepUntilIn<GameTurnState>(15));
    Steps(5);
    const auto score = Model().Score;
    ASSERT_EQ(score.FirstTeam + score.SecondTeam, 1);
    const int actor = net->Client().LocalActorNumber();
    // Kept in the data folder as it stood at the hand-over.
    auto kept = RemoteMatchResume::Load();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Room, "match");
    EXPECT_EQ(kept->Actor, actor);
    EXPECT_EQ(kept->Score.FirstTeam, score.FirstTeam);
    EXPECT_EQ(kept->Score.SecondTeam, score.SecondTeam);

    // Killed: the link goes silent, and the game that starts again knows only its data folder.
    net->Client().DropLink();
    AppModel::Instance()->Game.reset();
    net->IsOpponentOnline = false;
    kept->LoadMatch();
    auto resumed = [&] {
        auto* c = Controller();
        return c && c->StartArgs.Resume && c->GetGameObject().GetComponent<RemoteMatchTimerCommand>();
    };
    ASSERT_TRUE(StepUntil(resumed, 5)) << "not back in the match";
    EXPECT_EQ(Model().Score.FirstTeam, score.FirstTeam);
    EXPECT_EQ(Model().Score.SecondTeam, score.SecondTeam);
    EXPECT_EQ(net->Client().LocalActorNumber(), actor) << "not its own seat";
    // Its kick-off again, and Bob never saw it go.
    ASSERT_TRUE(StepUntilIn<GameTurnState>(2));
    EXPECT_EQ(Model().RaoundWithOutGoal, 1);
    EXPECT_TRUE(net->IsOpponentOnline);
    EXPECT_TRUE(peer->IsOpponentOnline);
    EXPECT_NEAR(Timer()->TimeLeft(), 300 + startHeard + net->GetPauseGameTime() - clock, 0.1);
    // And the match goes on.
    MyMove();
    EXPECT_EQ(turnsHeard.back(), them->PlayerId);
    EXPECT_TRUE(RemoteMatchResume::Load().has_value());
}

TEST_F(RemoteMatchTest, AMatchThatCannotBeResumedIsDroppedWithANoticeAndTheMenuFollows) {
    StartAsOwner();
    MyMove();
    auto kept = RemoteMatchResume::Load();
    ASSERT_TRUE(kept.has_value());
    // Its room is gone by the time the game is started again (the match ended without it).
    kept->Room = kept->Game.Id = "gone";
    ASSERT_TRUE(kept->Save());
    net->Client().DropLink();
    kept->LoadMatch();
    auto noticeText = [] {
        auto* notice = Engine::FindObjectOfType<Zolt::UI::PopUps::NotificationPopupController>();
        return notice && notice->_notificationText ? notice->_notificationText->GetText() : std::string();
    };
    ASSERT_TRUE(StepUntil([&] { return !noticeText().empty(); }, 5));
    EXPECT_EQ(noticeText(), "Your match could not be resumed: it is over or your place in it has gone");
    EXPECT_FALSE(RemoteMatchResume::Load().has_value());
    EXPECT_EQ(Timer(), nullptr);
    EXPECT_TRUE(StepUntil(
        [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; }, 6));
}

TEST_F(RemoteMatchTest, MoreThanFifteenSecondsInTheBackgroundLosesOnReturn) {
    StartAsOwner();
    Model().Score = {1, 2, true};
    RemoteMatchTimerCommand* timer = Timer();
    ASSERT_NE(timer, nullptr);
    auto now = std::chrono::system_clock::now();
    struct Case {
        double Seconds;
        bool Lost;
    };
    // The losing case has to come last, because it ends the match that both cases share.
    for (Case c : {Case{14, false}, Case{16, true}}) {
        // The timer's time source is replaced, so no real time is spent: the pause begins at now
        // and the return comes 14000 or 16000 ms later.
        timer->UtcNow = [now] { return now; };
        timer->OnApplicationPause(true);
        timer->UtcNow = [now, c] {
            return now + std::chrono::milliseconds(static_cast<int>(c.Seconds * 1000));
        };
        timer->OnApplicationPause(false);
        Steps(2);
        EXPECT_EQ(In<GameResultState>(), c.Lost) << c.Seconds;
    }
    // The outcome matches a lost connection: 0:3 is shown, while the totals change by the real
    // difference of -1 and one defeat.
    EXPECT_EQ(Model().Score.SecondTeam, 3);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 4);
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), 1);
}

TEST_F(RemoteMatchTest, AMoverWhoDropsOutMidMoveHasItFinishedHereWithItsGoalAndTheTurnComesBack) {
    StartAsOwner();
    MyMove();
    WatchTheirMove();
    Model().RaoundWithOutGoal = 5; // well after the kick-off
    // While Bob owns his move, his device counts its goals, not this one.
    BallInto(OponentGate());
    Steps(2);
    EXPECT_EQ(Model().Score.SecondTeam, 0);
    ASSERT_TRUE(peer->Client().LeaveRoom());
    ASSERT_TRUE(StepUntil([&] { return !net->IsOpponentOnline; }, 5));
    Steps(2);
    EXPECT_TRUE(In<GameSpectateState>());
    // From here the move is this device's to finish: its gates count, once each.
    BallInto(OponentGate());
    BallInto(OponentGate());
    Steps(2);
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, 1);
    // Once nothing moves the turn comes back to this device.
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    EXPECT_EQ(Model().Score.SecondTeam, 1);
}

TEST_F(RemoteMatchTest, AnOpponentBackUnderANewPlayerNumberHearsTheGoalsItMissedOnceAndNoneOfItsOwn) {
    StartAsOwner();
    MyMove();
    // Bob's move scores for him: this device counts it.
    WatchTheirMove();
    peer->GoalForLocal();
    ASSERT_TRUE(StepUntil([&] { return Model().Score.SecondTeam == 1; }, 5));
    peer->Turn(me->PlayerId);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(5));
    // This device's move; Bob drops out (his place is not kept) before it scores.
    FlickInMyTurn(5); // well after the kick-off
    const int numberBefore = peer->Client().LocalActorNumber();
    ASSERT_TRUE(peer->Client().LeaveRoom());
    ASSERT_TRUE(StepUntil([&] { return !net->IsOpponentOnline; }, 5));
    ASSERT_TRUE(In<GamePlayState>());
    BallInto(OponentGate());
    Steps(2);
    const auto score = Model().Score;
    EXPECT_EQ(score.FirstTeam + score.SecondTeam, 2);
    ASSERT_EQ(goalsHeard.size(), 0u);
    Back();
    EXPECT_NE(peer->Client().LocalActorNumber(), numberBefore);
    Steps(30);
    // Only this device's goal, once; Bob's own goal is not handed back to him as the opponent's.
    EXPECT_EQ(goalsHeard.size(), 1u);
    EXPECT_EQ(Model().Score.FirstTeam, score.FirstTeam);
    EXPECT_EQ(Model().Score.SecondTeam, score.SecondTeam);
}

TEST_F(RemoteMatchTest, ATakeOverCountsNoBallThatWentInBeforeItBegan) {
    StartAsOwner();
    MyMove();
    WatchTheirMove();
    Model().RaoundWithOutGoal = 5; // well after the kick-off
    // Bob's ball goes in as this device shows it, and Bob's device counts that goal.
    BallInto(OponentGate());
    peer->GoalForLocal();
    ASSERT_TRUE(StepUntil([&] { return Model().Score.SecondTeam == 1; }, 5));
    // Then Bob drops out and this device finishes his move: the ball already counted stays one goal.
    ASSERT_TRUE(peer->Client().LeaveRoom());
    ASSERT_TRUE(StepUntil([&] { return !net->IsOpponentOnline; }, 5));
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, 1);
    Back();
    Steps(30);
    EXPECT_TRUE(goalsHeard.empty());
}

/// This device drops out of the room during its own move. The other device finishes the move with
/// its own physics; what it counts is the move's result on both devices.
struct MoverAwayCase {
    const char* Name;
    bool BallInHere; // this device's physics put the ball in its own goal while it was away
    bool GoalThere;  // the other device's physics did
};

class RemoteMoverAwayTest : public RemoteMatchTest, public ::testing::WithParamInterface<MoverAwayCase> {};

TEST_P(RemoteMoverAwayTest, TheDeviceThatFinishedTheMoveCountsItsGoals) {
    const MoverAwayCase c = GetParam();
    StartAsOwner();
    FlickInMyTurn(5); // well after the kick-off
    ASSERT_TRUE(StepUntil([&] { return movesHeard == 1; }, 5));
    net->Client().Disconnect();
    ASSERT_TRUE(StepUntil([&] { return !peer->IsOpponentOnline; }, 5));
    ASSERT_FALSE(net->Client().InRoom());
    if (c.BallInHere) {
        BallInto(OponentGate());
    }
    // Bob's device took the move over; its goal waits in the room for this device.
    if (c.GoalThere) peer->GoalForLocal();
    Steps(2);
    // Back in the room by itself.
    ASSERT_TRUE(StepUntil([&] { return net->Client().InRoom() && peer->IsOpponentOnline; }, 10));
    Steps(30);
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, c.GoalThere ? 1 : 0);
    // Nothing this device counted while away reached Bob.
    EXPECT_TRUE(goalsHeard.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteMoverAwayTest,
                         ::testing::Values(MoverAwayCase{"BothScored", true, true},
                                           MoverAwayCase{"OnlyHere", true, false},
                                           MoverAwayCase{"OnlyThere", false, true},
                                           MoverAwayCase{"Neither", false, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(RemoteMatchTest, AKickOffThatGoesInIsAFoulHereAndIsSentAsOne) {
    StartAsOwner();
    FlickInMyTurn(1); // this move is the kick-off
    Steps(3);
    BallInto(OponentGate());
    Steps(2);
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, 0);
    ASSERT_TRUE(StepUntil([&] { return !goalsHeard.empty(); }, 2));
    EXPECT_EQ(goalsHeard, (std::vector<std::string>{"local foul"}));
}

/// A goal heard from the device that counted it, judged there as a goal or as a kick-off foul; a
/// device that says nothing of it (an older one) leaves the judgement to this device's own count
/// of the moves since the last goal.
struct HeardGoalCase {
    const char* Name;
    int MovesHere; // this device's count of moves since the last goal (1: the kick-off)
    std::optional<bool> Foul;
    bool Counted;
};

class RemoteHeardGoalTest : public RemoteMatchTest, public ::testing::WithParamInterface<HeardGoalCase> {};

TEST_P(RemoteHeardGoalTest, IsJudgedAsTheDeviceThatCountedItJudgedIt) {
    const HeardGoalCase c = GetParam();
    StartAsOwner();
    MyMove();
    WatchTheirMove();
    Model().RaoundWithOutGoal = c.MovesHere;
    if (c.Foul)
        peer->GoalForLocal(*c.Foul);
    else
        ASSERT_TRUE(peer->Client().RaiseEvent(NetController::GOAL_FOR_REMOTE, nlohmann::json::object(),
                                              Zolt::Wire::EventCaching::AddToRoomCache,
                                              Zolt::Wire::Receivers::Others));
    ASSERT_TRUE(StepUntil([&] { return Model().RaoundWithOutGoal == 0; }, 5));
    EXPECT_EQ(Model().Score.FirstTeam, 0);
    EXPECT_EQ(Model().Score.SecondTeam, c.Counted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteHeardGoalTest,
                         ::testing::Values(HeardGoalCase{"FoulThereLateHere", 2, true, false},
                                           HeardGoalCase{"GoalThereAtAKickOffHere", 1, false, true},
                                           HeardGoalCase{"UnsaidAtAKickOff", 1, std::nullopt, false},
                                           HeardGoalCase{"UnsaidLater", 5, std::nullopt, true}),
                         [](const auto& param) { return std::string(param.param.Name); });

/// The opponent leaves for good at some moment of a turn. However the moment falls, the absence
/// counts from when it began, and the opponent forfeits 15 s after it.
enum class Leaving { WithItsFlick, BeforeTheWatchStarts, DuringMyTurn };
struct AbsenceCase {
    const char* Name;
    Leaving When;
};

class RemoteAbsenceTest : public RemoteMatchTest, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(RemoteAbsenceTest, TheOpponentForfeitsFifteenSecondsAfterItLeft) {
    const AbsenceCase c = GetParam();
    StartAsOwner();
    double leftAt = 0;
    auto leave = [&] {
        leftAt = clock;
        ASSERT_TRUE(peer->Client().LeaveRoom());
    };
    switch (c.When) {
    case Leaving::WithItsFlick:
        // Bob's move and his departure reach this device in the same frame.
        MyMove();
        peer->Move(MoveData::zero);
        leave();
        break;
    case Leaving::BeforeTheWatchStarts:
        // The move ends the wait; Bob is gone by the frame the watch starts in.
        MyMove();
        peer->Move(MoveData::zero);
        ASSERT_TRUE(StepUntil([&] { return !In<GameWaitState>(); }, 5));
        leave();
        break;
    case Leaving::DuringMyTurn:
        // Bob goes while this device takes its time over its flick.
        ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
        leave();
        Steps(static_cast<int>(6 / Dt));
        MyMove();
        break;
    }
    ASSERT_TRUE(StepUntil([&] { return ResultText() == "YOU WIN"; }, 30)) << "the match stands still";
    EXPECT_NEAR(clock - leftAt, NetController::MAX_RECONNECT_DELAY_IN_SEC, 1.0);
    EXPECT_EQ(Model().Score.FirstTeam, 3);
    EXPECT_EQ(Model().Score.SecondTeam, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteAbsenceTest,
                         ::testing::Values(AbsenceCase{"WithItsFlick", Leaving::WithItsFlick},
                                           AbsenceCase{"BeforeTheWatchStarts", Leaving::BeforeTheWatchStarts},
                                           AbsenceCase{"DuringMyTurn", Leaving::DuringMyTurn}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(RemoteMatchTest, AMoveOfATurnThatIsOverIsRefusedByTheRelayAndIgnoredHere) {
    using Zolt::Net::RoomProperty;
    StartAsOwner();
    MyMove();
    // The hand-over is kept in the room: turn 1 is Bob's.
    ASSERT_TRUE(StepUntil([&] { return peer->TurnNumber() == 1; }, 2));
    EXPECT_EQ(net->TurnNumber(), 1);
    EXPECT_EQ(peer->TurnPlayer(), them->PlayerId);
    const std::string move = NetController::MoveToJson(MoveData::zero);
    int refused = 0;
    peer->Client().Callbacks.OnOperationFailed = [&](Zolt::Wire::Op op, int, const std::string&) {
        if (op == Zolt::Wire::Op::RemoteCall) ++refused;
    };
    // Made in turn 0 and held for it: the relay passes it to nobody.
    ASSERT_TRUE(peer->Client().RemoteCall(NetController::ViewId, "OnMove", nlohmann::json::array({move, 0}),
                                          {{RoomProperty::TurnNumber, 0}}));
    ASSERT_TRUE(StepUntil([&] { return refused == 1; }, 2));
    // Made in turn 0 and passed on: this device does not take it for a move of this turn.
    ASSERT_TRUE(peer->Client().RemoteCall(NetController::ViewId, "OnMove", nlohmann::json::array({move, 0})));
    Steps(20);
    EXPECT_TRUE(In<GameWaitState>());
    // Bob's move of this turn is watched.
    peer->Move(MoveData::zero);
    EXPECT_TRUE(StepUntilIn<GameSpectateState>(2));
    EXPECT_EQ(refused, 1);
}

/// This device's turn is taken over by Bob's device (as after a move that Bob's device finished
/// while this one was frozen or cut off): the room names Bob for a later turn.
struct TakenOverCase {
    const char* Name;
    bool Away; // this device is out of the room while it happens
};

class RemoteTakenOverTest : public RemoteMatchTest, public ::testing::WithParamInterface<TakenOverCase> {};

TEST_P(RemoteTakenOverTest, ALaterTurnOfTheOpponentEndsThisDevicesTurnBeforeItCanFlick) {
    using Zolt::Net::RoomProperty;
    const TakenOverCase c = GetParam();
    StartAsOwner();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    Steps(3);
    ASSERT_TRUE(Local(4).CanShoot());
    if (c.Away) {
        net->Client().Disconnect();
        // The relay tells Bob of the departure about when it confirms the close to this device,
        // which may hear it a frame later: the discs are looked at once this device knows.
        ASSERT_TRUE(StepUntil([&] { return !net->IsOnline; }, 5));
        EXPECT_FALSE(Local(4).CanShoot()) << "out of the room the discs are locked";
        ASSERT_TRUE(StepUntil([&] { return !peer->IsOpponentOnline; }, 5));
        ASSERT_FALSE(net->IsInRoom()) << "the turn is to change while this device is away";
    }
    ASSERT_TRUE(peer->Client().SetRoomProperties(
        {{RoomProperty::TurnNumber, 1}, {RoomProperty::TurnPlayer, them->PlayerId}}));
    if (c.Away) {
        ASSERT_TRUE(StepUntil([&] { return net->IsInRoom(); }, 10)) << "back in the room by itself";
    }
    // From the frame the room's turn is seen on, this device is never flickable again in it.
    bool flickable = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (net->TurnNumber() == 1 && Local(4).CanShoot()) flickable = true;
            return In<GameWaitState>();
        },
        2));
    EXPECT_FALSE(flickable);
    Steps(3);
    EXPECT_FALSE(Local(4).CanShoot());
    EXPECT_TRUE(Model().Opponent()->IsTurn);
    // Bob's move of that turn is watched.
    peer->Move(MoveData::zero);
    EXPECT_TRUE(StepUntilIn<GameSpectateState>(2));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteTakenOverTest,
                         ::testing::Values(TakenOverCase{"InTheRoom", false},
                                           TakenOverCase{"WhileAway", true}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(RemoteMatchTest, AMoveFinishedHereForAMoverWhoDroppedOutTakesTheTurnInTheRoom) {
    StartAsOwner();
    MyMove();
    ASSERT_TRUE(StepUntil([&] { return net->TurnNumber() == 1; }, 2));
    WatchTheirMove();
    ASSERT_TRUE(peer->Client().LeaveRoom());
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    ASSERT_TRUE(StepUntil([&] { return net->TurnNumber() == 2; }, 2));
    EXPECT_EQ(net->TurnPlayer(), me->PlayerId);
}

TEST_F(RemoteMatchTest, AServerStartedAgainOnItsPortsBringsTheMatchBackOnBothDevices) {
    StartAsOwner();
    Model().Score = {1, 2, true};
    MyMove();
    // The relay has the hand-over once Bob has heard it.
    ASSERT_TRUE(StepUntil([&] { return peer->TurnNumber() == 1; }, 2));
    auto again = RestartServer();
    EXPECT_FALSE(In<GameResultState>());
    EXPECT_EQ(net->TurnNumber(), 1) << "the room's turn came back with it";
    // Bob's move and hand-over reach this device, which gets its turn and can flick.
    peer->Move(MoveData::zero);
    ASSERT_TRUE(StepUntilIn<GameSpectateState>(5));
    peer->Turn(me->PlayerId);
    ASSERT_TRUE(StepUntilIn<GameTurnState>(5));
    Steps(3);
    EXPECT_TRUE(Local(4).CanShoot());
    EXPECT_EQ(Model().Score.FirstTeam, 1);
    EXPECT_EQ(Model().Score.SecondTeam, 2);
    MyMove();
    EXPECT_EQ(movesHeard, 2);
}

TEST_F(RemoteMatchTest, AServerStartedAgainDuringThisDevicesTurnGivesTheTurnBack) {
    StartAsOwner();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    Steps(3);
    auto again = RestartServer();
    Steps(3);
    EXPECT_TRUE(In<GameTurnState>());
    EXPECT_TRUE(Local(4).CanShoot());
    FlickDriver::Flick(Local(4), {0, 1, 0}, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return movesHeard == 1; }, 5)) << "the flick after the restart reaches Bob";
}

TEST_F(RemoteMatchTest, AHandOverSentToAServerThatDiedUnheardIsSentAgainWhenBackInTheRoom) {
    StartAsOwner();
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    // Both links notice a dead server within half a second.
    for (auto [controller, player] : {std::pair{net, me.get()}, std::pair{peer, them.get()}}) {
        controller->Client().Disconnect();
        ASSERT_TRUE(StepUntil(
            [&] { return controller->Client().State() == Zolt::Online::ClientState::Disconnected; }, 5));
        auto settings = player->RelaySettings();
        settings.TimeoutMs = 500;
        ASSERT_TRUE(controller->Client().Connect(settings));
        ASSERT_TRUE(StepUntil([&] { return controller->Client().IsConnectedAndReady(); }, 5));
        if (controller == peer) {
            ASSERT_TRUE(peer->Client().JoinRoom("match"));
        }
        ASSERT_TRUE(StepUntil([&] { return controller->IsInRoom(); }, 10));
    }
    ASSERT_TRUE(StepUntilIn<GameTurnState>(5));
    // The server stops taking anything in; this device's move and hand-over go into its socket,
    // and the server is killed without ever reading them.
    ASSERT_EQ(::kill(server->Pid(), SIGSTOP), 0);
    Steps(3);
    FlickDriver::Flick(Local(4), {0, 1, 0}, 1.0f);
    ASSERT_TRUE(StepUntilIn<GameWaitState>(15));
    Steps(3);
    ASSERT_EQ(::kill(server->Pid(), SIGKILL), 0);
    auto again = RestartServer();
    // Bob hears the turn that the room never had.
    ASSERT_TRUE(StepUntil([&] { return !turnsHeard.empty(); }, 5)) << "both devices wait for ever";
    EXPECT_EQ(turnsHeard.back(), them->PlayerId);
    EXPECT_EQ(peer->TurnNumber(), 1);
    EXPECT_EQ(peer->TurnPlayer(), them->PlayerId);
}

/// The server goes and comes back on the same ports with the same data; this device rejoins by
/// itself, Bob's bare controller is brought back by hand.
std::unique_ptr<ServerProcess> RemoteMatchTest::RestartServer() {
    const auto settings = server->Settings();
    server->Stop();
    auto again = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--identity-port", std::to_string(settings.IdentityPort), "--backend-port",
                                 std::to_string(settings.BackendPort), "--relay-port",
                                 std::to_string(settings.RelayPort)},
        server->DataDir());
    EXPECT_TRUE(
        StepUntil([&] { return peer->Client().State() == Zolt::Online::ClientState::Disconnected; }, 10));
    auto relay = them->RelaySettings();
    relay.TimeoutMs = peer->Client().Settings().TimeoutMs;
    EXPECT_TRUE(peer->Client().Connect(relay));
    EXPECT_TRUE(StepUntil([&] { return peer->Client().IsConnectedAndReady(); }, 10));
    EXPECT_TRUE(peer->Client().JoinRoom("match"));
    EXPECT_TRUE(StepUntil([&] { return net->IsInRoom() && peer->IsInRoom() && net->IsOpponentOnline; }, 20))
        << again->Log();
    return again;
}

} // namespace

namespace {

/// The result this device tells the server at the end, with the other device's mirrored one: the
/// server records the match from both and from the goal events its relay carried.
TEST_F(RemoteMatchTest, AMatchPlayedOnThroughAServerRestartIsRecordedOnceWithTheScoreBothDevicesShow) {
    StartAsOwner();
    FlickInMyTurn(5);
    Steps(3);
    BallInto(LocalGate());
    Steps(2);
    ASSERT_EQ(Model().Score.FirstTeam, 1);
    ASSERT_TRUE(StepUntil([&] { return !goalsHeard.empty(); }, 2));
    auto again = RestartServer();
    EXPECT_EQ(Model().Score.FirstTeam, 1);
    peer->ReportResult({0, 1, true}, {0, 1, true}, Zolt::Wire::MatchEnding::FullTime);
    clock = net->GetStartGameTime() + 5 * 60 + 1;
    ASSERT_TRUE(StepUntilIn<GameResultState>(1));
    auto recorded = [&] { return again->Store().MatchesOf(me->PlayerId, 10); };
    ASSERT_TRUE(StepUntil([&] { return !recorded().empty(); }, 5)) << again->Log();
    Steps(50);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded().at(0).Decision, "agreed") << again->Log();
    EXPECT_EQ(std::make_pair(recorded().at(0).FirstGoals, recorded().at(0).SecondGoals),
              std::make_pair(1, 0));
}

TEST_F(RemoteMatchTest, TheResultThisDeviceReportsGivesTheServerAnAgreedMatch) {
    StartAsOwner();
    FlickInMyTurn(5); // well after the kick-off: a goal
    Steps(3);
    BallInto(LocalGate());
    Steps(2);
    ASSERT_EQ(Model().Score.FirstTeam, 1);
    ASSERT_TRUE(StepUntil([&] { return !goalsHeard.empty(); }, 2));
    // The other device's word, and the end of the clock here.
    peer->ReportResult({0, 1, true}, {0, 1, true}, Zolt::Wire::MatchEnding::FullTime);
    clock = net->GetStartGameTime() + 5 * 60 + 1;
    ASSERT_TRUE(StepUntilIn<GameResultState>(1));
    auto recorded = [&] { return server->Store().MatchesOf(me->PlayerId, 10); };
    ASSERT_TRUE(StepUntil([&] { return !recorded().empty(); }, 5)) << server->Log();
    const auto row = recorded().at(0);
    EXPECT_EQ(row.Decision, "agreed");
    EXPECT_EQ(row.FirstPlayer, me->PlayerId) << "the owner raised the start";
    EXPECT_EQ(std::make_pair(row.FirstGoals, row.SecondGoals), std::make_pair(1, 0));
    EXPECT_FALSE(row.ShootOut);
}

TEST_F(RemoteMatchTest, AFlickByKeysIsSentAsADragsIsAndTheKeysMoveNothingInTheOpponentsTurn) {
    // This device with a screen and its keys.
    Engine::DisplayOptions options;
    options.Headless = true;
    std::string error;
    auto display = Engine::Display::Create(options, error);
    ASSERT_TRUE(display) << error;
    Engine::AddRenderSystems(*world, std::move(display));
    StartAsOwner();
    int localFlicks = 0;
    Players().OnMoveCompleted.Add([&](const MoveData&) { ++localFlicks; });
    ASSERT_TRUE(StepUntilIn<GameTurnState>(10));
    Steps(3);
    // Space picks the disc nearest the ball, Space again flicks it.
    for (int i = 0; i < 2; ++i) {
        Engine::InputDriver::Key(SDLK_SPACE);
        Steps(1);
    }
    EXPECT_EQ(localFlicks, 1);
    ASSERT_TRUE(StepUntilIn<GameWaitState>(15));
    Steps(20);
    EXPECT_EQ(movesHeard, 1) << "the other device heard the move";
    ASSERT_EQ(turnsHeard.size(), 1u);
    EXPECT_EQ(turnsHeard[0], them->PlayerId);

    // Bob's move: the keys flick nothing here and send nothing.
    WatchTheirMove();
    for (int key : {SDLK_TAB, SDLK_SPACE, SDLK_LEFT, SDLK_SPACE}) {
        Engine::InputDriver::Key(key);
        Steps(1);
    }
    Steps(20);
    EXPECT_EQ(localFlicks, 1);
    EXPECT_EQ(movesHeard, 1);
    EXPECT_EQ(turnsHeard.size(), 1u);
}

} // namespace

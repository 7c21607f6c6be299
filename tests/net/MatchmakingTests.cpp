#include "net/JoinOrCreateGameState.h"
#include "net/NetController.h"
#include "net/OnlineServices.h"

#include "data/DeploymentSettings.h"
#include "data/JSonSerializer.h"
#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZoltTest {

using Zolt::Net::NetController;
using Zolt::Net::OnlineServices;
using Zolt::Net::States::JoinOrCreateGameState;
using Zolt::UI::Game::GameTeam;

namespace {

/// Two players searching for an opponent, each with a net controller of its own in one world,
/// signed in at the real server on loopback; the profile reads go through the game's backend
/// client. Frames are stepped at 1/60 s and wait briefly on the sockets instead of sleeping.
class MatchmakingTest : public TestWorld {
protected:
    struct Side {
        std::unique_ptr<OnlinePlayer> Player;
        NetController* Net = nullptr;
        GameTeam Team;
        Engine::Ref<Quarnix::Core::StateCommand> Search;
        std::optional<bool> Outcome;
        float FinishedAt = -1;
        JoinOrCreateGameState* State() { return dynamic_cast<JoinOrCreateGameState*>(Search.Get()); }
        // What the finished search found (kept: the state is destroyed a second after).
        std::shared_ptr<Zolt::Domain::GameInfo> Game;
        GameTeam OpponentTeam;
        Zolt::Enums::PhysicsType Physics{};
        Zolt::Net::FriendFailure Failure = Zolt::Net::FriendFailure::None;
    };

    void SetUp() override {
        TestWorld::SetUp();
        server = std::make_unique<ServerProcess>();
        nlohmann::json values = Quarnix::Data::DeploymentSettings::Values();
        values["IdentityPort"] = server->IdentityPort();
        values["BackendPort"] = server->BackendPort();
        values["RelayPort"] = server->RelayPort();
        folder.Write("settings.json", values.dump());
        Quarnix::Data::DeploymentSettings::SetPath(folder.Path() / "settings.json");
        // The game's backend client reads the opponents' profiles: it signs in as an observer.
        observer = std::make_unique<OnlinePlayer>(server->Settings());
        observer->SignUp("observer");
        auto& backend = OnlineServices::Instance()->Backend();
        Zolt::Online::LoginRequest login;
        login.AccessToken = observer->AccessToken;
        bool done = false;
        backend.Login(login, [&](const Zolt::Online::Result<Zolt::Online::LoginResult>& r) { done = r.Ok; });
        ASSERT_TRUE(Pump({}, {&backend}).Until([&] { return done; }));
    }
    void TearDown() override {
        TestWorld::TearDown();
        sides.clear();
        Quarnix::Data::DeploymentSettings::SetPath({});
        server.reset();
    }

    Side& Join(const std::string& name, const char* teamName) {
        auto& side = sides.emplace_back(std::make_unique<Side>());
        side->Player = std::make_unique<OnlinePlayer>(server->Settings());
        side->Player->SignUp(name);
        bool named = false;
        side->Player->Backend.UpdateDisplayName(
            name, [&](const Zolt::Online::Result<Zolt::Online::Done>& r) { named = r.Ok; });
        EXPECT_TRUE(Pump({}, {&side->Player->Backend}).Until([&] { return named; }));
        side->Net = Engine::GameObject::Create(name)->AddComponent<NetController>();
        side->Net->FrameWaitMs = 1;
        side->Team.Team.Name = teamName;
        side->Team.Formation.Name = "1-2-2";
        EXPECT_TRUE(side->Net->Client().Connect(side->Player->RelaySettings()));
        EXPECT_TRUE(Frames([&] { return side->Net->IsOnline; })) << name << " did not get online";
        return *side;
    }
    void StartSearch(Side& side) {
        Side* s = &side;
        side.Search = side.Net->StartSearchGame(side.Team);
        ASSERT_TRUE(side.Search);
        auto keep = [this, s](Quarnix::Core::StateCommand* c, bool ok) {
            s->Outcome = ok;
            s->FinishedAt = Engine::Time::GetTime();
            auto* state = static_cast<JoinOrCreateGameState*>(c);
            s->Game = state->Game;
            s->OpponentTeam = state->OpponentTeam;
            s->Physics = state->GamePhysicType;
            s->Failure = state->Failure;
        };
        side.Search->AsyncToken.AddResponder(Quarnix::Core::Responder<Quarnix::Core::StateCommand>(
            [keep](Quarnix::Core::StateCommand* c) { keep(c, true); },
            [keep](Quarnix::Core::StateCommand* c) { keep(c, false); }));
    }
    bool Frames(const std::function<bool()>& done, int limit = 900) {
        auto& backend = OnlineServices::Instance()->Backend();
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (backend.Pending()) backend.WaitForAnswer(std::chrono::milliseconds(2));
            Step();
        }
        return done();
    }

    TempFolder folder;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<OnlinePlayer> observer;
    std::vector<std::unique_ptr<Side>> sides;
};

TEST_F(MatchmakingTest, TheSecondSearcherJoinsTheFirstsRoomAndEachGetsTheOthersProfileAndTeam) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    Side& b = Join("Bob", "tovo_club_Barcelona");
    StartSearch(a);
    ASSERT_TRUE(Frames([&] { return a.Net->Client().InRoom(); }));
    const std::string room = a.Net->Client().CurrentRoom()->Name;
    StartSearch(b);
    ASSERT_TRUE(Frames([&] { return a.Outcome && b.Outcome; })) << "the handshake did not end";
    ASSERT_TRUE(*a.Outcome);
    ASSERT_TRUE(*b.Outcome);
    // One room, named after the creator's game; the creator owns the match on both sides.
    EXPECT_EQ(b.Net->Client().CurrentRoom()->Name, room);
    EXPECT_EQ(a.Game->Id, room);
    EXPECT_EQ(b.Game->Id, room);
    EXPECT_EQ(a.Game->OwnerId, a.Player->PlayerId);
    EXPECT_EQ(b.Game->OwnerId, a.Player->PlayerId);
    EXPECT_TRUE(a.Game->IsOwner());
    EXPECT_FALSE(b.Game->IsOwner());
    ASSERT_TRUE(a.Game->Opponent && b.Game->Opponent);
    EXPECT_EQ(a.Game->Opponent->Id, b.Player->PlayerId);
    EXPECT_EQ(b.Game->Opponent->Id, a.Player->PlayerId);
    EXPECT_EQ(a.Game->Opponent->Name, "Bob");
    EXPECT_EQ(b.Game->Opponent->Name, "Ada");
    EXPECT_EQ(a.OpponentTeam.Team.Name, "tovo_club_Barcelona");
    EXPECT_EQ(b.OpponentTeam.Team.Name, "tovo_club_Atletico");
    EXPECT_EQ(b.OpponentTeam.Formation.Name, "1-2-2");
    // The joiner plays on the pitch the creator drew, which is one of the four.
    EXPECT_EQ(a.Physics, b.Physics);
    int p = static_cast<int>(a.Physics);
    EXPECT_TRUE(p == 1 || p == 2 || p == 4 || p == 8) << p;
    const auto& properties = b.Net->Client().CurrentRoom()->CustomProperties;
    EXPECT_EQ(properties.value("Physics", std::string()), std::to_string(p));
    EXPECT_TRUE(properties.contains("Team" + a.Player->PlayerId));
    EXPECT_TRUE(properties.contains("Team" + b.Player->PlayerId));
    // Full: the room is no longer offered to random joins.
    EXPECT_FALSE(a.Net->Client().CurrentRoom()->IsVisible);
}

TEST_F(MatchmakingTest, TwoSearchersAtTheSameMomentBothCreateAndBothGiveUpAfterEightSeconds) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    Side& b = Join("Bob", "tovo_club_Barcelona");
    // Both random joins are queued while neither client talks to the relay, then both leave
    // before either client reads anything: the relay has both joins before either searcher can
    // hear its refusal and ask for a room of its own.
    a.Net->HoldRelay = b.Net->HoldRelay = true;
    StartSearch(a);
    StartSearch(b);
    float started = Engine::Time::GetTime();
    Step();
    ASSERT_EQ(a.Net->Client().CurrentRoom(), nullptr);
    ASSERT_EQ(b.Net->Client().CurrentRoom(), nullptr);
    a.Net->Client().Flush();
    b.Net->Client().Flush();
    a.Net->HoldRelay = b.Net->HoldRelay = false;
    ASSERT_TRUE(Frames([&] { return a.Net->Client().InRoom() && b.Net->Client().InRoom(); }));
    ASSERT_NE(a.Net->Client().CurrentRoom()->Name, b.Net->Client().CurrentRoom()->Name)
        << "the two searches met";
    ASSERT_TRUE(Frames([&] { return a.Outcome && b.Outcome; }, 700));
    EXPECT_FALSE(*a.Outcome);
    EXPECT_FALSE(*b.Outcome);
    for (Side* s : {&a, &b}) {
        EXPECT_GE(s->FinishedAt - started, JoinOrCreateGameState::CreatorWait);
        EXPECT_LT(s->FinishedAt - started, JoinOrCreateGameState::CreatorWait + 0.5f);
    }
    // Both rooms are left.
    ASSERT_TRUE(Frames([&] { return !a.Net->Client().CurrentRoom() && !b.Net->Client().CurrentRoom(); }));
}

TEST_F(MatchmakingTest, ACreatorWhoseWaitEndsAsTheSecondPlayerArrivesFallsBackWhileTheJoinerCompletes) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    Side& b = Join("Bob", "tovo_club_Barcelona");
    StartSearch(a);
    ASSERT_TRUE(Frames([&] { return a.Net->Client().InRoom(); }));
    const float entered = Engine::Time::GetTime();
    ASSERT_TRUE(
        Frames([&] { return Engine::Time::GetTime() - entered > JoinOrCreateGameState::CreatorWait - 1; }));
    ASSERT_FALSE(a.Outcome);
    // The clock reaches the end of the creator's wait in the very frame the creator hears of the
    // second player: its net controller's frame hook tells the search and then moves the clock on,
    // before the search's own hook of that frame looks at its time-out.
    int arrivals = 0;
    a.Net->PlayerEntered.Add([&](const Zolt::Online::Player&) {
        if (arrivals++ == 0) world->GetTime().time += 1.5f;
    });
    StartSearch(b);
    ASSERT_TRUE(Frames([&] { return a.Outcome && b.Outcome; })) << "the handshake did not end";
    EXPECT_EQ(arrivals, 1);
    // The creator gives up (and gets the computer); the joiner, with no time-out of its own, has
    // the creator's profile, team and pitch and waits for a start that is not coming.
    EXPECT_FALSE(*a.Outcome);
    ASSERT_TRUE(*b.Outcome);
    ASSERT_TRUE(b.Game->Opponent);
    EXPECT_EQ(b.Game->Opponent->Id, a.Player->PlayerId);
    EXPECT_EQ(b.Game->OwnerId, a.Player->PlayerId);
    EXPECT_EQ(b.OpponentTeam.Team.Name, "tovo_club_Atletico");
    ASSERT_TRUE(Frames([&] { return !a.Net->Client().CurrentRoom() && !b.Net->IsOpponentOnline; }));
    ASSERT_NE(b.Net->Client().CurrentRoom(), nullptr);
    EXPECT_EQ(b.Net->Client().CurrentRoom()->PlayerCount(), 1);
}

TEST_F(MatchmakingTest, ASearchStoppedBeforeTheRoomIsReportedLeavesItWithinAQuarterSecond) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    Side& b = Join("Bob", "tovo_club_Barcelona");
    StartSearch(b);
    ASSERT_TRUE(Frames([&] { return b.Net->Client().InRoom(); }));
    StartSearch(a);
    // Stopped in the frame the search starts: the relay, held for that frame, has not even had
    // the join yet.
    a.Net->HoldRelay = true;
    Step();
    ASSERT_EQ(a.Net->Client().CurrentRoom(), nullptr);
    a.Net->StopSearchGame();
    a.Net->HoldRelay = false;
    ASSERT_TRUE(Frames([&] { return a.Net->Client().CurrentRoom() != nullptr; }));
    float reported = Engine::Time::GetTime();
    ASSERT_TRUE(Frames([&] { return !a.Net->Client().CurrentRoom(); }, 60));
    // The check runs every 0.25 s; the relay's confirmation of the leave takes a frame or two more.
    EXPECT_LE(Engine::Time::GetTime() - reported, 0.25f + 3.5f / 60);
}

} // namespace
} // namespace ZoltTest

namespace ZoltTest {

using Zolt::Net::FriendFailure;
using Zolt::Net::FriendMatch;

TEST_F(MatchmakingTest, AFriendMeetsTheCodesRoomWhileARandomSearcherNeverComesIn) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    Side& b = Join("Bob", "tovo_club_Barcelona");
    Side& c = Join("Cid", "tovo_club_Chelsea");
    a.Net->NextFriendMatch = FriendMatch::Create();
    StartSearch(a);
    ASSERT_TRUE(Frames([&] { return a.State() && !a.State()->Code().empty(); }));
    std::string code = a.State()->Code();
    // A random searcher makes its own room and, alone there, gives up after its wait; the friend's
    // room waits on, with no computer to fall back to.
    StartSearch(c);
    ASSERT_TRUE(Frames([&] { return c.Outcome.has_value(); }, 700));
    EXPECT_FALSE(*c.Outcome);
    EXPECT_FALSE(a.Outcome) << "a room for a friend does not give up";
    EXPECT_EQ(a.Net->Client().CurrentRoom()->PlayerCount(), 1);

    std::string typed = code;
    for (char& ch : typed)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    b.Net->NextFriendMatch = FriendMatch::Join(typed);
    StartSearch(b);
    ASSERT_TRUE(Frames([&] { return a.Outcome && b.Outcome; }));
    ASSERT_TRUE(*a.Outcome);
    ASSERT_TRUE(*b.Outcome);
    ASSERT_TRUE(a.Game->Opponent && b.Game->Opponent);
    EXPECT_EQ(a.Game->Opponent->Id, b.Player->PlayerId);
    EXPECT_EQ(b.Game->Opponent->Id, a.Player->PlayerId);
    EXPECT_EQ(a.Game->OwnerId, a.Player->PlayerId);
    EXPECT_EQ(b.Game->OwnerId, a.Player->PlayerId);
    EXPECT_EQ(a.Game->Id, b.Game->Id) << "both name the match by the room the relay named";
    EXPECT_EQ(a.Game->Id, a.Net->Client().CurrentRoom()->Name);
    EXPECT_EQ(a.OpponentTeam.Team.Name, "tovo_club_Barcelona");
    EXPECT_EQ(b.OpponentTeam.Team.Name, "tovo_club_Atletico");
    EXPECT_FALSE(b.Net->NextFriendMatch) << "the search took the friend: the next one is random";
}

TEST_F(MatchmakingTest, AWrongCodeEndsTheSearchAsAWrongCodeWithoutARoom) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    a.Net->NextFriendMatch = FriendMatch::Join("QQQQQQ");
    StartSearch(a);
    ASSERT_TRUE(Frames([&] { return a.Outcome.has_value(); }));
    EXPECT_FALSE(*a.Outcome);
    EXPECT_EQ(a.Failure, FriendFailure::WrongCode);
    EXPECT_EQ(a.Net->Client().CurrentRoom(), nullptr);
}

TEST_F(MatchmakingTest, ARematchMeetsTheSamePairAgainWithTheSidesSwapped) {
    Side& a = Join("Ada", "tovo_club_Atletico");
    Side& b = Join("Bob", "tovo_club_Barcelona");
    a.Net->NextFriendMatch = FriendMatch::Create();
    StartSearch(a);
    ASSERT_TRUE(Frames([&] { return a.State() && !a.State()->Code().empty(); }));
    b.Net->NextFriendMatch = FriendMatch::Join(a.State()->Code());
    StartSearch(b);
    ASSERT_TRUE(Frames([&] { return a.Outcome && b.Outcome && *a.Outcome && *b.Outcome; }));
    const std::string room = a.Game->Id;
    const std::string owner = a.Game->OwnerId;
    ASSERT_EQ(owner, a.Player->PlayerId);

    // Both asked for the rematch: each device reads its part from the match before. The one that
    // is to own the new match asks a moment later, so that its room is not there yet when the
    // other looks for it.
    FriendMatch ra = FriendMatch::RematchOf(room, a.Player->PlayerId, b.Player->PlayerId, owner);
    FriendMatch rb = FriendMatch::RematchOf(room, b.Player->PlayerId, a.Player->PlayerId, owner);
    EXPECT_EQ(ra.Room, rb.Room);
    a.Net->LeaveAndClosedRoom();
    b.Net->LeaveAndClosedRoom();
    ASSERT_TRUE(Frames([&] { return !a.Net->Client().CurrentRoom() && !b.Net->Client().CurrentRoom(); }));
    a.Outcome.reset();
    b.Outcome.reset();
    a.Net->NextFriendMatch = ra;
    b.Net->NextFriendMatch = rb;
    StartSearch(a);
    Frames([] { return false; }, 30);
    StartSearch(b);
    ASSERT_TRUE(Frames([&] { return a.Outcome && b.Outcome; }));
    ASSERT_TRUE(*a.Outcome);
    ASSERT_TRUE(*b.Outcome);
    EXPECT_EQ(a.Game->OwnerId, b.Player->PlayerId) << "the other player owns the rematch";
    EXPECT_EQ(b.Game->OwnerId, b.Player->PlayerId);
    EXPECT_EQ(a.Game->Id, ra.Room);
    EXPECT_EQ(b.Game->Id, ra.Room);
    EXPECT_EQ(a.Game->Opponent->Id, b.Player->PlayerId);
}

} // namespace ZoltTest

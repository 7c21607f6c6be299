#include "OnlineFixture.h"

#include "app/AppModel.h"
#include "look/NotificationPopupController.h"
#include "match/scene/GameSceneController.h"
#include "net/ConnectState.h"
#include "net/JoinOrCreateGameState.h"
#include "net/OnlineState.h"
#include "screens/ConfigurationSearchOponnentState.h"
#include "screens/SearchRemoteOpponentComponent.h"
#include "screens/SignInPopupController.h"
#include "support/FreePort.h"
#include "support/OnlinePlayer.h"

#include "engine/WebRequest.h"
#include "engine/World.h"

#include <SDL2/SDL_keycode.h>

#include <sys/socket.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

using namespace Zolt;
using namespace Zolt::UI;
using Configuration::States::ConfigurationSearchOponnentState;
using Enums::GameType;
using Net::NetController;

namespace {

/// The opponent search of an online match, from PLAY ONLINE on, against the real server: the
/// reel, the opponent found or the computer in its place, the relay that cannot be reached, and
/// leaving in every phase.
class SearchScreenTest : public ZoltTest::OnlineScreensTest {
protected:
    /// A second player of the same server with a net controller of its own in this world, looking
    /// for an opponent too.
    struct Rival {
        std::unique_ptr<ZoltTest::OnlinePlayer> Player;
        NetController* Net = nullptr;
        Engine::Ref<Quarnix::Core::StateCommand> Search;
        std::optional<bool> Outcome;
        std::string AvatarUrl;
    };

    /// Signs in as a new account through the pop-up and opens the online configuration.
    void SignInToConfiguration(const std::string& name) {
        LaunchToMenu();
        Click(Menu()->View->BtnNetPlay.Get(), 2);
        ASSERT_TRUE(NetStepUntil([&] { return Find<PopUps::SignInPopupController>() != nullptr; }, 300));
        Step(2);
        auto* popUp = Find<PopUps::SignInPopupController>();
        popUp->_nameField->SetText(name);
        popUp->_passwordField->SetText("secret-" + name);
        Click(popUp->_createBtn.Get(), 1);
        ASSERT_TRUE(NetStepUntil([&] { return Config() && Config()->View && Config()->View->Start; }, 600));
        Step(3);
        loads.clear();
    }
    Configuration::ConfigurationView& View() { return *Config()->View; }
    Configuration::Components::SearchRemoteOpponentComponent* Panel() { return View().Search.Get(); }
    ConfigurationSearchOponnentState* Search() { return StateOf<ConfigurationSearchOponnentState>(Config()); }
    NetController* Net() { return NetController::Instance(); }
    /// The match scene's controller once it has taken its argument record.
    Game::GameSceneController* Match() {
        auto* match = Find<Game::GameSceneController>();
        return match && match->StateMachine.State() ? match : nullptr;
    }
    static bool Shown(const Engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }

    /// A rival named `name` (its display name and a picture from the sign-in provider), online and
    /// searching: alone on the server, it makes the room the game then finds.
    Rival& StartRival(const std::string& name, const char* team) {
        NetController::Instance(); // the game's controller first: the rival's is another one
        rival = std::make_unique<Rival>();
        rival->Player = std::make_unique<ZoltTest::OnlinePlayer>(server->Settings());
        rival->Player->SignUp(name);
        auto& backend = rival->Player->Backend;
        rival->AvatarUrl = rival->Player->Identity.PictureUrl(rival->Player->IdentityId, 128);
        int done = 0;
        backend.UpdateDisplayName(name, [&](const Online::Result<Online::Done>& r) { done += r.Ok; });
        backend.UpdateAvatarUrl(rival->AvatarUrl,
                                [&](const Online::Result<Online::Done>& r) { done += r.Ok; });
        EXPECT_TRUE(ZoltTest::Pump({}, {&backend}).Until([&] { return done == 2; }));
        Engine::GameObject* holder = Engine::GameObject::Create("Rival");
        Engine::DontDestroyOnLoad(holder);
        rival->Net = holder->AddComponent<NetController>();
        EXPECT_TRUE(rival->Net->Client().Connect(rival->Player->RelaySettings()));
        EXPECT_TRUE(NetStepUntil([&] { return rival->Net->IsOnline; }, 300));
        UI::Game::GameTeam rivalTeam;
        rivalTeam.Team.Name = team;
        rivalTeam.Formation.Name = "1-3-1";
        rival->Search = rival->Net->StartSearchGame(rivalTeam);
        Rival* r = rival.get();
        rival->Search->AsyncToken.AddResponder(Quarnix::Core::Responder<Quarnix::Core::StateCommand>(
            [r](Quarnix::Core::StateCommand*) { r->Outcome = true; },
            [r](Quarnix::Core::StateCommand*) { r->Outcome = false; }));
        EXPECT_TRUE(NetStepUntil([&] { return rival->Net->Client().InRoom(); }, 300));
        return *rival;
    }
    /// Steps until `done`, waiting for the pictures' downloads as well as the services' answers.
    bool PictureStepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            auto& web = Engine::WebRequestSystem::Current();
            if (web.PendingCount() > 0) web.WaitForAnswer(std::chrono::milliseconds(20));
            NetStep();
        }
        return done();
    }
    static bool ShowsAPicture(const Engine::Image* image) { return image && image->Texture != nullptr; }
    void SaveScreenshot(const std::string& name) {
        std::string error;
        EXPECT_TRUE(
            display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / (name + ".png"), error))
            << error;
    }
    /// A loopback UDP port where nothing answers.
    static int DeadPort() { return ZoltTest::FreeLoopbackPort(SOCK_DGRAM); }

    std::unique_ptr<Rival> rival;
};

TEST_F(SearchScreenTest, TheReelSpinsWithOtherPlayersPicturesAndTicksThenTheComputerStandsIn) {
    SignInToConfiguration("Ada Lovelace");
    const std::string playerId = AppModel::Instance()->Player->Id;
    Click(View().Start.Get(), 3);
    ASSERT_NE(Search(), nullptr);
    // The panel shows the player and the opponent being looked for; the sides and Start are gone.
    EXPECT_TRUE(Shown(Panel()));
    EXPECT_FALSE(Shown(View().Start.Get()));
    EXPECT_FALSE(Shown(View().Player1.Get()));
    EXPECT_EQ(Panel()->_title->GetText(), "Search for opponent");
    ASSERT_NE(Panel()->_localPlayer.Get(), nullptr);
    EXPECT_EQ(Panel()->_localPlayer->_name->GetText(), AppModel::Instance()->Player->Name);

    ASSERT_TRUE(NetStepUntil([&] { return Panel()->IsTicking(); }, 300)) << "the reel did not start";
    auto* reel = Panel()->_slots.Get();
    // The server's other players' pictures, one per item.
    for (int i = 0; i < Configuration::Components::SlotsLineComponent::ItemCount; ++i)
        EXPECT_NE(reel->ItemUrl(i).find("http"), std::string::npos) << i << ": " << reel->ItemUrl(i);
    // Each item shows its picture once downloaded, and so does the player's own slot.
    ASSERT_TRUE(PictureStepUntil(
        [&] {
            for (const auto& item : reel->Items)
                if (!ShowsAPicture(item.Get())) return false;
            return ShowsAPicture(Panel()->_localPlayer->_avatar->Image());
        },
        300));
    const int ticks = Panel()->Ticks();
    NetStepUntil([] { return false; }, 60); // a second
    // Backed up a little, then downwards at full speed; a tick every 0.15 s.
    EXPECT_LT(reel->CurrentSpeed(), -0.95f * reel->MaxSpeed);
    EXPECT_NEAR(Panel()->Ticks() - ticks, 6, 1);
    SaveScreenshot("search-spinning");

    // Alone on the server: a room of its own, and after 8 s the computer dressed as a real player.
    ASSERT_TRUE(NetStepUntil([&] { return Net()->Client().InRoom(); }, 300));
    EXPECT_TRUE(Shown(View().Back.Get()));
    ASSERT_TRUE(NetStepUntil([&] { return Panel()->_title->GetText() != "Search for opponent"; }, 900));
    EXPECT_FALSE(Shown(View().Back.Get()));
    SaveScreenshot("search-fallback");
    auto game = AppModel::Instance()->Game;
    ASSERT_TRUE(game && game->Opponent);
    EXPECT_EQ(game->Opponent->Id, "1");
    EXPECT_FALSE(game->Opponent->Name.empty());
    EXPECT_EQ(Panel()->_title->GetText(), game->Opponent->Name);
    EXPECT_EQ(game->OwnerId, playerId);
    EXPECT_FALSE(Net()->Client().CurrentRoom());
    ASSERT_TRUE(NetStepUntil([&] { return Match() != nullptr; }, 60));
    EXPECT_EQ(loads["Game"], 1);
    EXPECT_EQ(Match()->StartArgs.GameType, GameType::RemoteAI);
    // The match's band shows both players' pictures.
    auto pictureOf = [](const std::string& url) {
        for (auto* block : Engine::FindObjectsOfType<Zolt::UI::Components::PlayerInfoComponent>())
            if (block->_avatar && block->Model() && block->_avatar->Url() == url) return block->_avatar.Get();
        return static_cast<Quarnix::Net::PictureLoader::RemotePictureComponent*>(nullptr);
    };
    for (const std::string& url : {AppModel::Instance()->Player->AvatarUrl, game->Opponent->AvatarUrl}) {
        SCOPED_TRACE(url);
        // (the band comes with the kick-off)
        ASSERT_TRUE(PictureStepUntil([&] { return pictureOf(url) != nullptr; }, 900));
        EXPECT_TRUE(PictureStepUntil([&] { return ShowsAPicture(pictureOf(url)->Image()); }, 300));
    }
    Step(2);
    SaveScreenshot("search-fallback-match");
}

TEST_F(SearchScreenTest, AnOpponentFoundIsShownWithNameAndPictureAndTheMatchIsPlayedOnline) {
    SignInToConfiguration("Ada Lovelace");
    Rival& bob = StartRival("Bob B", "tovo_club_Barcelona");
    Click(View().Start.Get(), 1);
    ASSERT_TRUE(NetStepUntil([&] { return Panel()->_title->GetText() == "Bob B"; }, 900))
        << Panel()->_title->GetText();
    // The reel stood on the opponent's picture.
    auto* reel = Panel()->_slots.Get();
    ASSERT_NE(reel->StopImage(), nullptr);
    bool onBob = false;
    for (int i = 0; i < Configuration::Components::SlotsLineComponent::ItemCount; ++i)
        onBob = onBob || (reel->Items[static_cast<size_t>(i)].Get() == reel->StopImage() &&
                          reel->ItemUrl(i) == bob.AvatarUrl);
    EXPECT_TRUE(onBob);
    ASSERT_TRUE(PictureStepUntil([&] { return ShowsAPicture(reel->StopImage()); }, 300));
    SaveScreenshot("search-found");
    ASSERT_TRUE(NetStepUntil([&] { return Match() != nullptr; }, 60));
    const auto& args = Match()->StartArgs;
    EXPECT_EQ(args.GameType, GameType::Remote);
    EXPECT_EQ(args.OpponentTeam.Team.Name, "tovo_club_Barcelona");
    EXPECT_EQ(args.OpponentTeam.Formation.Name, "1-3-1");
    auto game = AppModel::Instance()->Game;
    ASSERT_TRUE(game && game->Opponent);
    EXPECT_EQ(game->Opponent->Id, bob.Player->PlayerId);
    EXPECT_EQ(game->OwnerId, bob.Player->PlayerId);
    EXPECT_EQ(game->Opponent->AvatarUrl, bob.AvatarUrl);
    ASSERT_TRUE(NetStepUntil([&] { return bob.Outcome.has_value(); }, 300));
    EXPECT_TRUE(*bob.Outcome);
}

TEST_F(SearchScreenTest, ARelayThatCannotBeReachedEndsInConnectionFailedAfterFifteenSecondsAndTheMenu) {
    UseSettings(server->IdentityPort(), server->BackendPort(), DeadPort());
    SignInToConfiguration("Ada Lovelace");
    Click(View().Start.Get(), 1);
    ASSERT_TRUE(NetStepUntil([&] { return Search() && Search()->IsConnecting(); }, 300));
    const float started = Engine::Time::GetTime();
    auto failed = [&] { return Find<PopUps::NotificationPopupController>() != nullptr; };
    // Quarter-second frames: the limit is the game's clock, not the wall's.
    for (int i = 0; i < 100 && !failed(); ++i)
        Step(1, 0.25f);
    ASSERT_TRUE(failed());
    EXPECT_GE(Engine::Time::GetTime() - started, ConfigurationSearchOponnentState::ConnectLimit);
    EXPECT_LE(Engine::Time::GetTime() - started, ConfigurationSearchOponnentState::ConnectLimit + 0.5f);
    Step(2);
    auto* notification = Find<PopUps::NotificationPopupController>();
    EXPECT_EQ(notification->_notificationText->GetText(), "Connection Failed");
    EXPECT_EQ(Net()->Client().State(), Online::ClientState::Disconnected);
    Click(notification->_confirmBtn.Get(), 4);
    ASSERT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 20));
    EXPECT_EQ(loads["Menu"], 1);
    EXPECT_EQ(loads["Game"], 0);
}

TEST_F(SearchScreenTest, BackInEveryPhaseLeavesTheRoomForTheMenuAndALateSuccessChangesNothing) {
    struct Case {
        const char* Phase;
        bool Key;       // the back key, or the Back button
        bool DeadRelay; // the relay never answers: the search stays in its connecting phase
        bool WithRival; // a rival's room is there to join
    };
    const Case cases[] = {
        {"loading the pictures", true, false, false},
        {"connecting", false, true, false},
        {"waiting in its own room", true, false, false},
        {"joining the rival's room", false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Phase);
        Restart();
        rival.reset();
        // A new player each time: the last one's stored sign-in goes.
        std::filesystem::remove(folder.Path() / "model.json");
        if (c.DeadRelay) UseSettings(server->IdentityPort(), server->BackendPort(), DeadPort());
        SignInToConfiguration("Player" + std::to_string(++n));
        Rival* r = c.WithRival ? &StartRival("Rival" + std::to_string(n), "tovo_club_Barcelona") : nullptr;
        int rivalSaw = 0;
        if (r) r->Net->PlayerEntered.Add([&](const Online::Player&) { ++rivalSaw; });
        ClickAt(View().Start.Get());
        ASSERT_TRUE(StepUntil([&] { return Search() && Search()->IsRunning(); }, 5));
        std::string phase;
        if (std::string(c.Phase) == "loading the pictures") {
            // A loaded machine may answer the pictures within the starting frames: then this phase
            // was not met, and the case is passed over.
            if (Panel()->IsTicking()) continue;
        } else if (std::string(c.Phase) == "connecting") {
            ASSERT_TRUE(NetStepUntil([&] { return Search()->IsConnecting(); }, 300));
            NetStepUntil([] { return false; }, 30);
            ASSERT_TRUE(Search()->IsConnecting());
        } else if (std::string(c.Phase) == "waiting in its own room") {
            ASSERT_TRUE(NetStepUntil([&] { return Net()->Client().InRoom(); }, 300));
        } else {
            // The join is on its way: the matchmaking has started and asked for a room (which may
            // or may not be reported by the time back is pressed).
            ASSERT_TRUE(NetStepUntil([&] { return Net()->IsOnline; }, 300));
            Net()->FrameWaitMs = 0;
            for (int i = 0; i < 300 && !Search()->IsSearching(); ++i)
                Step();
            Step();
            auto* join = dynamic_cast<Net::States::JoinOrCreateGameState*>(Net()->StateMachine.State());
            ASSERT_TRUE(join && join->IsRunning());
        }
        if (c.Key)
            Engine::InputDriver::Key(SDLK_ESCAPE);
        else
            ClickAt(View().Back.Get());
        ASSERT_TRUE(NetStepUntil([&] { return Menu() && MenuIdle(); }, 60));
        // Nothing of the search follows: no room (a room entered late is left at once), no match.
        NetStepUntil([] { return false; }, 120);
        EXPECT_EQ(loads["Menu"], 1);
        EXPECT_EQ(loads["Game"], 0);
        EXPECT_FALSE(Net()->Client().CurrentRoom());
        EXPECT_NE(dynamic_cast<Net::States::OnlineState*>(Net()->StateMachine.State()), nullptr);
        EXPECT_FALSE(AppModel::Instance()->Game && AppModel::Instance()->Game->Opponent);
        if (r) {
            // The rival saw the player come and go, and waits alone again.
            EXPECT_EQ(rivalSaw, 1);
            EXPECT_FALSE(r->Net->IsOpponentOnline);
            ASSERT_TRUE(r->Net->Client().CurrentRoom());
            EXPECT_EQ(r->Net->Client().CurrentRoom()->PlayerCount(), 1);
        }
    }
}

} // namespace

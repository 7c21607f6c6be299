/*
 * Runs the menu's online sign-in against a live test server: the pop-up, a stored token, the fault
 * texts, logging out, and the leaderboards that need a signed-in player. A typical test launches
 * to the menu, presses a button and steps frames until the expected state is reached or a frame
 * budget runs out. Results are read from the scene's widgets and from the shared AppModel,
 * OnlineServices and BackendSession. Where the server's own view matters, a separate client asks
 * it directly, so the game's memory is not the only witness.
 */
#include "OnlineFixture.h"

#include "app/AppModel.h"
#include "backend/BackendSession.h"
#include "look/LoadingPopupController.h"
#include "look/NotificationPopupController.h"
#include "net/SynchronizeFacebookDataCommand.h"
#include "net/client/BackendClient.h"
#include "net/client/IdentityClient.h"
#include "screens/ConfigurationInitState.h"
#include "screens/LeaderboardSceneController.h"
#include "screens/MenuFaultNetState.h"
#include "screens/MenuLoadNetState.h"
#include "screens/SignInPopupController.h"
#include "support/OnlinePlayer.h"

#include <SDL2/SDL_keycode.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace Zolt;
using namespace Zolt::UI;
using Enums::GameType;

namespace {

// The helpers look the pop-up and the menu's view up again on each call instead of keeping
// pointers, because both come and go while frames are stepped. A failed ASSERT in a void helper
// returns from that helper only; the test that called it runs on.
class SignInTest : public ZoltTest::OnlineScreensTest {
protected:
    Menu::MenuView& View() { return *Menu()->View; }
    PopUps::SignInPopupController* SignInPopUp() { return Find<PopUps::SignInPopupController>(); }
    // True once the configuration scene is in its initial state with the remote game type. While
    // that state is not there it answers false, so it can be polled straight after a click. The
    // type check matters because a configuration opened for another kind of match must not count
    // as a successful sign-in.
    bool InRemoteConfiguration() {
        auto* state = StateOf<Configuration::States::ConfigurationInitState>(Config());
        return state && state->GameType() == GameType::Remote;
    }
    /// PLAY ONLINE, then the pop-up filled in and one of its buttons pressed.
    void SignInThroughPopUp(const std::string& name, const std::string& password, bool create) {
        Click(View().BtnNetPlay.Get(), 2);
        ASSERT_TRUE(NetStepUntil([&] { return SignInPopUp() != nullptr; }, 300)) << "no sign-in pop-up";
        Step(2);
        SignInPopUp()->_nameField->SetText(name);
        SignInPopUp()->_passwordField->SetText(password);
        Click(create ? SignInPopUp()->_createBtn.Get() : SignInPopUp()->_signInBtn.Get(), 1);
    }
    /// The fault pop-up is up with `text`; closing it leaves the idle menu with every button live.
    /// With `waitOnNetwork` false, frames of `dt` follow each other without waiting for answers.
    void ExpectFaultThenIdleMenu(const std::string& text, bool waitOnNetwork = true, float dt = 0.05f) {
        // Looks the state up afresh on each call, so the same test serves the network wait, the
        // plain frame loop and the final check.
        auto fault = [&] { return StateOf<Menu::States::MenuFaultNetState>(Menu()) != nullptr; };
        if (waitOnNetwork)
            ASSERT_TRUE(NetStepUntil(fault, 600, dt));
        else
            for (int i = 0; i < 400 && !fault(); ++i)
                Step(1, dt);
        // The frame loop above also ends when its 400 frames are used up, so this check is what
        // turns a fault that never came into a failure. At 0.5 s a frame those 400 frames cover
        // 200 s of game time, at 0.05 s they cover 20 s.
        ASSERT_TRUE(fault()) << "no fault";
        Step(2);
        auto* notification = Find<PopUps::NotificationPopupController>();
        ASSERT_NE(notification, nullptr);
        EXPECT_EQ(notification->_notificationText->GetText(), text);
        // The message must stand alone: a loading or sign-in pop-up left behind would still lie
        // over the menu after the notification is confirmed.
        EXPECT_EQ(Find<PopUps::LoadingPopupController>(), nullptr);
        EXPECT_EQ(SignInPopUp(), nullptr);
        Click(notification->_confirmBtn.Get(), 4);
        ASSERT_TRUE(MenuIdle());
        Menu::MenuView& v = View();
        // Exactly one listener per button is the rule of the idle menu. None would leave a dead
        // button, and two would mean the menu subscribed again without letting go first, so that
        // one press acts twice.
        for (Engine::Button* b :
             {v.BtnSinglePlayer.Get(), v.BtnTwoPlayer.Get(), v.BtnTournament.Get(), v.BtnNetPlay.Get(),
              v.BtnPenaltyKicks.Get(), v.BtnLeaderboard.Get(), v.BtnSetting.Get()})
            EXPECT_EQ(b->OnClick.ListenerCount(), 1u) << b->GetGameObject().Name();
    }
    // Gives the raw bytes of the stored model, unparsed. A missing file yields an empty string,
    // not an error, so a caller looking for something that must be absent has to check first that
    // the result is not empty.
    std::string ModelFileBytes() {
        std::ifstream in(folder.Path() / "model.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SignInTest, AFirstSignInCreatesTheAccountAndTheSyncGivesTheShortNameAndPicture) {
    LaunchToMenu();
    auto model = AppModel::Instance();
    const auto before = model->Player;
    SignInThroughPopUp("Ada Lovelace", "analytical", true);
    // The new account's player, as first made from the backend's id alone.
    std::shared_ptr<Domain::PlayerInfo> made;
    std::string firstName;
    // The generated name has to be caught while polling, because the sync later changes Name on
    // this same object. The first frame whose player differs from the one before the sign-in fixes
    // both the pointer and a copy of the name.
    ASSERT_TRUE(NetStepUntil(
        [&] {
            if (!made && model->Player && model->Player != before) {
                made = model->Player;
                firstName = made->Name;
            }
            return InRemoteConfiguration();
        },
        600))
        << "no online configuration";
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsNew);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix has 7 characters, and the size check demands at least one more, since all_of is
    // also true for an empty range: "Player 7" passes and "Player " does not.
    EXPECT_EQ(firstName.rfind("Player ", 0), 0u) << firstName;
    EXPECT_GT(firstName.size(), 7u) << firstName;
    EXPECT_TRUE(std::all_of(firstName.begin() + 7, firstName.end(), [](char ch) {
        return ch >= '0' && ch <= '9';
    })) << firstName;
    // The pointer is still the one caught above, so the rename awaited below is seen on the player
    // first made.
    ASSERT_EQ(model->Player, made);
    const std::string playerId = model->Player->Id;
    EXPECT_FALSE(playerId.empty());
    EXPECT_FALSE(model->FacebookAccessToken.empty());
    EXPECT_FALSE(model->IsUserLogOut());
    EXPECT_EQ(model->TotalGoalsDifference(), 0);
    // The sync replaces the new player's generated name with the shortened provider name.
    ASSERT_TRUE(NetStepUntil([&] { return model->Player->Name == "Ada L"; }, 300)) << model->Player->Name;
    EXPECT_NE(model->Player->AvatarUrl.find("/picture?type=square&height=128&width=128"), std::string::npos)
        << model->Player->AvatarUrl;
    // The backend holds the same.
    ZoltTest::OnlinePlayer other(server->Settings());
    // A second account reads the profile back, so the name and picture compared here come from the
    // server and not from the game's own copy.
    other.SignUp("observer");
    Online::Result<Online::AccountInfo> info;
    ZoltTest::Pump pump({}, {&other.Backend});
    other.Backend.GetAccountInfo(playerId, [&](const Online::Result<Online::AccountInfo>& r) { info = r; });
    // Ends on an error as well as on success, so a refusal shows up at once in the comparisons
    // below instead of using up the whole wait.
    ASSERT_TRUE(pump.Until([&] { return info.Ok || !info.Error.Message.empty(); }));
    EXPECT_EQ(info.Value.DisplayName, "Ada L");
    EXPECT_EQ(info.Value.AvatarUrl, model->Player->AvatarUrl);
    // The token is kept only inside the encrypted model.
    std::string bytes = ModelFileBytes();
    // Must come before the search: in an empty file the token would not be found either, and the
    // next check would pass without proving anything.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(model->FacebookAccessToken), std::string::npos);
}

TEST_F(SignInTest, NamesAreShortenedToTheFirstWordAndTheSecondInitial) {
    // The third word is dropped ("Ana María López" becomes "Ana M"). Two blanks in a row leave no
    // initial after the first blank, so that name stays whole, as do a single word and the empty
    // name. The initial is a whole letter, not a byte: "Ö" takes two bytes in UTF-8, and half of
    // it would be broken text.
    struct Case {
        const char* full;
        const char* shortened;
    } cases[] = {{"Ada Lovelace", "Ada L"},    {"Cher", "Cher"},
                 {"Ana María López", "Ana M"}, {"Ana  Double", "Ana  Double"},
                 {"Émile Ölander", "Émile Ö"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Net::Commands::SynchronizeFacebookDataCommand::ShortName(c.full), c.shortened) << c.full;
}

TEST_F(SignInTest, AStoredValidTokenSkipsThePopUpAndAStaleOneAsksAgain) {
    ZoltTest::OnlinePlayer existing(server->Settings());
    // Signed up once, before the loop, so that both passes meet the same server-side account and
    // differ only in the token the model holds.
    existing.SignUp("Grace Hopper");
    for (bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "valid token" : "stale token");
        Restart();
        LaunchToMenu();
        auto model = AppModel::Instance();
        // Put in after the launch and before the click, so PLAY ONLINE finds it as if it had been
        // stored by an earlier run.
        model->FacebookAccessToken = valid ? existing.AccessToken : "not-a-token-any-more";
        bool popUpSeen = false;
        Click(View().BtnNetPlay.Get(), 2);
        // The pop-up ends the wait too: nobody fills it in here, so with the stale token the
        // configuration would never be reached.
        bool reached = NetStepUntil(
            [&] {
                popUpSeen = popUpSeen || SignInPopUp() != nullptr;
                return InRemoteConfiguration() || popUpSeen;
            },
            600);
        ASSERT_TRUE(reached);
        EXPECT_EQ(popUpSeen, !valid);
        if (valid) {
            // An existing account: the player comes from the backend's profile.
            EXPECT_EQ(model->Player->Id, existing.PlayerId);
            EXPECT_EQ(model->FacebookAccessToken, existing.AccessToken);
        } else {
            // The refused token must be gone by the time the pop-up is up, or the next press would
            // try it again.
            EXPECT_TRUE(model->FacebookAccessToken.empty());
        }
    }
}

/// `n` Hebrew letters (two bytes each in UTF-8).
std::string HebrewName(int n) {
    // Eleven letters used in turn, so 33 letters run through the list three times and
    // HebrewName(32) is the same name without its last letter.
    const char* letters[] = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "כ"};
    std::string name;
    for (int i = 0; i < n; ++i)
        name += letters[i % 11];
    return name;
}

TEST_F(SignInTest, NamesCountLettersAndTheGameAndTheServerRefuseALongOneInTheSameWords) {
    // The server alone, as any client meets it.
    httplib::Client http("127.0.0.1", server->IdentityPort());
    auto create = [&](const std::string& name) {
        return http.Post("/accounts", nlohmann::json{{"name", name}, {"password", "shalom-123"}}.dump(),
                         "application/json");
    };
    // 33 letters are 66 bytes, one letter over the limit. The limit counts letters: counted in
    // bytes, it would already refuse 17 of these (34 bytes), and the 32-letter name further down
    // could not pass.
    auto tooLong = create(HebrewName(33));
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 400);
    const std::string serverWords = nlohmann::json::parse(tooLong->body)["error"].value("message", "");
    EXPECT_EQ(serverWords, "The name must have 3 to 32 characters and no blank at either end");

    LaunchToMenu();
    SignInThroughPopUp(HebrewName(33), "shalom-123", true);
    ASSERT_TRUE(NetStepUntil([&] { return SignInPopUp() && !SignInPopUp()->IsBusy(); }, 300));
    // A field that silently stopped at 32 letters would turn the refused name into a valid one,
    // and an account would be created under a name the player did not type.
    EXPECT_EQ(SignInPopUp()->_nameField->GetText(), HebrewName(33)) << "the field cut the name short";
    EXPECT_EQ(SignInPopUp()->_errorText->GetText(), serverWords);
    // 32 letters (64 bytes) are a name.
    SignInPopUp()->_nameField->SetText(HebrewName(32));
    EXPECT_EQ(SignInPopUp()->_nameField->GetText(), HebrewName(32));
    Click(SignInPopUp()->_createBtn.Get(), 1);
    ASSERT_TRUE(NetStepUntil([&] { return InRemoteConfiguration(); }, 600))
        << (SignInPopUp() ? SignInPopUp()->_errorText->GetText() : std::string());
}

TEST_F(SignInTest, AWrongPasswordIsShownInThePopUpAndEscapeLeavesQuietlyForTheIdleMenu) {
    ZoltTest::OnlinePlayer existing(server->Settings());
    existing.SignUp("Linus");
    LaunchToMenu();
    SignInThroughPopUp("Linus", "not-the-password", false);
    ASSERT_TRUE(NetStepUntil([&] { return SignInPopUp() && !SignInPopUp()->IsBusy(); }, 300));
    EXPECT_EQ(SignInPopUp()->_errorText->GetText(), "Wrong password");
    // A refusal inside the pop-up keeps the menu in its loading state, so the player can correct
    // the entry and try again without passing through the fault message.
    EXPECT_NE(StateOf<Menu::States::MenuLoadNetState>(Menu()), nullptr);
    // A name that is taken cannot be created again.
    SignInPopUp()->_passwordField->SetText("whatever-else");
    Click(SignInPopUp()->_createBtn.Get(), 1);
    ASSERT_TRUE(NetStepUntil([&] { return SignInPopUp() && !SignInPopUp()->IsBusy(); }, 300));
    EXPECT_EQ(SignInPopUp()->_errorText->GetText(), "That name is already taken");
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Step(4);
    // Backing out is no error: no message, nothing left open, every button of the menu live.
    EXPECT_EQ(StateOf<Menu::States::MenuFaultNetState>(Menu()), nullptr);
    EXPECT_EQ(Find<PopUps::NotificationPopupController>(), nullptr);
    EXPECT_EQ(Find<PopUps::LoadingPopupController>(), nullptr);
    EXPECT_EQ(SignInPopUp(), nullptr);
    ASSERT_TRUE(MenuIdle());
    EXPECT_EQ(View().BtnNetPlay->OnClick.ListenerCount(), 1u);
    EXPECT_TRUE(AppModel::Instance()->FacebookAccessToken.empty());
    // PLAY ONLINE asks again.
    Click(View().BtnNetPlay.Get(), 2);
    EXPECT_TRUE(NetStepUntil([&] { return SignInPopUp() != nullptr; }, 300));
}

TEST_F(SignInTest, ARefusedSignInWithoutThePopUpShowsItsOwnWords) {
    LaunchToMenu();
    // AccountSignIn is static and would carry over into later tests. Resetting it in a destructor
    // covers the early return of a failed ASSERT as well.
    struct Restore {
        ~Restore() { Menu::States::MenuLoadNetState::AccountSignIn = nullptr; }
    } restore;
    // Answers at once, inside the call, with no pop-up and no request. The raw Error is longer
    // than the text expected below, so the check fails if that raw string reaches the player.
    Menu::States::MenuLoadNetState::AccountSignIn = [](Menu::States::MenuLoadNetState::SignInDone done) {
        Net::SignInAnswer refused;
        refused.Error = "wrong password for this account";
        refused.ErrorCode = "wrong_password";
        done(refused);
    };
    Click(View().BtnNetPlay.Get(), 2);
    ExpectFaultThenIdleMenu("Wrong password");
}

TEST_F(SignInTest, EnterInTheNameFieldGoesOnToThePasswordAndEnterThereSignsIn) {
    ZoltTest::OnlinePlayer existing(server->Settings());
    existing.SignUp("Hedy");
    LaunchToMenu();
    Click(View().BtnNetPlay.Get(), 2);
    ASSERT_TRUE(NetStepUntil([&] { return SignInPopUp() != nullptr; }, 300)) << "no sign-in pop-up";
    Step(2);
    // Kept as a plain pointer for the steps in which the pop-up stays open; it is not touched
    // again once the sign-in has gone through.
    auto* popUp = SignInPopUp();
    ASSERT_TRUE(popUp->_nameField->IsFocused());
    popUp->_nameField->SetText("Hedy");
    Engine::InputDriver::Key(SDLK_RETURN);
    Step(2);
    EXPECT_FALSE(popUp->_nameField->IsFocused());
    ASSERT_TRUE(popUp->_passwordField->IsFocused()) << "Enter left the player with no field to type in";
    EXPECT_FALSE(popUp->IsBusy()) << "the name alone was sent";
    popUp->_passwordField->SetText("secret-Hedy");
    Engine::InputDriver::Key(SDLK_RETURN);
    Step(1);
    ASSERT_TRUE(NetStepUntil([&] { return InRemoteConfiguration(); }, 600)) << "Enter did not sign in";
    ASSERT_TRUE(AppModel::Instance()->Player);
    EXPECT_EQ(AppModel::Instance()->Player->Id, existing.PlayerId);
}

TEST_F(SignInTest, ServicesThatDoNotAnswerEndInTheirFaultTexts) {
    // A port where nothing listens (the server is stopped; this test program has no zolt-server
    // beside it to start), and a port that takes connections and never answers.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port is left at zero, so the system picks a free one, which is read back after binding.
    // The test server is still running at this point, so its port cannot be the one picked.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing ever calls accept. The system completes the connections and holds them in the queue,
    // so a client gets through, sends its request and waits for a reply that does not come.
    ASSERT_EQ(::listen(silent, 8), 0);
    // Goes in as the size of the buffer and comes back as the size written, so it must be set
    // before the call.
    socklen_t length = sizeof addr;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &length);
    int silentPort = ntohs(addr.sin_port);
    int closedPort = server->IdentityPort();
    server->Stop();

    struct Case {
        int port;
        const char* text;
        bool silent;
    } cases[] = {{closedPort, "FB Initialized error", false}, {silentPort, "Internet Error", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Restart();
        UseSettings(c.port, c.port, c.port);
        LaunchToMenu();
        // The second attempt shows that the first left nothing behind: the same press leads to the
        // same text and again to an idle menu.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            Click(View().BtnNetPlay.Get(), 2);
            // The silent service never answers: 0.5 s frames reach the 30 s time-out after 60.
            ExpectFaultThenIdleMenu(c.text, !c.silent, c.silent ? 0.5f : 0.05f);
        }
        EXPECT_TRUE(loads.empty());
    }
    // The requests still waiting on the silent service end when it goes.
    ::close(silent);
}

TEST_F(SignInTest, AnEmptyMessageIsShownAsConnectionFailed) {
    LaunchToMenu();
    // Enters the fault state directly with an empty text, without a request, so only the choice of
    // the fallback wording is tested.
    Menu()->StateMachine.ApplyState<Menu::States::MenuFaultNetState>({std::string()});
    ExpectFaultThenIdleMenu("Connection Failed");
}

TEST_F(SignInTest, LogOutEndsTheProviderSessionAndTheBackendSession) {
    LaunchToMenu();
    SignInThroughPopUp("Margaret", "hamilton1", true);
    ASSERT_TRUE(NetStepUntil([&] { return InRemoteConfiguration(); }, 600));
    // Token and ticket are copied now because logging out clears them in the game, and both are
    // needed afterwards to show that the server refuses them.
    std::string token = AppModel::Instance()->FacebookAccessToken;
    ASSERT_FALSE(token.empty());
    const std::string ticket = Net::OnlineServices::Instance()->Backend().SessionTicket();
    ASSERT_FALSE(ticket.empty());
    Engine::SceneManager::LoadScene("Setting");
    ASSERT_TRUE(
        NetStepUntil([&] { return Settings() && Settings()->View && Settings()->View->BtnLogOut; }, 60));
    Step(3);
    Click(Settings()->View->BtnLogOut.Get(), 3);
    EXPECT_TRUE(AppModel::Instance()->FacebookAccessToken.empty());
    EXPECT_FALSE(Net::OnlineServices::Instance()->IsLoggedIn());
    // The provider no longer takes the token.
    Online::IdentityClient identity(server->Settings());
    ZoltTest::Pump pump({}, {}, {&identity});
    // The log-out's own request has to be finished first; otherwise the question below could
    // overtake it and find the token still valid.
    NetStepUntil([&] { return Net::OnlineServices::Instance()->Identity().Pending() == 0; }, 100);
    Online::Result<Online::IdentityProfile> me;
    // A flag of its own is needed because the expected answer is a failure: waiting for Ok would
    // never end.
    bool answered = false;
    identity.GetName("me", token, [&](const Online::Result<Online::IdentityProfile>& r) {
        me = r;
        answered = true;
    });
    ASSERT_TRUE(pump.Until([&] { return answered; }));
    EXPECT_FALSE(me.Ok);
    EXPECT_EQ(me.Error.Status, 401);
    // Nor does the backend take the session ticket.
    NetStepUntil([&] { return Net::OnlineServices::Instance()->Backend().Pending() == 0; }, 100);
    httplib::Client http("127.0.0.1", server->BackendPort());
    auto res =
        http.Post("/Client/GetUserData", {{"Authorization", "Bearer " + ticket}}, "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401) << res->body;
}

TEST_F(SignInTest, TheSignInServesTheLeaderboardsAndTheTotalsUntilLogOut) {
    using Quarnix::Social::BackendSession;
    LaunchToMenu();
    // Run before the sign-in and again after LOG OUT, so both signed-out cases meet the same text
    // and the same way back to the idle menu.
    auto expectNotice = [&](const char* when) {
        Click(View().BtnLeaderboard.Get(), 6);
        auto* notice = Find<PopUps::NotificationPopupController>();
        ASSERT_NE(notice, nullptr) << when;
        EXPECT_EQ(notice->_notificationText->GetText(), "Sign in with PLAY ONLINE to see the leaderboards");
        EXPECT_EQ(Find<Leaderboard::LeaderboardSceneController>(), nullptr) << when;
        Click(notice->_confirmBtn.Get(), 30);
        EXPECT_TRUE(MenuIdle()) << when;
    };
    expectNotice("before the sign-in");
    EXPECT_FALSE(BackendSession::IsSignedIn());

    SignInThroughPopUp("Katherine", "johnson12", true);
    ASSERT_TRUE(NetStepUntil([&] { return InRemoteConfiguration(); }, 600));
    ASSERT_TRUE(BackendSession::IsSignedIn());
    const std::string id = AppModel::Instance()->Player->Id;
    EXPECT_EQ(BackendSession::Client()->PlayerId(), id);

    // The server recorded a match of this player's.
    server->SetStatistic("zolt.goals_difference", id, 3);
    // The two statistics get different values, 3 and 1, so boards shown in swapped order would
    // fail the checks on rows and totals below.
    server->SetStatistic("zolt.wins_difference", id, 1);
    auto* reader = Net::OnlineServices::Instance();
    // Stays empty when the player's row is missing from the answer, so that case fails the
    // comparison instead of passing for a zero.
    std::optional<long long> goals;
    bool answered = false;
    reader->Backend().GetLeaderboard("zolt.goals_difference", 0, 50,
                                     [&](const Online::Result<std::vector<Online::LeaderboardEntry>>& r) {
                                         answered = true;
                                         for (const auto& e : r.Value)
                                             if (e.PlayerId == id) goals = e.StatValue;
                                     });
    ASSERT_TRUE(NetStepUntil([&] { return answered; }, 300));
    EXPECT_EQ(goals, 3);

    // From the menu, LEADERBOARD now opens the screen with the player's own row lit.
    Engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(NetStepUntil([&] { return Menu() && MenuIdle(); }, 120));
    Click(View().BtnLeaderboard.Get(), 3);
    auto board = [&] { return Find<Leaderboard::LeaderboardSceneController>(); };
    ASSERT_TRUE(NetStepUntil(
        [&] { return board() && board()->BoardAt(0).Loaded && board()->BoardAt(1).Loaded; }, 600));
    const auto& top = board()->BoardAt(0).Top;
    auto mine = std::find_if(top.begin(), top.end(), [](const auto& row) { return row.IsUser; });
    ASSERT_NE(mine, top.end());
    EXPECT_EQ(mine->Value, 3);
    ASSERT_TRUE(board()->BoardAt(1).Own.has_value());
    EXPECT_EQ(board()->BoardAt(1).Own->Value, 1);

    // LOG OUT ends it: the leaderboards ask to sign in again and reports stay on the device.
    Engine::SceneManager::LoadScene("Setting");
    ASSERT_TRUE(
        NetStepUntil([&] { return Settings() && Settings()->View && Settings()->View->BtnLogOut; }, 60));
    Step(3);
    Click(Settings()->View->BtnLogOut.Get(), 3);
    EXPECT_FALSE(BackendSession::IsSignedIn());
    Engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(NetStepUntil([&] { return Menu() && MenuIdle(); }, 120));
    expectNotice("after LOG OUT");
}

TEST_F(SignInTest, AStoredSessionIsSignedInAgainByTheLeaderboardButton) {
    using Quarnix::Social::BackendSession;
    LaunchToMenu();
    SignInThroughPopUp("Dorothy", "vaughan12", true);
    ASSERT_TRUE(NetStepUntil([&] { return InRemoteConfiguration(); }, 600));
    // A later run: the stored token is there, nobody is signed in at the backend yet.
    BackendSession::Install(nullptr);
    Engine::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(NetStepUntil([&] { return Menu() && MenuIdle(); }, 120));
    Click(View().BtnLeaderboard.Get(), 3);
    ASSERT_TRUE(
        NetStepUntil([&] { return Find<Leaderboard::LeaderboardSceneController>() != nullptr; }, 600));
    // The button signed in with the stored token alone: no pop-up was needed, and a backend
    // session is there again after it was removed above.
    EXPECT_EQ(SignInPopUp(), nullptr);
    EXPECT_TRUE(BackendSession::IsSignedIn());
}

} // namespace

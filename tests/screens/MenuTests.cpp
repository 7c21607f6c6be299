/*
 * Drives the menu with pointer clicks, direct taps and the escape key, then checks which scenes
 * were loaded, which pop-ups are open and whether the game was asked to quit. Tests start with
 * LaunchToMenu, and the scenes loaded on the way there do not appear in loads. Opened pop-ups are
 * counted through an event of UIManager that is not tied to one fixture object, so the handler has
 * to be taken off again in TearDown. Tests that go through several cases rebuild the whole fixture
 * for each case.
 */
#include "ScreensFixture.h"

#include "backend/SocialManager.h"
#include "look/LoadingPopupController.h"
#include "look/NotificationPopupController.h"
#include "screens/MenuFaultNetState.h"

#include <SDL2/SDL_keycode.h>

#include <optional>

using namespace Zolt;
using namespace Zolt::UI;
using Enums::GameType;
using Quarnix::UI::UIManager;

namespace {

/// Where the bracket of a cup under way would be.
class TournamentSceneStub : public UIProjectController {
public:
    // Has to equal the name under which the test registers the scene with SceneManager.
    static constexpr const char* UISceneName = "Tournament";
};

class MenuTest : public ZoltTest::ScreensTest {
protected:
    // The handler captures this and must be gone before the fixture is. Setting the id back to 0
    // keeps a later TearDown, in tests that call it themselves, from removing the old id a second
    // time.
    void TearDown() override {
        UIManager::PopUpIsOpen().Remove(_openHandler);
        _openHandler = 0;
        ZoltTest::ScreensTest::TearDown();
    }
    Menu::MenuView& View() { return *Menu()->View; }
    int OpenedLoadingPopUps() const { return _openedLoading; }
    void CountLoadingPopUps() {
        _openedLoading = 0;
        _openHandler = UIManager::PopUpIsOpen().Add([this](Quarnix::UI::UIPopUpController& p) {
            // The event hands over the base type; the cast leaves pop-ups of other kinds, such as
            // notices, out of the count.
            if (dynamic_cast<PopUps::LoadingPopupController*>(&p)) ++_openedLoading;
        });
    }
    /// A tap that reaches the button itself, as the pointer hands it over.
    static void Tap(Engine::Button* button) {
        Engine::PointerEventData data;
        data.Button = Engine::PointerButton::Left;
        button->OnPointerClick(data);
    }
    // Empty when the configuration screen is not in its initial state, so a comparison with the
    // expected type fails instead of dereferencing null.
    std::optional<GameType> ConfigGameType() {
        auto* state = StateOf<Configuration::States::ConfigurationInitState>(Config());
        return state ? std::optional(state->GameType()) : std::nullopt;
    }
    /// Every one of the seven buttons has the idle menu's handler, and only that one.
    void ExpectEveryButtonLive() {
        Menu::MenuView& v = View();
        // A count of 0 would be a dead button and 2 one that acts twice per click. BtnQuit is not
        // in this list.
        for (Engine::Button* b :
             {v.BtnSinglePlayer.Get(), v.BtnTwoPlayer.Get(), v.BtnTournament.Get(), v.BtnNetPlay.Get(),
              v.BtnPenaltyKicks.Get(), v.BtnLeaderboard.Get(), v.BtnSetting.Get()})
            EXPECT_EQ(b->OnClick.ListenerCount(), 1u) << b->GetGameObject().Name();
    }

private:
    int _openedLoading = 0;
    int _openHandler = 0;
};

TEST_F(MenuTest, EachButtonOpensItsSceneOnceEvenWhenTappedRepeatedly) {
    struct Case {
        // A pointer to member, because the view it is applied to is created anew by LaunchToMenu
        // in each pass.
        Engine::Ref<Engine::Button> Menu::MenuView::*button;
        std::string scene;
        // Empty for the settings button, whose scene has no game type; the check then looks for
        // the settings controller.
        std::optional<GameType> type;
    };
    const Case cases[] = {
        {&Menu::MenuView::BtnSinglePlayer, "Config", GameType::Single},
        {&Menu::MenuView::BtnTwoPlayer, "Config", GameType::TwoPlayers},
        {&Menu::MenuView::BtnTournament, "Config", GameType::Tournament},
        {&Menu::MenuView::BtnPenaltyKicks, "Config", GameType::Penalty},
        {&Menu::MenuView::BtnSetting, "Setting", std::nullopt},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each pass first undoes what stands and
        // builds a new world. The framework's own TearDown ends the last pass.
        TearDown();
        SetUp();
        LaunchToMenu();
        // Counting starts once the menu is up, so pop-ups opened during the launch do not add to
        // the expected 1.
        CountLoadingPopUps();
        Engine::Ref<Engine::Button> button = View().*c.button;
        SCOPED_TRACE(button->GetGameObject().Name());
        // Two taps before the next frame. (Through the pointer the second one would meet the
        // loading pop-up's glass; handed to the button, both reach its handler.)
        Tap(button.Get());
        Tap(button.Get());
        Step(10);
        EXPECT_EQ(loads[c.scene], 1);
        // One name in loads means that no other scene was loaded along with the expected one.
        EXPECT_EQ(loads.size(), 1u);
        EXPECT_EQ(OpenedLoadingPopUps(), 1);
        if (c.type)
            EXPECT_EQ(ConfigGameType(), c.type);
        else
            EXPECT_NE(Settings(), nullptr);
    }
}

TEST_F(MenuTest, TournamentContinuesAStoredCupAndOtherwiseConfiguresANewOne) {
    for (bool cupUnderWay : {true, false}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(cupUnderWay ? "cup under way" : "no cup");
        // The scene is a single object carrying the stub, which is enough for Find to show that it
        // was opened.
        Engine::SceneManager::Register("Tournament", [](Engine::Scene&) {
            Engine::GameObject::Create("TournamentSceneController")->AddComponent<TournamentSceneStub>();
        });
        UIManager::RegisterSceneName<TournamentSceneStub>();
        LaunchToMenu();
        // This pointer is the one thing that differs between the passes before the click; an empty
        // Tournament is enough to lead to the other scene.
        if (cupUnderWay)
            AppModel::Instance()->UserTournament->Tournament = std::make_shared<Domain::Tournament>();
        Click(View().BtnTournament.Get(), 10);
        if (cupUnderWay) {
            EXPECT_EQ(loads["Tournament"], 1);
            EXPECT_NE(Find<TournamentSceneStub>(), nullptr);
        } else {
            EXPECT_EQ(loads["Config"], 1);
            EXPECT_EQ(ConfigGameType(), GameType::Tournament);
        }
    }
}

TEST_F(MenuTest, LeaderboardAsksASignedOutPlayerToSignInOnEveryTapAndStaysInTheMenu) {
    LaunchToMenu();
    // The counter is static and may already hold requests from earlier tests, so the check is on
    // the difference of 2.
    int before = Quarnix::Social::SocialManager::LeaderboardRequests();
    for (int tap = 0; tap < 2; ++tap) {
        Click(View().BtnLeaderboard.Get(), 6);
        auto* notice = Engine::FindObjectOfType<PopUps::NotificationPopupController>();
        ASSERT_NE(notice, nullptr) << "tap " << tap;
        EXPECT_NE(notice->_notificationText->GetText().find("Sign in"), std::string::npos);
        // Closing the notice before the next round keeps it from covering the button, and
        // FindObjectOfType from returning the old one.
        Click(notice->_confirmBtn.Get(), 30);
    }
    EXPECT_EQ(Quarnix::Social::SocialManager::LeaderboardRequests(), before + 2);
    EXPECT_TRUE(MenuIdle());
    EXPECT_TRUE(loads.empty());
    ExpectEveryButtonLive();
}

TEST_F(MenuTest, TheBackKeyQuits) {
    LaunchToMenu();
    // Checked before the key as well, so that a quit asked for during the launch cannot pass for
    // the key's doing.
    EXPECT_FALSE(world->QuitRequested());
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Step(2);
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(MenuTest, TheQuitButtonShowsAndQuitsWithAClick) {
    LaunchToMenu();
    ASSERT_TRUE(View().BtnQuit);
    EXPECT_TRUE(View().BtnQuit->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(View().TextQuit->GetText(), "QUIT");
    EXPECT_FALSE(world->QuitRequested());
    Click(View().BtnQuit.Get(), 2);
    EXPECT_TRUE(world->QuitRequested());
    EXPECT_EQ(View().BtnQuit->OnClick.ListenerCount(), 0u) << "a second click does nothing more";
}

TEST_F(MenuTest, ADoubleClickOnLeaderboardShowsOneSignInNotice) {
    LaunchToMenu();
    // Two clicks a frame apart, before the first notice is up.
    ClickAt(View().BtnLeaderboard.Get());
    Step();
    ClickAt(View().BtnLeaderboard.Get());
    Step(6);
    auto notices = Engine::FindObjectsOfType<PopUps::NotificationPopupController>();
    // Stops the test on an empty list, since front() is read next.
    ASSERT_EQ(notices.size(), 1u) << "the player has to answer the same notice twice";
    Click(notices.front()->_confirmBtn.Get(), 30);
    EXPECT_TRUE(Engine::FindObjectsOfType<PopUps::NotificationPopupController>().empty());
    EXPECT_TRUE(MenuIdle());
}

TEST_F(MenuTest, TheBackKeyWaitsWhileAPopUpIsOpenOverTheMenu) {
    LaunchToMenu();
    Click(View().BtnLeaderboard.Get(), 6);
    auto* notice = Engine::FindObjectOfType<PopUps::NotificationPopupController>();
    ASSERT_NE(notice, nullptr);
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Step(2);
    EXPECT_FALSE(world->QuitRequested()) << "the back key quit the game from under the notice";
    // The same object is still there: the key neither closed the notice nor put a new one in its
    // place.
    ASSERT_EQ(Engine::FindObjectOfType<PopUps::NotificationPopupController>(), notice);
    Click(notice->_confirmBtn.Get(), 30);
    ASSERT_EQ(Engine::FindObjectOfType<PopUps::NotificationPopupController>(), nullptr);
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Step(2);
    EXPECT_TRUE(world->QuitRequested()) << "with the notice closed the back key quits again";
}

TEST_F(MenuTest, ArgumentsGivenToTheMenuAreIgnored) {
    LaunchToMenu();
    // Loads the menu from within the menu, with a text and a number as arguments.
    UIManager::Load<Menu::MenuSceneController>({std::string("unexpected"), 42});
    ASSERT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 10));
    ExpectEveryButtonLive();
}

} // namespace

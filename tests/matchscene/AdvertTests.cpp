/*
 * Checks when the house advert appears after a match and how it is closed. The first test feeds
 * ids straight to the service; the others run on a fixture that writes the id to a settings file,
 * installs the service, plays a match and leaves it for the menu. They then look for the advert
 * view in the scene and step time past its three-second countdown. The settings path and the
 * service factory are set through static calls, so the fixture clears both after each test.
 */
#include "MatchSceneFixture.h"

#include "support/TempFolder.h"

#include "app/AdsManager.h"
#include "data/DeploymentSettings.h"
#include "engine/render/Button.h"
#include "engine/render/InputDriver.h"
#include "engine/render/Sdl.h"
#include "screens/HouseAdvertService.h"

#include <filesystem>

namespace {

using namespace ZoltTest;
using namespace Zolt::UI::Game;
using Zolt::Enums::GameType;
using Zolt::UI::Adverts::HouseAdvertService;
using Zolt::UI::Adverts::HouseAdvertView;

TEST(HouseAdvertServiceTest, StartsOnlyForSevenDecimalDigits) {
    // Length alone does not pass: " 417029" has seven characters but only six digits. Seven zeros
    // are accepted, since the digits are not read as a number that must be above zero.
    const std::pair<const char*, bool> ids[] = {{"4170293", true},  {"0000000", true},   {"", false},
                                                {"417029", false},  {"41702930", false}, {"41a0293", false},
                                                {" 417029", false}, {"4170293\n", false}};
    for (auto [id, ready] : ids) {
        // A new service for each id, so readiness from one row cannot carry into the next.
        HouseAdvertService service;
        EXPECT_TRUE(service.IsSupported());
        service.Initialize(id);
        EXPECT_EQ(service.IsReady(), ready) << '"' << id << '"';
    }
}

class AdvertTest : public DrawnMatchSceneTest {
protected:
    void SetUp() override {
        DrawnMatchSceneTest::SetUp();
        UseAppId("4170293");
        HouseAdvertService::Install();
    }
    // The base class takes the scene down first, while the factory and the settings path are still
    // in place. Both are then emptied, or later tests in the same process would start with this
    // advert setup.
    void TearDown() override {
        DrawnMatchSceneTest::TearDown();
        Zolt::Services::AdsManager::SetServiceFactory({});
        Quarnix::Data::DeploymentSettings::SetPath({});
    }
    void UseAppId(const std::string& id) {
        // The id is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
        folder.Write("settings.json", R"({"AdvertAppId": ")" + id + R"("})");
        Quarnix::Data::DeploymentSettings::SetPath(folder / "settings.json");
    }
    /// Plays a match of `type` and leaves it for the menu as its result pop-up does.
    void LeaveMatchForTheMenu(GameType type) {
        // A failed ASSERT returns from this helper only, not from the test that called it.
        Start(type);
        ASSERT_TRUE(StepUntilIn<State::GameTurnState>(2));
        Controller()->ShowMenuScene();
        ASSERT_TRUE(StepUntil(
            [] { return Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>() != nullptr; }, 3));
    }
    static HouseAdvertView* Advert() { return Engine::FindObjectOfType<HouseAdvertView>(); }
    void Save(const std::string& name) {
        std::string error;
        ASSERT_TRUE(display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / name, error))
            << error;
    }
    TempFolder folder;
};

TEST_F(AdvertTest, ShownOnTheWayBackToTheMenuExceptAfterTheShootOutMode) {
    const std::pair<GameType, bool> modes[] = {{GameType::Single, true}, {GameType::Penalty, false}};
    for (auto [type, shown] : modes) {
        SCOPED_TRACE(Quarnix::Core::EnumName(type));
        LeaveMatchForTheMenu(type);
        EXPECT_EQ(Advert() != nullptr, shown);
        // Removed at once, so that an advert found in the next pass can only come from that pass's
        // match.
        if (HouseAdvertView* advert = Advert()) Engine::DestroyImmediate(&advert->GetGameObject());
    }
}

TEST_F(AdvertTest, NoAdvertWithoutAnIdOrWithoutTheService) {
    UseAppId("");
    LeaveMatchForTheMenu(GameType::Single);
    EXPECT_EQ(Advert(), nullptr) << "empty id";
    // The manager that ran with the empty id goes before the second half sets a new id and
    // factory.
    Engine::DestroyImmediate(&Zolt::Services::AdsManager::Instance()->GetGameObject());
    // The id is valid again, so only the absent service can explain a missing advert below.
    UseAppId("4170293");
    Zolt::Services::AdsManager::SetServiceFactory({}); // what --no-adverts leaves
    LeaveMatchForTheMenu(GameType::Single);
    EXPECT_EQ(Advert(), nullptr) << "no service";
}

TEST_F(AdvertTest, TheCloseButtonComesAfterThreeSecondsAndTakesTheAdvertAway) {
    LeaveMatchForTheMenu(GameType::Single);
    HouseAdvertView* advert = Advert();
    ASSERT_NE(advert, nullptr);
    Steps(10);
    Save("advert-countdown.png");
    // Ten steps of 0.02 s and five of 0.5 s make 0.2 + 2.5 = 2.7 s, just short of the three
    // seconds.
    Step(5, 0.5f);
    EXPECT_FALSE(advert->CanClose()) << "2.7 s";
    // The reference turns false once the view is destroyed, so it can be tested where the raw
    // pointer could no longer be used.
    Engine::Ref<HouseAdvertView> ref(advert);
    EXPECT_FALSE(advert->CloseButton->ActiveSelf());
    advert->Close();
    Steps(1);
    EXPECT_TRUE(ref) << "it cannot be closed before its close button shows";
    Step(6, 0.45f); // real time runs on while nothing is drawn that needs fine steps
    ASSERT_TRUE(advert->CloseButton->ActiveSelf());
    EXPECT_TRUE(advert->CanClose());
    EXPECT_FALSE(advert->Countdown->ActiveSelf());
    Steps(5);
    Save("advert.png");
    advert->CloseButton->GetComponent<Engine::Button>()->OnClick.Invoke();
    Steps(2);
    EXPECT_FALSE(ref);
    EXPECT_NE(Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>(), nullptr);
}

TEST_F(AdvertTest, TheBackKeyBelongsToTheAdvertAndNeverReachesTheMenuUnderIt) {
    LeaveMatchForTheMenu(GameType::Single);
    HouseAdvertView* advert = Advert();
    ASSERT_NE(advert, nullptr);
    Engine::Ref<HouseAdvertView> ref(advert);
    Steps(5);
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Steps(2);
    EXPECT_FALSE(world->QuitRequested()) << "the menu under the advert took the back key and quit";
    EXPECT_TRUE(ref) << "before its close button shows the advert stays";
    // Eight steps of 0.45 s add 3.6 s, which takes the advert past its three seconds.
    Step(8, 0.45f);
    ASSERT_TRUE(advert->CanClose());
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Steps(2);
    EXPECT_FALSE(world->QuitRequested());
    EXPECT_FALSE(ref) << "once it can be closed the back key closes it";
    EXPECT_NE(Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>(), nullptr);
    // The same key a third time shows that the advert had been holding it back: now the menu gets
    // it and asks to quit.
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Steps(2);
    EXPECT_TRUE(world->QuitRequested()) << "without the advert the back key is the menu's again";
}

} // namespace

#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppStates.h"
#include "app/LocalisationController.h"
#include "core/MonoLog.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "game/GameScenes.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "engine/Application.h"
#include "engine/Scene.h"

#include <fstream>

using namespace Zolt;
using Quarnix::Data::StorageType;

namespace {

/// The whole game from its first scene, in a fresh data folder.
class StartupTest : public ZoltTest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Engine::Application::SetPersistentDataPath(folder.Path());
        Quarnix::UI::UIManager::Reset();
        RegisterGameScenes();
    }
    void TearDown() override {
        Quarnix::UI::UIManager::Reset();
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    void Launch(int frames = 10) {
        Engine::SceneManager::LoadScene("Splash");
        Step(frames);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
    UI::Menu::MenuSceneController* Menu() const {
        return Engine::FindObjectOfType<UI::Menu::MenuSceneController>();
    }

    ZoltTest::TempFolder folder;
};

TEST_F(StartupTest, FirstLaunchWritesTheModelAndTextsAndReachesTheMenu) {
    int ready = 0;
    Engine::SceneManager::LoadScene("Splash");
    Step(1); // the splash scene loads; its controller creates the application
    ASSERT_TRUE(AppController::Exists());
    AppController::Instance()->Ready.Add([&] { ++ready; });
    EXPECT_FALSE(AppController::Instance()->IsReady());
    Step(1); // the start-up state runs in one frame
    EXPECT_TRUE(AppController::Instance()->IsReady());
    Step(10);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(Exists("model.json"));
    EXPECT_TRUE(Exists("TextsConfig.json"));
    EXPECT_TRUE(AppModel::Instance()->IsUserLogOut());
    EXPECT_EQ(AppModel::Instance()->ClienDataVersion, 1);
    ASSERT_NE(Menu(), nullptr);
    // The language pop-up was offered once and the choice stored.
    EXPECT_FALSE(Quarnix::Localisation::LocalisationController::Instance()->GetLocalisationData().FirstShow);
    EXPECT_EQ(Quarnix::Core::MonoLog::Header, "Zolt ");
    EXPECT_TRUE(Quarnix::Core::MonoLog::IsUseTimeFormat);
}

TEST_F(StartupTest, AStoredModelOfAnotherVersionIsReplaced) {
    Engine::World& w = *world;
    (void)w;
    Launch();
    AppModel::Instance()->ClienDataVersion = 0;
    AppModel::Instance()->SetTotalScore(7, 7); // saves
    // A new run over the same folder.
    TearDown();
    SetUp();
    Launch();
    EXPECT_EQ(AppModel::Instance()->ClienDataVersion, 1);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 0);
}

TEST_F(StartupTest, ACorruptSettingsFileGivesMusicAndEffectsOn) {
    folder.Write("GameSettings.json", "{ not json");
    Launch();
    auto settings = AppModel::Instance()->Settings;
    EXPECT_TRUE(settings->MusicEnabled);
    EXPECT_TRUE(settings->SoundEffectsEnabled);
    EXPECT_TRUE(AppController::Instance()->IsReady());
}

TEST_F(StartupTest, StoredSettingsReplaceTheCopyInTheModel) {
    folder.Write("GameSettings.json",
                 R"({"MusicEnabled":false,"SoundEffectsEnabled":true,"IsChanged":false})");
    Launch();
    EXPECT_FALSE(AppModel::Instance()->Settings->MusicEnabled);
}

class CorruptModelTest : public StartupTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptModelTest, ACorruptModelDoesNotLoopAndIsKept) {
    const std::string& bad = GetParam();
    folder.Write("model.json", bad);
    Launch(20);
    ASSERT_TRUE(AppController::Instance()->IsReady());
    EXPECT_TRUE(Exists("model.json.bad"));
    EXPECT_EQ(folder.Read("model.json.bad"), bad);
    EXPECT_NE(Menu(), nullptr);
    // The new model is a good one.
    EXPECT_NO_THROW(AppModel::Load(StorageType::Documents, AppModel::FILE_NAME));
}

INSTANTIATE_TEST_SUITE_P(Models, CorruptModelTest,
                         ::testing::Values("", "AAAA", "not base64 at all", "QUJDREVGR0hJSktMTU5PUA=="));

TEST_F(StartupTest, AModelChangeWhileReadyRewritesTheFile) {
    Launch();
    std::string before = folder.Read("model.json");
    AppModel::Instance()->FacebookAccessToken = "changed";
    AppModel::Instance()->SetChanged();
    EXPECT_NE(folder.Read("model.json"), before);
    auto reloaded = AppModel::Load(StorageType::Documents, AppModel::FILE_NAME);
    EXPECT_EQ(reloaded->FacebookAccessToken, "changed");
}

TEST_F(StartupTest, WithTheLanguageChosenTheMenuFollowsAtOnce) {
    Launch();
    TearDown();
    SetUp();
    Engine::SceneManager::LoadScene("Splash");
    Step(3);
    EXPECT_NE(Menu(), nullptr);
}

TEST_F(StartupTest, TheMenuShowsTheSixModeButtons) {
    Launch();
    auto* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->View);
    const auto& texts = AppConfig::Texts()->MenuScene;
    EXPECT_EQ(menu->View->TextSinglePlayer->GetText(), texts.SinglePlayer);
    EXPECT_EQ(menu->View->TextLeaderboard->GetText(), "LEADERBOARD");
    EXPECT_EQ(menu->View->TextNetPlay->GetText(), "PLAY ONLINE");
}

} // namespace

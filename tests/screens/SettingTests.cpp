#include "ScreensFixture.h"

#include "app/AppConfig.h"
#include "app/GameSettings.h"
#include "app/SoundManager.h"
#include "app/TextsConfig.h"
#include "look/LocalicedPopupController.h"
#include "screens/SettingInitState.h"

#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_keycode.h>
#include <nlohmann/json.hpp>

using namespace Zolt;
using namespace Zolt::UI;
using Quarnix::UI::UIManager;
using Services::SoundChannel;
using Services::SoundManager;

namespace {

class SettingTest : public ZoltTest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The clicks are counted by the clips they load, which takes the (silent) sound device.
        ASSERT_TRUE(Engine::AudioSystem::Install(*world).IsOpen());
        // Each run starts from the default switches (the folder outlives a SetUp).
        folder.Write("GameSettings.json", R"({"MusicEnabled":true,"SoundEffectsEnabled":true})");
    }
    /// The settings scene straight from a running menu (not through its button, which clicks).
    void Open(int languageType = 0) {
        LaunchToMenu(languageType);
        ForgetClicks();
        UIManager::Load<Setting::SettingSceneController>();
        ASSERT_TRUE(StepUntil([&] { return Init() && Init()->IsRunning(); }, 20));
        Step(2);
        loads.clear();
    }
    Setting::States::SettingInitState* Init() {
        return StateOf<Setting::States::SettingInitState>(Settings());
    }
    Setting::SettingView& View() { return *Settings()->View; }
    /// Makes every effect source of the UI channel free and without a clip, so that the clicks
    /// that follow can be counted by the clips they load (however short the sound is).
    static void ForgetClicks() {
        for (const auto& source : SoundManager::Instance()->Pool(SoundChannel::UI)) {
            source->Stop();
            source->Clip = nullptr;
        }
    }
    static int Clicks() {
        int n = 0;
        for (const auto& source : SoundManager::Instance()->Pool(SoundChannel::UI))
            n += source->Clip && source->Clip->Name() == "ClickAnywhere";
        return n;
    }
    /// The switches as stored in the user's folder, or nothing when the file is not there.
    std::optional<std::pair<bool, bool>> Saved() {
        auto path = folder.Path() / (std::string(Domain::GameSettings::FILE_NAME) + ".json");
        if (!std::filesystem::exists(path)) return std::nullopt;
        auto json = nlohmann::json::parse(folder.Read(path.filename().string()));
        return std::pair{json.at("MusicEnabled").get<bool>(), json.at("SoundEffectsEnabled").get<bool>()};
    }
    static bool On(Engine::Toggle* toggle) { return toggle->IsOn(); }
};

TEST_F(SettingTest, OpenedWithMusicOffItShowsTheSwitchOffAndMakesNoSound) {
    folder.Write("GameSettings.json", R"({"MusicEnabled":false,"SoundEffectsEnabled":true})");
    Open();
    EXPECT_FALSE(On(View().TglMusics.Get()));
    EXPECT_TRUE(On(View().TglSoundEffects.Get()));
    EXPECT_FALSE(SoundManager::Instance()->IsBackgroundMusicEnabled());
    EXPECT_EQ(Clicks(), 0);
    // The "on" marker follows the switch.
    auto* musicOn = View().TglMusics->GetGameObject().FindChild("On");
    ASSERT_NE(musicOn, nullptr);
    EXPECT_FALSE(musicOn->ActiveSelf());
}

TEST_F(SettingTest, EffectsOffIsSilentAndEffectsOnAgainClicksOnce) {
    Open();
    ASSERT_TRUE(On(View().TglSoundEffects.Get()));
    Click(View().TglSoundEffects.Get());
    EXPECT_FALSE(On(View().TglSoundEffects.Get()));
    EXPECT_FALSE(SoundManager::Instance()->IsSoundEffectEnabled());
    EXPECT_EQ(Clicks(), 0);
    Click(View().TglSoundEffects.Get());
    EXPECT_TRUE(On(View().TglSoundEffects.Get()));
    EXPECT_TRUE(SoundManager::Instance()->IsSoundEffectEnabled());
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SettingTest, MusicSwitchesAtOnceAndBothWaysOfLeavingSaveTheSwitches) {
    struct Case {
        const char* name;
        bool byKey;
    };
    for (const Case c : {Case{"back key", true}, Case{"back button", false}}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(c.name);
        Open();
        Click(View().TglMusics.Get());
        Click(View().TglSoundEffects.Get());
        EXPECT_FALSE(SoundManager::Instance()->IsBackgroundMusicEnabled());
        EXPECT_FALSE(SoundManager::Instance()->IsSoundEffectEnabled());
        // Not saved while the scene is open.
        EXPECT_EQ(Saved(), std::pair(true, true));
        if (c.byKey)
            Engine::InputDriver::Key(SDLK_ESCAPE);
        else
            ClickAt(View().BtnBack.Get());
        ASSERT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 20));
        EXPECT_EQ(loads["Menu"], 1);
        EXPECT_EQ(Saved(), std::pair(false, false));
    }
}

TEST_F(SettingTest, ALanguageChosenInThePopUpRewritesTheTextsWhenItCloses) {
    Open();
    EXPECT_EQ(View().TextMusic->GetText(), "Music");
    Click(View().BtnChangeLenguage.Get());
    auto* popUp = Find<PopUps::LocalicedPopupController>();
    ASSERT_NE(popUp, nullptr);
    // English, Hebrew, then Spanish.
    auto* languages = popUp->_localicedComponent.Get();
    Click(languages->_right.Get());
    Click(languages->_right.Get());
    ASSERT_TRUE(StepUntil([&] { return popUp->_languageText->GetText() != "Choose Language"; }, 60));
    Click(languages->_confirm.Get());
    ASSERT_TRUE(StepUntil([&] { return Find<PopUps::LocalicedPopupController>() == nullptr; }, 10));
    Setting::SettingView& v = View();
    EXPECT_EQ(v.TextSettings->GetText(), "Ajustes");
    EXPECT_EQ(v.TextMusic->GetText(), "Música");
    EXPECT_NE(v.TextSoundEffects->GetText(), "Sound effects");
    EXPECT_NE(v.TextLanguage->GetText(), "Language");
    // Still the settings scene, and its switches still work.
    ASSERT_NE(Init(), nullptr);
    Click(v.TglMusics.Get());
    EXPECT_FALSE(SoundManager::Instance()->IsBackgroundMusicEnabled());
}

TEST_F(SettingTest, TheLanguagePopUpOpensAtTheLanguageInUseAndLeavesItLoaded) {
    using Quarnix::Localisation::LocalisationLanguageType;
    struct Case {
        LocalisationLanguageType language;
        const char* settings; // the settings scene's title in that language
        const char* name;     // the language's own name beside its flag
    };
    for (const Case& c : {Case{LocalisationLanguageType::German, "Einstellungen", "Deutsch"},
                          Case{LocalisationLanguageType::French, "Paramètres", "Français"}}) {
        TearDown();
        SetUp();
        SCOPED_TRACE(c.name);
        Open(static_cast<int>(c.language));
        ASSERT_EQ(View().TextSettings->GetText(), c.settings);
        Click(View().BtnChangeLenguage.Get());
        auto* popUp = Find<PopUps::LocalicedPopupController>();
        ASSERT_NE(popUp, nullptr);
        Step(30);
        auto* languages = popUp->_localicedComponent.Get();
        ASSERT_NE(languages->Model(), nullptr);
        EXPECT_EQ(languages->Model()->Type, c.language);
        EXPECT_EQ(languages->_name->GetText(), c.name);
        EXPECT_EQ(AppConfig::Texts()->SettingScene.SettingsText, c.settings)
            << "opening changed the language";
        std::string error;
        EXPECT_TRUE(display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) /
                                                ("setting-language-in-use-" + std::string(c.name) + ".png"),
                                            error))
            << error;
        // Confirming at once keeps the language in use.
        Click(languages->_confirm.Get());
        ASSERT_TRUE(StepUntil([&] { return Find<PopUps::LocalicedPopupController>() == nullptr; }, 10));
        Step(30);
        EXPECT_EQ(View().TextSettings->GetText(), c.settings);
        EXPECT_EQ(nlohmann::json::parse(folder.Read("Localisation.json")).at("LanguageType"),
                  Quarnix::Core::EnumName(c.language));
    }
}

TEST_F(SettingTest, TheBackKeyWaitsWhileTheLanguagePopUpIsOpen) {
    // The pop-up offers no way out but confirming a language: the
    // back key must not leave the settings under it with a language shown that was never chosen.
    Open();
    Click(View().BtnChangeLenguage.Get());
    ASSERT_NE(Find<PopUps::LocalicedPopupController>(), nullptr);
    Step(5);
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Step(20);
    EXPECT_EQ(loads["Menu"], 0);
    auto* popUp = Find<PopUps::LocalicedPopupController>();
    ASSERT_NE(popUp, nullptr) << "the pop-up went away without a choice";
    ASSERT_NE(Init(), nullptr);
    Click(popUp->_localicedComponent->_confirm.Get());
    ASSERT_TRUE(StepUntil([&] { return Find<PopUps::LocalicedPopupController>() == nullptr; }, 10));
    Engine::InputDriver::Key(SDLK_ESCAPE);
    ASSERT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 20)) << "the back key is the scene's again";
    EXPECT_EQ(loads["Menu"], 1);
}

} // namespace

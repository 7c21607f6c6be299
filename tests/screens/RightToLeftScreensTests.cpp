/*
 * Runs the game with Hebrew as its stored language and checks that the screens, pop-ups and
 * adverts show Hebrew in the order it is read. Each test writes the language file, launches from
 * the splash scene and steps frames until the screen it wants is up. All but the settings layout
 * test then hand the texts they expect to one shared check, which scans the text objects found in
 * the world. That check compares the drawn string with the source string kept by the right-to-left
 * text class, so expected texts are given as stored, not as drawn. Language file first, launch
 * second, is the order the tests rely on.
 */
#include "ScreensFixture.h"

#include "app/AppConfig.h"
#include "app/LocalisedTextWithRTLSupport.h"
#include "app/SplashSceneController.h"
#include "look/LoadingPopupController.h"
#include "look/LocalicedPopupController.h"
#include "look/NotificationPopupController.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/GameSceneController.h"
#include "modes/TournamentSceneController.h"
#include "screens/ConfigurationSearchOponnentState.h"
#include "screens/HouseAdvertService.h"
#include "screens/LeaderboardSceneController.h"
#include "screens/SignInPopupController.h"

#include "engine/World.h"

#include <set>
#include <string>
#include <vector>

using namespace Zolt;
using namespace Zolt::UI;
using Enums::GameType;
using Gorvane::Components::LocalisedTextWithRTLSupport;
using Quarnix::UI::UIManager;

namespace {

/// The Hebrew letters of a text (U+05D0..U+05EA, two bytes each in UTF-8), in the order they
/// are stored.
std::vector<std::string> HebrewLetters(const std::string& s) {
    std::vector<std::string> letters;
    // The bound `i + 1 < s.size()` keeps the two-byte read inside the string and also covers an
    // empty one, where `size() - 1` would wrap round. Digits, spaces, Latin letters and line
    // breaks are passed over.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        auto b = static_cast<unsigned char>(s[i]), n = static_cast<unsigned char>(s[i + 1]);
        // The `i++` inside `substr` steps over the letter's second byte, and the loop's own `++i`
        // moves on to the next character. For the bytes D7 90 31 the pair at 0 is taken, `i` ends
        // at 2, and the loop stops with one letter.
        if (b == 0xD7 && n >= 0x90 && n <= 0xAA) letters.push_back(s.substr(i++, 2));
    }
    return letters;
}

// Builds the path from the object up to its root, putting each parent in front, so a failure names
// the exact text object, root first.
std::string PathOf(const Engine::GameObject& o) {
    std::string path = o.Name();
    for (const Engine::GameObject* p = o.Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

/// The game in Hebrew from its first scene.
class RightToLeftScreensTest : public ZoltTest::ScreensTest {
protected:
    // Language type 1 is Hebrew. With `firstShow` true the splash opens the language choice and
    // waits there; with false the game goes on to the menu.
    void LaunchInHebrew(bool firstShow) {
        folder.Write("Localisation.json",
                     std::string(R"({"LanguageType":1,"FirstShow":)") + (firstShow ? "true" : "false") + "}");
        Launch();
    }
    // Unlike the fixture's `LaunchToMenu`, this leaves `loads` as it is, so scene counts include
    // the launch itself. Compare them with an earlier reading, not with fixed numbers.
    void LaunchToMenuInHebrew() {
        LaunchInHebrew(false);
        ASSERT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 60)) << "the menu did not come";
        // Stops here if another language was loaded; otherwise the tests would fail later with a
        // list of missing texts that hides the cause.
        ASSERT_FALSE(HebrewLetters(AppConfig::Texts()->SettingScene.SettingsText).empty())
            << "the Hebrew texts were not loaded";
    }

    /// Every text on screen that shows Hebrew letters is a right-to-left text showing its source
    /// in visual order: the first letter read (the source's first) is the rightmost of the first
    /// line, the last letter read is leftmost. Each of `expected` must be among the sources shown.
    void ExpectShapedHebrew(const std::vector<std::string>& expected) {
        std::set<std::string> sources;
        for (Engine::Text* text : Engine::FindObjectsOfType<Engine::Text>()) {
            const std::string& shown = text->GetText();
            // Texts without Hebrew letters are skipped, so a purely Latin or numeric string must
            // not be put in `expected`: it would never be found.
            if (HebrewLetters(shown).empty()) continue;
            SCOPED_TRACE(PathOf(text->GetGameObject()));
            auto* rtl = dynamic_cast<LocalisedTextWithRTLSupport*>(text);
            ASSERT_NE(rtl, nullptr) << "a plain text shows Hebrew as stored, reading backwards: " << shown;
            ASSERT_TRUE(rtl->IsConverted()) << shown;
            // The source is in reading order and the shown string in drawing order, left to right.
            // For the source "שלום" the shown string is stored as ם, ו, ל, ש: its last letter is
            // the source's first, and its first letter is the source's last.
            std::vector<std::string> source = HebrewLetters(rtl->SourceText());
            // With no line break `find` gives `npos`, and `substr` then takes the whole text as
            // the first line.
            std::vector<std::string> firstLine = HebrewLetters(shown.substr(0, shown.find('\n')));
            ASSERT_FALSE(firstLine.empty()) << shown;
            EXPECT_EQ(firstLine.back(), source.front())
                << "the first letter read is not at the right: " << shown;
            // In a wrapped text the last letter read is on a later line, so the left end of the
            // first line says nothing about the end of the source.
            if (shown.find('\n') == std::string::npos) {
                EXPECT_EQ(firstLine.front(), source.back())
                    << "the last letter read is not at the left: " << shown;
            }
            // The full source is kept, digits and spaces included, so an expected text has to
            // match it exactly, such as "3 " followed by the word for minutes.
            sources.insert(rtl->SourceText());
        }
        for (const std::string& text : expected)
            EXPECT_TRUE(sources.count(text)) << "not shown: " << text;
    }
};

TEST_F(RightToLeftScreensTest, MenuSettingsAndConfigurationShowEveryHebrewTextRightToLeft) {
    LaunchToMenuInHebrew();
    auto texts = AppConfig::Texts();
    {
        SCOPED_TRACE("menu");
        const auto& m = texts->MenuScene;
        ExpectShapedHebrew(
            {m.Tagline, m.SinglePlayer, m.TwoPlayer, m.Tournament, m.NetPlay, m.PenaltyKicks, m.Leaderboard});
    }
    {
        SCOPED_TRACE("settings");
        Click(Menu()->View->BtnSetting.Get());
        ASSERT_TRUE(StepUntil([&] { return Settings() != nullptr; }, 20));
        Step(3);
        const auto& s = texts->SettingScene;
        ExpectShapedHebrew({s.SettingsText, s.MusicsText, s.SoundEffectsText, s.LanguageText, s.OffText,
                            s.OnText, s.ChangeText});
    }
    const auto& c = texts->ConfigurationScene;
    // `shown` holds only what a game type adds to the texts common to all three cases.
    struct Case {
        GameType type;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {GameType::Single, {"קבוצת מחשב", "3 " + c.Minutes}},
        {GameType::TwoPlayers, {"קבוצת שחקן 2", "3 " + c.Minutes}},
        {GameType::Remote, {"5 " + c.Minutes}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(Quarnix::Core::EnumName(k.type));
        // The count is read before the load because the previous case's configuration scene may
        // still be found. If it stands at 1, the wait ends only once it reaches 2 and the new
        // scene's init state is running.
        int loaded = loads["Config"];
        UIManager::Load<Configuration::ConfigurationSceneController>(
            {Configuration::ConfigurationSceneController::InitArgs(k.type)});
        ASSERT_TRUE(StepUntil(
            [&] {
                auto* init = StateOf<Configuration::States::ConfigurationInitState>(Config());
                return loads["Config"] > loaded && init && init->IsRunning();
            },
            20));
        Step(2);
        std::vector<std::string> shown = {c.Configurations, c.Power, c.Time, c.Duration, "קבוצת שחקן 1"};
        shown.insert(shown.end(), k.shown.begin(), k.shown.end());
        ExpectShapedHebrew(shown);
    }
    // Start in an online match searches, under the search panel's title.
    Click(Config()->View->Start.Get(), 30);
    // The loop ends on the Remote case, so the Start just clicked belongs to an online match.
    // Moving that case away from the end would make this check fail. A null result means that the
    // scene is gone or its machine is in another state.
    ASSERT_NE(StateOf<Configuration::States::ConfigurationSearchOponnentState>(Config()), nullptr);
    ExpectShapedHebrew({c.SearchForOpponent});
}

TEST_F(RightToLeftScreensTest, TheSettingsReadFromTheRightLabelsRightControlsLeftBackAtTheTopRight) {
    LaunchToMenuInHebrew();
    Click(Menu()->View->BtnSetting.Get());
    ASSERT_TRUE(StepUntil([&] { return Settings() != nullptr; }, 20));
    Step(3);
    Setting::SettingView& view = *Settings()->View.Get();
    // Gives the horizontal centre of a widget in screen coordinates, so the comparisons hold
    // whatever the widths of the label and the control.
    auto middle = [](Engine::Component& c) {
        Engine::Rect r = c.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        return r.X + r.Width / 2;
    };
    // On a display 1280 wide this is 640: labels must be centred to the right of it and controls
    // to the left.
    const float half = display->Width() / 2.0f;
    struct Row {
        const char* name;
        Engine::Text* label;
        Engine::Component* control;
    } rows[] = {{"music", view.TextMusic.Get(), view.TglMusics.Get()},
                {"effects", view.TextSoundEffects.Get(), view.TglSoundEffects.Get()},
                {"language", view.TextLanguage.Get(), view.BtnChangeLenguage.Get()},
                {"computer", view.TextComputer.Get(), view.BtnComputerLevel.Get()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_GT(middle(*row.label), half);
        EXPECT_LT(middle(*row.control), half);
        EXPECT_EQ(row.label->Alignment, Engine::TextAnchor::MiddleRight);
    }
    // OFF on the right of its switch and ON on the left, as the switch reads.
    EXPECT_GT(middle(*view.TextOffMusic.Get()), middle(*view.TglMusics.Get()));
    EXPECT_LT(middle(*view.TextOnMusic.Get()), middle(*view.TglMusics.Get()));
    EXPECT_GT(middle(*view.BtnBack.Get()), half);
    // Back sits on the right here, so its arrow has to point right as well.
    EXPECT_EQ(view.BtnBack->GetGameObject().FindChild("Text")->GetComponent<Engine::Text>()->GetText(), "→");
    std::string error;
    ASSERT_TRUE(
        display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "setting-Hebrew.png", error))
        << error;
}

TEST_F(RightToLeftScreensTest, SharedPopUpsAndTheBracketShowHebrewRightToLeft) {
    LaunchToMenuInHebrew();
    auto texts = AppConfig::Texts();
    struct Case {
        const char* name;
        // Opening is wrapped in a function so that a pop-up appears only when its own case runs,
        // not while the table is built.
        std::function<Quarnix::UI::UIPopUpController*()> open;
        std::string text;
    };
    const Case cases[] = {
        {"loading", [] { return UIManager::OpenPopUp<PopUps::LoadingPopupController>(); },
         texts->GameMessage.Loading},
        {"notification",
         [&] {
             return UIManager::OpenPopUp<PopUps::NotificationPopupController>(
                 {PopUps::NotificationPopupController::OpenArgs(texts->LiveTournamentPopup.Notification)});
         },
         texts->LiveTournamentPopup.Notification},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quarnix::UI::UIPopUpController* popUp = c.open();
        ASSERT_NE(popUp, nullptr);
        Step(3);
        ExpectShapedHebrew({c.text});
        // Closed and stepped before the next case, so that the pop-ups are looked at one at a
        // time.
        UIManager::ClosePopUp(*popUp);
        Step(3);
    }

    // This trace lasts to the end of the test, so a failure in the language part below lists both
    // "bracket" and "language".
    SCOPED_TRACE("bracket");
    UIManager::Load<Tournament::TournamentSceneController>({Tournament::TournamentSceneController::InitArgs(
        Game::GameTeam{Domain::Team("tovo_flag_Brazil", 9, 6),
                       Configuration::Models::FormationModel("1-2-2")},
        Domain::Duration(3), GameType::Tournament)});
    ASSERT_TRUE(StepUntil([&] { return Find<Tournament::TournamentSceneController>() != nullptr; }, 20));
    Step(3);
    const auto& t = texts->TournamentScene;
    ExpectShapedHebrew({t.Tournament, t.QuarterFinals, t.SemiFinals, t.Final, t.Start, t.Back});

    // The language pop-up opens on the language in use, Hebrew, with its title in it.
    SCOPED_TRACE("language");
    auto* language = UIManager::OpenPopUp<PopUps::LocalicedPopupController>();
    ASSERT_NE(language, nullptr);
    Step(3);
    // The texts are asked for afresh here, not taken from `texts` above, so the wait and the check
    // below use whichever set is current once the pop-up is open.
    ASSERT_TRUE(StepUntil(
        [&] { return !HebrewLetters(AppConfig::Texts()->LanguagePopup.ChooseLanguage).empty(); }, 20));
    Step(2);
    ExpectShapedHebrew({AppConfig::Texts()->LanguagePopup.ChooseLanguage, "עברית"});
}

TEST_F(RightToLeftScreensTest, TheSignInPopUpAndItsErrorsAreInHebrewRightToLeft) {
    LaunchToMenuInHebrew();
    const auto& t = AppConfig::Texts()->SignInPopup;
    // The provider's refusals by name are shown in the language; anything else as it came.
    struct Case {
        const char* code;
        std::string message;
        std::string shown;
    };
    // The cases cover three rules: a known code wins over the message that came with it, an
    // unknown code falls back to that message unchanged, and an answer with neither gets the
    // general failure text.
    const Case cases[] = {
        {"wrong_password", "Wrong password", t.WrongPassword},
        {"name_taken", "That name is already taken", t.NameTaken},
        {"no_answer", "The sign-in service cannot be reached", t.NoAnswer},
        {"something_new", "Something new", "Something new"},
        {"", "", t.Failed},
    };
    for (const Case& c : cases) {
        Net::SignInAnswer answer;
        answer.ErrorCode = c.code;
        answer.Error = c.message;
        EXPECT_EQ(PopUps::SignInPopupController::ErrorText(answer), c.shown) << c.code;
    }
    auto* popUp = UIManager::OpenPopUp<PopUps::SignInPopupController>();
    ASSERT_NE(popUp, nullptr);
    Step(3);
    // Only the code is set, so the Hebrew put into the error text can come from nothing but the
    // code. No sign-in is attempted; the text is placed in the pop-up directly.
    Net::SignInAnswer wrong;
    wrong.ErrorCode = "wrong_password";
    popUp->_errorText->SetText(PopUps::SignInPopupController::ErrorText(wrong));
    Step(3);
    ExpectShapedHebrew({t.Title, t.NameCaption, t.PasswordCaption, t.PasswordHint, t.SignIn, t.CreateAccount,
                        t.WrongPassword});
    std::string error;
    EXPECT_TRUE(
        display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "signin-Hebrew.png", error))
        << error;
}

TEST_F(RightToLeftScreensTest, AMatchShowsItsPopUpsInHebrewRightToLeft) {
    LaunchToMenuInHebrew();
    auto texts = AppConfig::Texts();
    UIManager::Load<Configuration::ConfigurationSceneController>(
        {Configuration::ConfigurationSceneController::InitArgs(GameType::Single)});
    // The controller can be found before its view and Start button are set, so all three are
    // tested, in the order that avoids following a null.
    ASSERT_TRUE(StepUntil([&] { return Config() && Config()->View && Config()->View->Start; }, 20));
    Step(3);
    Click(Config()->View->Start.Get());
    ASSERT_TRUE(StepUntil([&] { return Find<Game::GameSceneController>() != nullptr; }, 20));
    Step(10);
    using Pause = Game::PopUps::GamePausePopupController;
    ASSERT_NE(UIManager::OpenPopUp<Pause>(), nullptr);
    Step(3);
    const auto& g = texts->GameScene;
    // The player labels are a Hebrew word joined to a digit. The digit is not a Hebrew letter, so
    // the order check ignores it, but the source must still contain it.
    ExpectShapedHebrew({g.Paused, g.Continue, g.Menu, g.Player + " 1", g.Player + " 2"});
}

TEST_F(RightToLeftScreensTest, TheHouseAdvertShowsItsPromotionInHebrewRightToLeft) {
    LaunchToMenuInHebrew();
    auto texts = AppConfig::Texts();
    Adverts::HouseAdvertService service;
    service.Initialize("4170293");
    ASSERT_TRUE(service.IsReady());
    service.Show(); // the first promotion: the cup
    Step(3);
    // The promotion's heading reuses the menu's own Tournament text, so the expected words come
    // from two groups of texts.
    ExpectShapedHebrew({texts->Advert.NowInZolt, texts->MenuScene.Tournament, texts->Advert.TournamentLine,
                        texts->Advert.PickInMenu});
    std::string error;
    EXPECT_TRUE(
        display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "advert-Hebrew.png", error))
        << error;
}

TEST_F(RightToLeftScreensTest, TheLeaderboardScreenShowsItsTitleTabsAndNoticeInHebrew) {
    LaunchToMenuInHebrew();
    UIManager::Load<Leaderboard::LeaderboardSceneController>();
    ASSERT_TRUE(StepUntil([&] { return Find<Leaderboard::LeaderboardSceneController>() != nullptr; }, 20));
    Step(30);
    const auto& l = AppConfig::Texts()->Leaderboard;
    // Nobody is signed in: the notice stands in the list.
    ExpectShapedHebrew({l.Title, l.GoalsDifference, l.Wins, l.SignInFirst});
    std::string error;
    ASSERT_TRUE(display->SaveScreenshot(
        std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "leaderboard-Hebrew.png", error))
        << error;
}

TEST_F(RightToLeftScreensTest, TheSplashHidesItsLoadingLineWhileTheFirstLanguageChoiceIsOpen) {
    LaunchInHebrew(true);
    ASSERT_TRUE(StepUntil([&] { return Find<PopUps::LocalicedPopupController>() != nullptr; }, 60));
    auto* splash = Find<Login::SplashSceneController>();
    ASSERT_NE(splash, nullptr);
    // The cast is needed to read `SourceText`; a plain text in either place gives null and fails
    // the assertion below.
    auto* loading = dynamic_cast<LocalisedTextWithRTLSupport*>(splash->LoadingText.Get());
    auto* tagline = dynamic_cast<LocalisedTextWithRTLSupport*>(splash->TaglineText.Get());
    ASSERT_TRUE(loading && tagline);
    // The pop-up opens on the stored language, Hebrew; two steps on and back again load English
    // and Hebrew. The splash's words follow the texts loaded, and the loading line stays hidden
    // under the pop-up all along.
    auto* language = Find<PopUps::LocalicedPopupController>();
    Step(3);
    EXPECT_FALSE(loading->GetGameObject().ActiveInHierarchy());
    Click(language->_localicedComponent->_left.Get());
    // The language in force is told from the tagline: no Hebrew letters once English is loaded,
    // some again after the step back. The wait allows for texts that arrive some frames after the
    // click.
    ASSERT_TRUE(StepUntil([&] { return HebrewLetters(AppConfig::Texts()->MenuScene.Tagline).empty(); }, 20));
    EXPECT_FALSE(loading->GetGameObject().ActiveInHierarchy());
    Click(language->_localicedComponent->_right.Get());
    ASSERT_TRUE(StepUntil([&] { return !HebrewLetters(AppConfig::Texts()->MenuScene.Tagline).empty(); }, 20));
    Step(2);
    EXPECT_FALSE(loading->GetGameObject().ActiveInHierarchy());
    auto texts = AppConfig::Texts();
    // Both sources are compared, so the loading line must have followed the language even though
    // it is hidden.
    EXPECT_EQ(tagline->SourceText(), texts->MenuScene.Tagline);
    EXPECT_EQ(loading->SourceText(), texts->GameMessage.Loading);
    // The loading line is left out of this list because it is not on screen while the pop-up is
    // open.
    ExpectShapedHebrew({texts->LanguagePopup.ChooseLanguage, texts->MenuScene.Tagline});
}

} // namespace

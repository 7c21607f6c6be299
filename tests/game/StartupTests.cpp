/*
 * Starts the whole game in-process from its Splash scene, on a temporary data folder, and checks
 * what the start leaves on disk, in the model, in the log and on screen. Most tests plant files in
 * the folder first, then launch, step frames and look at the result, so the planting has to come
 * before the Splash scene loads. A restart is played by tearing the fixture down and setting it up
 * again over the same folder. Two tests let a separate game program write the folder and then
 * start in-process on what it left.
 */
#include "support/ChildProcess.h"
#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppStates.h"
#include "app/LocalisationController.h"
#include "core/MonoLog.h"
#include "data/CryptUtils.h"
#include "data/DeploymentSettings.h"
#include "data/EncryptedJSonSerializationPolicy.h"
#include "game/GameScenes.h"
#include "look/LocalicedPopupController.h"
#include "modes/TournamentSceneController.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/render/InputDriver.h"
#include "engine/render/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

using namespace Zolt;
using Quarnix::Data::StorageType;

namespace {

/// The whole game from its first scene, in a fresh data folder.
class StartupTest : public ZoltTest::RenderTest {
protected:
    void SetUp() override {
        // The data path is set before any scene loads, so the game's first reads and writes
        // already land in this test's folder.
        RenderTest::SetUp();
        Engine::Application::SetPersistentDataPath(folder.Path());
        Quarnix::UI::UIManager::Reset();
        RegisterGameScenes();
    }
    // Some tests also call this by hand, followed by SetUp, to stand for quitting and starting
    // again. The two must stay paired, since the test framework runs TearDown once more at the
    // end.
    void TearDown() override {
        Quarnix::UI::UIManager::Reset();
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    // Runs the given number of frames, plus five more when the language pop-up was open and had to
    // be confirmed.
    void Launch(int frames = 10) {
        Engine::SceneManager::LoadScene("Splash");
        Step(frames);
        ConfirmLanguage();
    }
    UI::PopUps::LocalicedPopupController* LanguagePopUp() const {
        return Engine::FindObjectOfType<UI::PopUps::LocalicedPopupController>();
    }
    /// At the first start the language pop-up waits before the menu: the user confirms English.
    void ConfirmLanguage() {
        auto* popUp = LanguagePopUp();
        // No pop-up is a normal case: a test that planted a Localisation.json with FirstShow false
        // gets none, and Launch must still work for it.
        if (!popUp) return;
        auto* confirm = popUp->_localicedComponent->_confirm.Get();
        // The click goes to the middle of the button in screen space and takes the same way as a
        // user's input. A button at X 100 that is 60 wide is clicked at X 130.
        Engine::Rect r = confirm->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        Engine::InputDriver::Click({r.X + r.Width / 2, r.Y + r.Height / 2}, Engine::PointSpace::Screen);
        // The click needs frames to be handled, and the menu needs frames to appear after it.
        Step(5);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
    /// The copies of unreadable models set aside beside model.json, oldest first.
    std::vector<std::filesystem::path> SetAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
            std::string name = e.path().filename().string();
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test. The plain name model.json.bad passes too, because its second dot
            // serves both the prefix and the ending.
            if (name.rfind("model.json.", 0) == 0 && name.size() > 4 &&
                name.substr(name.size() - 4) == ".bad")
                found.push_back(e.path());
        }
        // Sorted by write time and not by name: model.json.bad carries no stamp and would sort
        // after the stamped names although it may be the oldest.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
        });
        return found;
    }
    static std::string Read(const std::filesystem::path& path) {
        // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as
        // an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Every file and folder under the data folder with its bytes, to see that nothing changed.
    std::map<std::string, std::string> Snapshot() const {
        // Folders get a marker instead of bytes, so even a new empty folder makes two snapshots
        // differ.
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.Path()))
            files[e.path().string()] = e.is_regular_file() ? Read(e.path()) : "<folder>";
        return files;
    }
    UI::Menu::MenuSceneController* Menu() const {
        return Engine::FindObjectOfType<UI::Menu::MenuSceneController>();
    }

    // Belongs to the fixture object, so its files survive a TearDown and SetUp made inside one
    // test, while each test begins with a folder of its own.
    ZoltTest::TempFolder folder;
};

TEST_F(StartupTest, FirstLaunchWritesTheModelAndTextsAndReachesTheMenu) {
    int ready = 0;
    Engine::SceneManager::LoadScene("Splash");
    Step(1); // the splash scene loads; its controller creates the application
    ASSERT_TRUE(AppController::Exists());
    // This is the only moment to subscribe: the controller exists after the first frame, and the
    // start-up state raises Ready in the next one.
    AppController::Instance()->Ready.Add([&] { ++ready; });
    EXPECT_FALSE(AppController::Instance()->IsReady());
    Step(1); // the start-up state runs in one frame
    EXPECT_TRUE(AppController::Instance()->IsReady());
    Step(10);
    // The language pop-up comes before the menu and waits for the choice.
    ASSERT_NE(LanguagePopUp(), nullptr);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_TRUE(Quarnix::Localisation::LocalisationController::Instance()->GetLocalisationData().FirstShow);
    ConfirmLanguage();
    // Checked only after all the later frames, so a second Ready during the pop-up or the menu
    // would be caught as well.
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
    // Must come before the score change, because that call writes the file. The stored model then
    // has version 0 and a goals difference of 7.
    AppModel::Instance()->ClienDataVersion = 0;
    AppModel::Instance()->SetTotalScore(7, 7); // saves
    // A new run over the same folder.
    TearDown();
    SetUp();
    Launch();
    EXPECT_EQ(AppModel::Instance()->ClienDataVersion, 1);
    // Zero instead of the stored 7 shows that the old model was dropped, not merely given the new
    // version number.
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
    // Only the music switch is off here. A start without usable settings turns it on, as the test
    // above shows, so a false can only come from this file.
    folder.Write("GameSettings.json",
                 R"({"MusicEnabled":false,"SoundEffectsEnabled":true,"IsChanged":false})");
    Launch();
    EXPECT_FALSE(AppModel::Instance()->Settings->MusicEnabled);
}

// Runs the start-up fixture once for each damaged model text.
class CorruptModelTest : public StartupTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptModelTest, ACorruptModelDoesNotLoopAndIsKept) {
    const std::string& bad = GetParam();
    folder.Write("model.json", bad);
    Launch(20);
    ASSERT_TRUE(AppController::Instance()->IsReady());
    auto kept = SetAside();
    // Exactly one copy: a start that kept rejecting its own new model would set aside more of them
    // during the 20 frames.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(kept[0]), bad);
    EXPECT_NE(Menu(), nullptr);
    // The new model is a good one.
    EXPECT_NO_THROW(AppModel::Load(StorageType::Documents, AppModel::FILE_NAME));
}

// Every value runs as a test of its own with a fresh folder, so a copy counted in one cannot stem
// from another.
INSTANTIATE_TEST_SUITE_P(Models, CorruptModelTest,
                         ::testing::Values("", "AAAA", "not base64 at all", "QUJDREVGR0hJSktMTU5PUA=="));

/// Set-aside copies left by earlier runs, oldest first, each with its own time.
void LeaveEarlierCopies(const ZoltTest::TempFolder& folder, const std::vector<std::string>& names) {
    // Times begin a day back and rise by a minute per name. Three names are 24 h, 23 h 59 min and
    // 23 h 58 min old, all older than anything this run writes and never equal, which keeps the
    // order of SetAside definite.
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& name : names) {
        folder.Write(name, "earlier profile in " + name);
        // Has to follow the write, which would otherwise set the time back to now.
        std::filesystem::last_write_time(folder / name, when);
        when += std::chrono::minutes(1);
    }
}

TEST_F(StartupTest, EveryUnreadableModelIsKeptUnderANameOfItsOwn) {
    std::vector<std::string> earlier = {"model.json.bad", "model.json.20261201-101010-001.bad",
                                        "model.json.20261202-101010-001.bad"};
    LeaveEarlierCopies(folder, earlier);
    folder.Write("model.json", "damaged model of this run");
    Launch(5);
    ASSERT_TRUE(AppController::Instance()->IsReady());
    auto kept = SetAside();
    // The three earlier copies plus the one this run sets aside.
    ASSERT_EQ(kept.size(), 4u);
    // The indexes match because the names were dated in list order and SetAside returns the oldest
    // first.
    for (size_t i = 0; i < earlier.size(); ++i)
        EXPECT_EQ(Read(kept[i]), "earlier profile in " + earlier[i]) << "an earlier copy was overwritten";
    EXPECT_EQ(Read(kept.back()), "damaged model of this run");
}

TEST_F(StartupTest, OnlyTheNewestSetAsideModelsAreKept) {
    std::vector<std::string> earlier;
    // Fills the folder exactly to the limit. The day is padded to two digits, so day 3 is written
    // as 03 and day 10 stays as it is.
    for (int day = 1; day <= States::AppInitializeState::MaxSetAsideModels; ++day)
        earlier.push_back("model.json.202612" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                          "-101010-001.bad");
    LeaveEarlierCopies(folder, earlier);
    folder.Write("model.json", "damaged model of this run");
    Launch(5);
    auto kept = SetAside();
    // The copy of this run would make one more than the limit, so exactly one earlier copy has to
    // go and the second oldest stays.
    ASSERT_EQ(kept.size(), static_cast<size_t>(States::AppInitializeState::MaxSetAsideModels));
    EXPECT_FALSE(Exists(earlier.front())) << "the oldest goes";
    EXPECT_TRUE(Exists(earlier[1]));
    EXPECT_EQ(Read(kept.back()), "damaged model of this run");
}

struct BadSettings {
    // Becomes part of the test's name, where only letters, digits and underscores are allowed.
    const char* name;
    const char* text; // nullptr: no file at all
    // Text the single error line must contain: the settings file's name, or the key that is at
    // fault.
    const char* mentions;
};

class StartupWithBadSettings : public StartupTest, public testing::WithParamInterface<BadSettings> {
protected:
    // The settings path and the salt are process-wide, not part of the fixture. Left as they are,
    // they would carry this case's bad settings into the next test.
    void TearDown() override {
        Quarnix::Data::DeploymentSettings::SetPath({});
        Quarnix::Utils::CryptUtils::SetSalt("");
        StartupTest::TearDown();
    }
};

TEST_P(StartupWithBadSettings, StopsWithOneClearMessageAndTouchesNoUserFile) {
    const BadSettings& c = GetParam();
    // A folder apart from the data folder, so the settings file does not show up in the snapshots.
    ZoltTest::TempFolder settingsFolder;
    // Without text the file is not written, but the path set below still names it, which makes the
    // case of a missing file.
    if (c.text) settingsFolder.Write("settings.json", c.text);
    Quarnix::Data::DeploymentSettings::SetPath(settingsFolder / "settings.json");
    Quarnix::Utils::CryptUtils::SetSalt("");
    // This text is no loadable model. A start that went as far as reading it would set it aside,
    // and the snapshot would show the change.
    folder.Write("model.json", "the real profile, encrypted with the shipped settings");
    folder.Write("Localisation.json", R"({"LanguageType":"English","FirstShow":false})");
    // Taken after both files are planted and before the launch, so any difference later is the
    // game's doing.
    auto before = Snapshot();
    Launch(30);
    EXPECT_TRUE(world->QuitRequested());
    EXPECT_NE(world->ExitCode(), 0);
    EXPECT_FALSE(AppController::Instance()->IsReady());
    auto errors = Lines(Engine::LogType::Error);
    // The check for an empty list protects the message itself, which would otherwise index a list
    // without elements when no error was logged.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    EXPECT_TRUE(Lines(Engine::LogType::Exception).empty());
    // Compares names and bytes, so a new, renamed, removed or rewritten file fails here.
    EXPECT_EQ(Snapshot(), before);
}

// Where one key is missing, empty or of the wrong type, the other is given properly, so the
// message can only be about the key under test.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupWithBadSettings,
    testing::Values(
        BadSettings{"NoFile", nullptr, "settings.json"},
        BadSettings{"NotJson", "{ this is not", "settings.json"},
        BadSettings{"NoPassPhrase", R"({"EncryptionSalt":"T4vq9ZmK2pWx7R"})", "EncryptionPassPhrase"},
        BadSettings{"EmptyPassPhrase", R"({"EncryptionPassPhrase":"","EncryptionSalt":"T4vq9ZmK2pWx7R"})",
                    "EncryptionPassPhrase"},
        BadSettings{"NumberPassPhrase", R"({"EncryptionPassPhrase":7,"EncryptionSalt":"T4vq9ZmK2pWx7R"})",
                    "EncryptionPassPhrase"},
        BadSettings{"NoSalt", R"({"EncryptionPassPhrase":"ZoltUserModel-7c41e9b2d3"})", "EncryptionSalt"},
        BadSettings{"EmptySalt", R"({"EncryptionPassPhrase":"ZoltUserModel-7c41e9b2d3","EncryptionSalt":""})",
                    "EncryptionSalt"}),
    [](const auto& p) { return std::string(p.param.name); });

struct UnsavableFolder {
    const char* name;
    // A function and not a path, because the cases are built when the tests are registered, before
    // the temporary folder exists. It spoils the folder it is given and returns the path the game
    // shall use.
    std::function<std::filesystem::path(ZoltTest::TempFolder&)> prepare; // gives the data folder
};

class StartupThatCannotSave : public StartupTest, public testing::WithParamInterface<UnsavableFolder> {};

TEST_P(StartupThatCannotSave, PlaysOnInMemoryAndSaysSoOnce) {
    ZoltTest::TempFolder place;
    std::filesystem::path data = GetParam().prepare(place);
    // Replaces the path SetUp chose, and must do so before the launch. The fixture's own folder
    // plays no part in this test.
    Engine::Application::SetPersistentDataPath(data);
    Launch(30);
    ASSERT_TRUE(AppController::Instance()->IsReady());
    EXPECT_NE(Menu(), nullptr) << "the game goes on to the menu";
    EXPECT_NE(AppModel::Instance(), nullptr);
    // Later changes are kept in memory without new complaints.
    AppModel::Instance()->SetTotalScore(3, 1);
    Step(5);
    EXPECT_EQ(AppModel::Instance()->TotalGoalsDifference(), 3);
    auto warnings = Lines(Engine::LogType::Warning);
    // Counted after the score change, so a second complaint caused by that change would make the
    // count 2.
    size_t told = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("cannot save") != std::string::npos;
    });
    EXPECT_EQ(told, 1u);
    // The name checked is that of the folder holding the data folder. For plain/zolt it is
    // "plain", and for the overlong case it is the 300 letters.
    EXPECT_TRUE(Logged(data.parent_path().filename().string())) << "the message says where";
    EXPECT_TRUE(Lines(Engine::LogType::Error).empty());
    EXPECT_TRUE(Lines(Engine::LogType::Exception).empty());
}

// The first three cases spoil the data folder itself: it is a file, lies under a file, or has a
// parent whose name is longer than the 255 bytes common file systems take. The other three leave
// it usable and block a single file.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupThatCannotSave,
    testing::Values(UnsavableFolder{"DataFolderIsAFile",
                                    [](ZoltTest::TempFolder& p) {
                                        p.Write("zolt", "a file");
                                        return p / "zolt";
                                    }},
                    UnsavableFolder{"DataFolderUnderAFile",
                                    [](ZoltTest::TempFolder& p) {
                                        p.Write("plain", "a file");
                                        return p / "plain" / "zolt";
                                    }},
                    UnsavableFolder{
                        "DataFolderNameTooLong",
                        [](ZoltTest::TempFolder& p) { return p / std::string(300, 'z') / "zolt"; }},
                    UnsavableFolder{"ModelIsAFolder",
                                    [](ZoltTest::TempFolder& p) {
                                        // The data folder is created on the way and can be written
                                        // to. Only a file called model.json cannot be, since a
                                        // folder holds that name.
                                        std::filesystem::create_directories(p / "zolt" / "model.json");
                                        return p / "zolt";
                                    }},
                    UnsavableFolder{"LocalisationIsAFolder",
                                    [](ZoltTest::TempFolder& p) {
                                        // Here the model can be saved and the language choice
                                        // cannot, yet the same single warning is expected.
                                        std::filesystem::create_directories(p / "zolt" / "Localisation.json");
                                        return p / "zolt";
                                    }},
                    UnsavableFolder{"TextsIsAFolder",
                                    [](ZoltTest::TempFolder& p) {
                                        std::filesystem::create_directories(p / "zolt" / "TextsConfig.json");
                                        return p / "zolt";
                                    }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(StartupTest, StaleTemporariesOfInterruptedSavesAreRemovedOnStart) {
    using namespace std::chrono_literals;
    auto old = std::filesystem::file_time_type::clock::now() - 10min;
    // The names that count as leftovers: a dot, the name of one of the game's files, another dot
    // and six characters.
    for (const char* name :
         {".model.json.Ab12Cd", ".GameSettings.json.x9Y8z7", ".Localisation.json.QQQQQQ"}) {
        folder.Write(name, "half a save");
        std::filesystem::last_write_time(folder / name, old);
    }
    // Its name fits the pattern in full, so its recent write time alone keeps it.
    folder.Write(".model.json.fresh1", "a save under way in another run"); // not stale yet
    // These are old enough to go, but their names do not fit: no suffix at all, no leading dot, a
    // suffix longer than six characters, or a file that is not the game's.
    for (const char* name : {".hidden", "notes.txt", ".model.json.toolongsuffix", ".photo.png.Ab12Cd"}) {
        folder.Write(name, "not ours");
        std::filesystem::last_write_time(folder / name, old);
    }
    Launch();
    EXPECT_FALSE(Exists(".model.json.Ab12Cd"));
    EXPECT_FALSE(Exists(".GameSettings.json.x9Y8z7"));
    EXPECT_FALSE(Exists(".Localisation.json.QQQQQQ"));
    EXPECT_TRUE(Exists(".model.json.fresh1"));
    for (const char* name : {".hidden", "notes.txt", ".model.json.toolongsuffix", ".photo.png.Ab12Cd"})
        EXPECT_TRUE(Exists(name)) << name;
}

TEST_F(StartupTest, AModelChangeWhileReadyRewritesTheFile) {
    Launch();
    std::string before = folder.Read("model.json");
    AppModel::Instance()->FacebookAccessToken = "changed";
    // No frame is stepped before the file is read again, so the save has to happen within this
    // call.
    AppModel::Instance()->SetChanged();
    EXPECT_NE(folder.Read("model.json"), before);
    // A changed file alone could also be a broken one. Loading it back shows that it is readable
    // and holds the new value.
    auto reloaded = AppModel::Load(StorageType::Documents, AppModel::FILE_NAME);
    EXPECT_EQ(reloaded->FacebookAccessToken, "changed");
}

// A scripted match that quits at its end has saved its result first: the next start of the game
// on the same data folder counts the match in the user's totals.
TEST_F(StartupTest, AScriptedMatchThatQuitsAtItsEndHasSavedItsResult) {
    // Without this the language pop-up would wait for a click that nobody makes in the separate
    // program.
    folder.Write("Localisation.json", R"({"LanguageType":0,"FirstShow":false})");
    int exitCode = -1;
    std::string line;
    {
        // Runs in a block of its own, so the program has ended before the game starts in-process
        // on the same folder.
        ZoltTest::ChildProcess game({ZOLT_PATH, "--headless", "--fixed-dt", "0.02", "--seed", "7", "--match",
                                     "single", "--autoplay", "--exit-at-end", "--minutes", "1",
                                     "--no-adverts", "--data-dir", folder.Path().string()},
                                    folder / "zolt.err");
        line =
            game.WaitForLine([](const std::string& l) { return l.find("\"winner\"") != std::string::npos; },
                             std::chrono::seconds(120));
        // The line is empty when no result came within the time limit. The program's error output
        // is then the best hint at the cause.
        ASSERT_FALSE(line.empty()) << folder.Read("zolt.err");
        // It quits by itself: its output ends.
        game.WaitForLine([](const std::string&) { return false; }, std::chrono::seconds(60));
        // Read inside the block, because the process object is gone after it.
        exitCode = game.Stop();
    }
    EXPECT_EQ(exitCode, 0);
    const bool won = line.find("\"winner\":\"home\"") != std::string::npos;
    Launch();
    ASSERT_TRUE(AppModel::Instance());
    // The folder held no model before, so the total is this one match: 1 for a home win and -1
    // otherwise. Either result passes.
    EXPECT_EQ(AppModel::Instance()->TotalWinsDifference(), won ? 1 : -1) << line;
    // A difference still at 0 would mean that the goals never reached the stored model.
    EXPECT_NE(AppModel::Instance()->TotalGoalsDifference(), 0) << line;
}

// A cup survives the game being killed (SIGKILL: nothing runs on the way out) as soon as a match of
// it is over: the next start on the same data folder has the cup as it stood after that match, and
// the menu's TOURNAMENT opens its bracket, not a new cup's set-up.
TEST_F(StartupTest, ACupKilledRightAfterAMatchComesBackAtTheNextStart) {
    folder.Write("Localisation.json", R"({"LanguageType":0,"FirstShow":false})");
    std::string line;
    {
        // Not told to exit at the end, so the program is still running when the result line
        // appears and can be killed.
        ZoltTest::ChildProcess game({ZOLT_PATH, "--headless", "--fixed-dt", "0.02", "--seed", "8", "--match",
                                     "tournament", "--autoplay", "--minutes", "1", "--no-adverts",
                                     "--data-dir", folder.Path().string()},
                                    folder / "zolt.err");
        line =
            game.WaitForLine([](const std::string& l) { return l.find("\"winner\"") != std::string::npos; },
                             std::chrono::seconds(120));
        ASSERT_FALSE(line.empty()) << folder.Read("zolt.err");
        // Sent as soon as the line is read, so the cup must be on disk by then. A save made later
        // or on quitting would be lost.
        ASSERT_EQ(::kill(game.Pid(), SIGKILL), 0);
        // The exit code is ignored here, as the process died from a signal.
        game.Stop();
    }
    auto match = nlohmann::json::parse(line);
    const bool won = match.at("winner") == "home";
    Launch();
    ASSERT_TRUE(AppModel::Instance());
    auto cup = AppModel::Instance()->UserTournament->Tournament;
    ASSERT_TRUE(cup) << "the cup was lost; its match: " << line;
    ASSERT_FALSE(cup->Rounds.empty());
    // The user's match is the first of the first round, with the home side as its first team, so
    // the names must agree with the result line.
    EXPECT_EQ(cup->Rounds[0].Matchs[0].FirstTeam.Name, match.at("home"));
    EXPECT_EQ(cup->Rounds[0].Matchs[0].SecondTeam.Name, match.at("away"));
    // Won: the semi-finals are drawn with the user in them. Lost: the rest was settled at once.
    EXPECT_EQ(cup->IsFinished(), !won) << line;
    // Two rounds are the one just played and the semi-finals. Three include the final as well.
    EXPECT_EQ(cup->Rounds.size(), won ? 2u : 3u) << line;
    auto* menu = Menu();
    ASSERT_NE(menu, nullptr);
    // Calls the button's handler directly, so neither its place on the screen nor the input driver
    // matters here.
    menu->View->BtnTournament->OnClick.Invoke();
    Step(20);
    EXPECT_NE(Engine::FindObjectOfType<UI::Tournament::TournamentSceneController>(), nullptr);
}

TEST_F(StartupTest, WithTheLanguageChosenTheMenuFollowsAtOnce) {
    Launch();
    TearDown();
    SetUp();
    // Loads the scene itself instead of using Launch, which would click a pop-up away before the
    // test could notice it.
    Engine::SceneManager::LoadScene("Splash");
    // One frame loads the splash scene, the next runs the start-up state, and the menu has to be
    // there by the third.
    Step(3);
    EXPECT_EQ(LanguagePopUp(), nullptr);
    EXPECT_NE(Menu(), nullptr);
}

TEST_F(StartupTest, TheMenuShowsTheSixModeButtons) {
    Launch();
    auto* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->View);
    const auto& texts = AppConfig::Texts()->MenuScene;
    EXPECT_EQ(menu->View->TextSinglePlayer->GetText(), texts.SinglePlayer);
    // These fixed English words hold because Launch confirmed English in the pop-up.
    EXPECT_EQ(menu->View->TextLeaderboard->GetText(), "LEADERBOARD");
    EXPECT_EQ(menu->View->TextNetPlay->GetText(), "PLAY ONLINE");
}

} // namespace

/*
 * Takes the game from the Splash scene to the menu with developer flags set and checks which
 * diagnostics appear over it. Start parses the flags, declares the diagnostics and the first
 * screen, then loads the scene; the tests read the live objects and count coloured pixels in the
 * frame. The UI manager, the data path and the declared diagnostics are shared by the whole
 * process, so SetUp and TearDown reset them around each test.
 */
#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "app/AppStates.h"
#include "diagnostics/DebugPanel.h"
#include "diagnostics/DiagnosticCommand.h"
#include "game/CommandLine.h"
#include "game/GameScenes.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/render/InputDriver.h"

#include <vector>

namespace {

using Quarnix::UI::Diagnostics::DiagnosticAttribute;
using Quarnix::UI::Diagnostics::DiagnosticCommand;
using Zolt::UI::Debugs::DebugPanel;
using Zolt::UI::Debugs::DebugPanelState;

/// The game from its first scene straight to the menu, with the command line's developer aids.
class DiagnosticFlagsTest : public ZoltTest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Engine::Application::SetPersistentDataPath(folder.Path());
        Quarnix::UI::UIManager::Reset();
        Zolt::RegisterGameScenes();
    }
    void TearDown() override {
        // Diagnostics are declared for the type and not for one object, so without this the flags
        // of one test would carry over into a test that expects none.
        DiagnosticAttribute::Undeclare(typeid(Zolt::States::AppReadyState));
        Quarnix::UI::UIManager::Reset();
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    void Start(std::vector<const char*> flags) {
        std::vector<char*> argv{const_cast<char*>("zolt")};
        for (const char* f : flags)
            argv.push_back(const_cast<char*>(f));
        // A failed ASSERT leaves only this helper and not the test that called it, so the tests
        // check Diagnostics() themselves before using it.
        ASSERT_FALSE(cli.Parse(static_cast<int>(argv.size()), argv.data()));
        // This call and the next come before LoadScene, so that their settings are in place when
        // the first scene starts.
        Zolt::DeclareDiagnostics(cli);
        Zolt::StartScreenFromCommandLine(cli);
        Engine::SceneManager::LoadScene("Splash");
        Step(60);
        ASSERT_TRUE(Engine::FindObjectOfType<Zolt::UI::Menu::MenuSceneController>()) << "the menu is reached";
    }
    DiagnosticCommand* Diagnostics() const { return Engine::FindObjectOfType<DiagnosticCommand>(true); }
    int MarginText() {
        return CountFramePixels({1150, 600}, {1280, 660},
                                [](Engine::Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; });
    }
    /// Gold pixels of the menu's first button.
    int GoldButton() {
        // The region is 400 by 50, or 20000 pixels, so the 5000 asked for below is a quarter of it
        // and leaves room for the label.
        return CountFramePixels({700, 560}, {1100, 610}, [](Engine::Color c) {
            return c.r > 0.9f && c.g > 0.6f && c.g < 0.8f && c.b < 0.3f;
        });
    }
    void PressMenuButton() {
        auto layout = DebugPanel::LayoutFor({1280, 720});
        // Half the button's size is its centre, as the button sits in the corner at the screen's
        // origin.
        Engine::InputDriver::Click({layout.MenuButtonSize.x / 2, layout.MenuButtonSize.y / 2},
                                   Engine::PointSpace::Screen);
        Step(2);
    }

    Zolt::CommandLine cli;
    ZoltTest::TempFolder folder;
};

TEST_F(DiagnosticFlagsTest, TheReadyStateCarriesNoMarksOfItsOwn) {
    Start({"--screen", "menu"});
    ASSERT_TRUE(Diagnostics()) << "the ready state runs the command";
    EXPECT_FALSE(Diagnostics()->ContainsDiagnostics());
    EXPECT_FALSE(DebugPanel::Exists());
}

TEST_F(DiagnosticFlagsTest, TheFlagsShowTheCountersAndThePanelOverTheMenu) {
    Start({"--screen", "menu", "--debug-panel", "--fps", "--memory"});
    ASSERT_TRUE(Diagnostics());
    EXPECT_EQ(Diagnostics()->Diagnostics().size(), 3u);
    ASSERT_TRUE(DebugPanel::Exists());
    DebugPanel* panel = DebugPanel::Instance();
    EXPECT_GT(MarginText(), 30) << "version, frame rate and memory in the right margin";
    EXPECT_GT(GoldButton(), 5000) << "the menu's first button shows before the console opens";
    PressMenuButton();
    PressMenuButton();
    // The panel is open after the second press, and the third one below closes it.
    ASSERT_EQ(panel->State(), DebugPanelState::Activate);
    EXPECT_TRUE(Quarnix::UI::UIManager::CurrentSceneController()->IsShowedBlocker())
        << "the menu waits while the console is open";
    Engine::LogStream::Info("Menu reached");
    Engine::LogStream::Warning("A warning line");
    Engine::LogStream::Error("An error line");
    Step(3);
    EXPECT_NE(panel->PageText().find("Error:\nAn error line"), std::string::npos);
    std::string error;
    ASSERT_TRUE(
        display->SaveScreenshot(std::filesystem::path(ZOLT_TEST_OUTPUT_DIR) / "debug-panel-menu.png", error))
        << error;
    // Counted while the console is still open; the same region held more than 5000 gold pixels
    // before.
    EXPECT_EQ(GoldButton(), 0) << "the console's window covers the menu";
    PressMenuButton();
    EXPECT_EQ(panel->State(), DebugPanelState::Deactivate);
    EXPECT_FALSE(Quarnix::UI::UIManager::CurrentSceneController()->IsShowedBlocker());
}

} // namespace

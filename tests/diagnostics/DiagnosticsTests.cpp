/*
 * Tests the on-screen diagnostic aids: the counters a command draws for its owner's class, and the
 * debug panel with its console, log file and clipboards. DiagnosticsTest renders a dark scene and
 * either counts light pixels or drives an attribute directly through its hooks and ToString.
 * DebugPanelTest builds on it, fetches the panel once and works it by clicks and direct calls,
 * while LogStream feeds the console. Marks are declared per class rather than per object, so the
 * fixture removes them before and after each test.
 */
#include "diagnostics/DebugPanel.h"
#include "diagnostics/DebugPanelAttribute.h"
#include "diagnostics/DiagnosticCommand.h"
#include "diagnostics/FPSCounterAttribute.h"
#include "diagnostics/MemoryCounterAttribute.h"

#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "core/MonoCommand.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "native/NativeServicesDesktopProxy.h"
#include "native/NativeServicesProxy.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/InputDriver.h"

#include <imgui.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace ZoltTest {

using Quarnix::UI::Diagnostics::DiagnosticAttribute;
using Quarnix::UI::Diagnostics::DiagnosticCommand;
using Quarnix::UI::Diagnostics::FPSCounterAttribute;
using Quarnix::UI::Diagnostics::MemoryCounterAttribute;
using Zolt::UI::Debugs::DebugPanel;
using Zolt::UI::Debugs::DebugPanelAttribute;
using Zolt::UI::Debugs::DebugPanelState;

namespace {
/// Stand-ins for classes that carry marks, and one that carries none.
class MarkedOwner : public Engine::Component {};
class PlainOwner : public Engine::Component {};

// All three channels must pass 0.8. The background 0x103020 is about (0.06, 0.19, 0.13) and stays
// far below, and a red warning text fails on green, so neither is counted.
bool IsLight(Engine::Color c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}
} // namespace

class DiagnosticsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The panel's log file lies in this folder, so the path has to be set before
        // DebugPanelTest fetches the panel.
        Engine::Application::SetPersistentDataPath(data.Path());
        Quarnix::NativeServices::NativeServicesProxy::FindPlugins();
        DiagnosticAttribute::Undeclare(typeid(MarkedOwner));
        // A dark scene, so that the aids' light text shows.
        MakeImage(MakeCanvas("Scene"), "Background", {640, 360}, {1280, 720},
                  Engine::Color::FromRgb(0x103020));
    }
    void TearDown() override {
        DiagnosticAttribute::Undeclare(typeid(MarkedOwner));
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    // The owner is handed on as a Component pointer, so the class its marks were declared for is
    // known only at run time.
    DiagnosticCommand* Run(Engine::Component* owner) {
        return Quarnix::Core::MonoCommand::ExecuteOn<DiagnosticCommand>(
            &owner->GetGameObject(), {static_cast<Engine::Component*>(owner)});
    }
    /// Light pixels in the right margin, where the counters are drawn.
    int MarginPixels() { return CountFramePixels({1100, 560}, {1280, 720}, IsLight); }
    /// Clicks at a point of the interface's pixels (top-left origin).
    void ClickAt(float x, float y) {
        // Screen points count y from the bottom while the panel's layout counts from the top: a
        // layout y of 20 is clicked at 700. The frames that follow let the interface take the
        // click before a test looks at the result.
        Engine::InputDriver::Click({x, 720 - y}, Engine::PointSpace::Screen);
        Step(2);
    }
    void PressMenuButton() {
        // The size must match the frame height that ClickAt flips against, or the click misses the
        // button.
        auto layout = DebugPanel::LayoutFor({1280, 720});
        ClickAt(layout.MenuButtonMin.x + layout.MenuButtonSize.x / 2,
                layout.MenuButtonMin.y + layout.MenuButtonSize.y / 2);
    }
    TempFolder data;
};

TEST_F(DiagnosticsTest, ACommandShowsTheMarksOfItsOwnersClassOnly) {
    DiagnosticAttribute::Declare<MarkedOwner, FPSCounterAttribute>();
    DiagnosticAttribute::Declare<MarkedOwner, MemoryCounterAttribute>();
    // The unmarked class runs while marks for the other class already exist, so a command that
    // took every declared mark would draw something here.
    auto* plain = Engine::GameObject::Create("Plain")->AddComponent<PlainOwner>();
    auto* unmarked = Run(plain);
    Step(3);
    EXPECT_TRUE(unmarked->IsRunning());
    EXPECT_FALSE(unmarked->ContainsDiagnostics());
    EXPECT_EQ(MarginPixels(), 0) << "nothing drawn for a class without marks";

    auto* marked = Engine::GameObject::Create("Marked")->AddComponent<MarkedOwner>();
    auto* command = Run(marked);
    Step(3);
    ASSERT_TRUE(command->ContainsDiagnostics());
    ASSERT_EQ(command->Diagnostics().size(), 2u);
    EXPECT_GT(MarginPixels(), 20) << "the counters' text in the right margin";
    EXPECT_EQ(CountFramePixels({0, 0}, {900, 720}, IsLight), 0) << "and nowhere else";
    command->Terminate(true);
    Step(2);
    EXPECT_EQ(MarginPixels(), 0) << "gone once the command is stopped";
}

TEST_F(DiagnosticsTest, TheFrameCounterCountsTheLastSecondOfGameTime) {
    struct Case {
        float dt, timeScale;
        int shown;
        bool red;
    };
    // The half-speed row still expects 60, although each of its frames advances game time by only
    // 1/120 s.
    for (const Case& c : {Case{1 / 60.0f, 1, 60, false}, Case{1 / 60.0f, 0.5f, 60, false},
                          Case{1 / 20.0f, 1, 20, true}, Case{1 / 31.0f, 1, 31, false}}) {
        Engine::Time::SetTimeScale(c.timeScale);
        FPSCounterAttribute counter;
        counter.OnStart();
        // Covers 2.5 seconds of game time whatever the scale: about 150 frames at 60 per second,
        // and about 300 when time runs at half speed.
        const int frames = static_cast<int>(2.5f / c.timeScale / c.dt);
        for (int i = 0; i < frames; ++i) {
            Step(1, c.dt);
            counter.OnUpdate();
        }
        // One frame more than the frames per second: the count closes on the first frame past it.
        const int value = std::stoi(counter.ToString().substr(4));
        EXPECT_NEAR(value, c.shown, 1) << counter.ToString();
        EXPECT_EQ(counter.ToString().rfind("FPS:", 0), 0u);
        // The text must be red at 20 frames and not at 31, so the colour has to change somewhere
        // between the two.
        EXPECT_EQ(counter.Style.TextColor.r > 0.9f && counter.Style.TextColor.g < 0.5f, c.red) << c.shown;
    }
    Engine::Time::SetTimeScale(1);
}

TEST_F(DiagnosticsTest, TheMemoryCounterShowsTheResidentMemoryInMebibytes) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Stays at -1 when no VmRSS line is found, and the assertion below then stops the test before
    // it compares against a meaningless number.
    long kib = -1;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) kib = std::stol(line.substr(6));
    ASSERT_GT(kib, 0);
    MemoryCounterAttribute memory;
    // stol stops at the first character that is not part of the number, so the text may end in a
    // unit but has to begin with the figure.
    const long shown = std::stol(memory.ToString());
    // The two readings are taken at different moments, hence the slack: 51200 KiB is 50 MiB, and
    // anything from 47 to 53 passes.
    EXPECT_NEAR(shown, kib / 1024, 3) << memory.ToString();
    EXPECT_GT(shown, 0);
}

TEST_F(DiagnosticsTest, ThePanelMarkBringsThePanelAndShowsTheVersion) {
    struct Case {
        std::string version, text;
    };
    // An empty version is replaced by "Debug", "0" has "Debug" appended, and a real version is
    // shown as it is.
    for (const Case& c :
         {Case{"1.4.2", "Version:1.4.2"}, Case{"", "Version:Debug"}, Case{"0", "Version:0Debug"}}) {
        DebugPanelAttribute mark([v = c.version] { return v; });
        EXPECT_FALSE(DebugPanel::Exists());
        mark.OnStart();
        EXPECT_TRUE(DebugPanel::Exists());
        EXPECT_EQ(mark.ToString(), c.text);
        mark.OnRelease();
        // The release takes a frame to remove the panel, and the next pass of the loop starts by
        // expecting that none exists.
        Step();
        EXPECT_FALSE(DebugPanel::Exists()) << "the panel goes with its mark";
    }
}

class DebugPanelTest : public DiagnosticsTest {
protected:
    void SetUp() override {
        DiagnosticsTest::SetUp();
        panel = DebugPanel::Instance();
        Step(2);
    }
    // Not owned by the fixture. It dangles once a test has the panel destroyed, and from then on
    // only the static DebugPanel::Exists may be asked.
    DebugPanel* panel = nullptr;
};

TEST_F(DebugPanelTest, TheMenuButtonStepsThroughTheThreeStates) {
    EXPECT_EQ(panel->State(), DebugPanelState::Deactivate);
    PressMenuButton();
    EXPECT_EQ(panel->State(), DebugPanelState::ShowHelpers);
    PressMenuButton();
    EXPECT_EQ(panel->State(), DebugPanelState::Activate);
    // The console window covers the middle of the screen.
    EXPECT_LT(CountFramePixels({600, 340}, {680, 380},
                               [](Engine::Color c) {
                                   // Matches what is left of the background by its red and green.
                                   // The area holds 80 x 40 = 3200 pixels, and fewer than 10 of
                                   // them may still show the scene.
                                   return std::abs(c.g - 0x30 / 255.0f) < 0.02f &&
                                          std::abs(c.r - 0x10 / 255.0f) < 0.02f;
                               }),
              10);
    PressMenuButton();
    EXPECT_EQ(panel->State(), DebugPanelState::Deactivate);
}

TEST_F(DebugPanelTest, TheConsoleShowsTheLogInPagesOfAHundredLines) {
    // Pages of the splitter itself.
    struct Case {
        std::string log;
        size_t pages;
    };
    std::string hundred, hundredAndOne;
    for (int i = 0; i < 100; ++i)
        hundred += "l" + std::to_string(i) + "\n";
    hundredAndOne = hundred + "last";
    // A hundred finished lines fill one page without opening an empty second one, the 101st line
    // opens it, and 201 lines need three. An empty log still has one page.
    for (const Case& c : {Case{"", 1}, Case{"a", 1}, Case{hundred, 1}, Case{hundredAndOne, 2},
                          Case{hundred + hundred + "x\n", 3}})
        EXPECT_EQ(DebugPanel::SplitPages(c.log, 100).size(), c.pages) << c.log.size();
    // The last line had no line break of its own; the splitter adds one.
    EXPECT_EQ(DebugPanel::SplitPages(hundredAndOne, 100)[1], "last\n");

    panel->Clear();
    for (int i = 0; i < 60; ++i)
        Engine::LogStream::Info("line " + std::to_string(i)); // two console lines each
    // Each message takes a heading line and a text line, so 60 messages make 120 lines: 100 on
    // page 0 and 20 on page 1.
    EXPECT_EQ(panel->PageCount(), 2);
    EXPECT_NE(panel->PageText().find("line 59"), std::string::npos) << "the console follows the end";
    EXPECT_EQ(panel->Console().Page, 1);
    panel->Previous();
    std::string first = panel->PageText();
    EXPECT_EQ(first.rfind("Log:\nline 0\n", 0), 0u) << first.substr(0, 40);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 100);
    // Away from the last page, new lines do not move the console.
    Engine::LogStream::Info("more");
    EXPECT_EQ(panel->Console().Page, 0);
    panel->Previous();
    EXPECT_EQ(panel->Console().Page, 0) << "no page before the first";
    panel->Next();
    panel->Next();
    EXPECT_EQ(panel->Console().Page, 1) << "no page after the last";
    // The console is on its last page again, so it follows new lines as before.
    Engine::LogStream::Info("and more");
    EXPECT_NE(panel->PageText().find("and more"), std::string::npos);
}

TEST_F(DebugPanelTest, WarningsAndErrorsColourTheButtonAndAreSaved) {
    EXPECT_EQ(panel->MenuButtonColor(), Engine::Color::White());
    Engine::LogStream::Info("plain");
    EXPECT_EQ(panel->MenuButtonColor(), Engine::Color::White());
    EXPECT_FALSE(std::filesystem::exists(panel->LogFilePath())) << "ordinary lines are not saved";
    Engine::LogStream::Warning("careful");
    const Engine::Color yellow = panel->MenuButtonColor();
    EXPECT_GT(yellow.r, 0.9f);
    EXPECT_GT(yellow.g, 0.7f);
    EXPECT_LT(yellow.b, 0.3f);
    ASSERT_TRUE(std::filesystem::exists(panel->LogFilePath()));
    // The first warning writes out the whole log so far, including the ordinary line that had not
    // been saved when it came in.
    EXPECT_EQ(data.Read(panel->LogFilePath().filename().string()), "Log:\nplain\nWarning:\ncareful\n\n");
    Engine::LogStream::Error("broken");
    const Engine::Color red = panel->MenuButtonColor();
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.5f);
    Engine::LogStream::Warning("careful again");
    // The colour keeps the worst level seen, and of the calls in this test only Clear takes it
    // back to white.
    EXPECT_EQ(panel->MenuButtonColor(), red) << "a warning does not hide an error";
    // The prefix shows that a message is dropped when it merely contains the ignored text, not
    // just when it equals it.
    Engine::LogStream::Warning(std::string("x ") + DebugPanel::kIgnoredMessage);
    EXPECT_EQ(panel->Console().Log.find(DebugPanel::kIgnoredMessage), std::string::npos);
    EXPECT_NE(data.Read(panel->LogFilePath().filename().string()).find("Error:\nbroken\n"),
              std::string::npos);
    panel->Clear();
    EXPECT_EQ(panel->MenuButtonColor(), Engine::Color::White());
    EXPECT_EQ(panel->Console().Log, "");
}

TEST_F(DebugPanelTest, TheLogFileIsNamedAfterTheSessionsDateAndTime) {
    const std::string name = panel->LogFilePath().filename().string();
    // The pattern wants two, two and four digits, a double underscore, and then two pairs of
    // digits in brackets.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(log\d\d_\d\d_\d{4}__\(\d\d_\d\d\)\.txt)"))) << name;
    EXPECT_EQ(panel->LogFilePath().parent_path(), data.Path());
}

TEST_F(DebugPanelTest, CopyPutsTheWholeLogOnBothClipboardsAndInTheFile) {
    Quarnix::Core::MonoLog::Channels = {Quarnix::Core::MonoLogChannel::Configs};
    panel->Clear();
    Engine::LogStream::Info("first");
    Engine::LogStream::Info("second");
    // Taken before Copy because Copy adds lines of its own to the console. The clipboards and the
    // file must hold this earlier text, without those lines.
    const std::string log = panel->Console().Log;
    panel->Copy();
    EXPECT_EQ(Quarnix::NativeServices::NativeServicesDesktopProxy::PasteboardString(), log);
    // ImGui reads its clipboard through the current context, so the call below needs one.
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), log);
    EXPECT_EQ(data.Read(panel->LogFilePath().filename().string()), log);
    const std::string after = panel->Console().Log;
    EXPECT_NE(after.find("Saving log " + panel->LogFilePath().string()), std::string::npos) << after;
    // 14 is the length of the expected ending: twelve characters and two line breaks.
    EXPECT_EQ(after.substr(after.size() - 14), "\nCopy success\n");
}

TEST_F(DebugPanelTest, DestroyDebugRemovesThePanelAndKeepsOnlyExceptionsInTheLog) {
    Quarnix::Core::MonoLog::Channels = {Quarnix::Core::MonoLogChannel::Core,
                                        Quarnix::Core::MonoLogChannel::Exceptions};
    PressMenuButton();
    // The helper buttons have to be on screen, or the click below would hit nothing.
    ASSERT_EQ(panel->State(), DebugPanelState::ShowHelpers);
    auto layout = DebugPanel::LayoutFor({1280, 720});
    // The second helper: column 0, one row above the first, which sits just over the "..." button.
    ClickAt(layout.HelperSize.x / 2, layout.MenuButtonMin.y - 1.5f * layout.HelperSize.y);
    EXPECT_FALSE(DebugPanel::Exists());
    // Core is dropped and Exceptions survives, although both were switched on before the click.
    ASSERT_EQ(Quarnix::Core::MonoLog::Channels.size(), 1u);
    EXPECT_EQ(Quarnix::Core::MonoLog::Channels[0].Name(), "Exceptions");
}

TEST_F(DebugPanelTest, LinesFromOtherThreadsReachTheConsole) {
    panel->Clear();
    std::thread writer([] {
        for (int i = 0; i < 500; ++i)
            Engine::LogStream::Info("from a worker " + std::to_string(i));
    });
    PressMenuButton();
    PressMenuButton(); // the console is drawn while the lines arrive
    for (int i = 0; i < 20; ++i)
        Step();
    // The writer has to finish before the lines are counted. The frame after it means the count
    // does not depend on whether a line enters the console at once or with the next frame.
    writer.join();
    Step();
    const std::string log = panel->Console().Log;
    size_t found = 0;
    for (size_t at = log.find("from a worker"); at != std::string::npos;
         at = log.find("from a worker", at + 1))
        ++found;
    EXPECT_EQ(found, 500u);
    // 500 messages of two lines each make 1000 lines, which is exactly ten full pages; a single
    // stray line would open an eleventh.
    EXPECT_EQ(panel->PageCount(), 10);
}

} // namespace ZoltTest

/*
 * Drives the prompt dialog as a user would, with pointer input over a rendered scene, and checks
 * what its command reports back. The fixture builds an event system, a scene controller and a
 * canvas with one button that counts its clicks. Run opens a dialog and collects its outcome in
 * the fixture's fields, and ClickDialogButton closes it, so a test opens first, clicks next and
 * then reads the results.
 */
#include "support/RenderTest.h"

#include "ui/PromptDialogCommand.h"
#include "ui/UIManager.h"
#include "ui/UIProjectController.h"

#include "engine/render/Button.h"
#include "engine/render/EventSystem.h"
#include "engine/render/InputDriver.h"

using namespace Quarnix::UI;
using Commands::PromptDialogCommand;
using Engine::InputDriver;
using Engine::PointSpace;
using Engine::Vector2;

namespace {

class PromptDialogTest : public ZoltTest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UIManager::Reset();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject::Create("Scene")->AddComponent<Zolt::UI::UIProjectController>();
        Engine::GameObject* canvas = MakeCanvas("Canvas");
        // A scene button far from the dialog.
        MakeImage(canvas, "SceneButton", {100, 100}, {120, 60})
            ->AddComponent<Engine::Button>()
            ->OnClick.AddListener([this] { ++sceneClicks; });
        // Lets the new controller and canvas start before a test opens a dialog on them.
        Step(2);
    }
    void TearDown() override {
        UIManager::Reset();
        RenderTest::TearDown();
    }
    /// Clicks a dialog button: `x` is its left edge inside the 300 × 200 window centred on screen.
    void ClickDialogButton(float x) {
        // With a 1280 × 720 screen the window corner is at (490, 260). For x = 120 the click lands
        // at (640, 425) from the top, which the flip below turns into y = 295 from the bottom.
        float left = 1280 / 2 - 150, top = 720 / 2 - 100; // window corner, top-left origin
        Vector2 imgui{left + x + 30, top + 150 + 15};
        Vector2 screen{imgui.x, 720 - imgui.y};
        // Moving, pressing and releasing each get a frame of their own, so the dialog sees the
        // pointer over the button before the press, and the press before the release.
        InputDriver::PointerMove(screen, PointSpace::Screen);
        Step();
        InputDriver::PointerDown(screen, PointSpace::Screen);
        Step();
        InputDriver::PointerUp(screen, PointSpace::Screen);
        Step(2);
    }
    PromptDialogCommand* Run(PromptDialogCommand::Parameters p) {
        auto* c = Quarnix::Core::MonoCommand::Execute<PromptDialogCommand>({p});
        // The responders are added before the first Step, so no outcome can be missed. They
        // capture the fixture, which must outlive the command.
        c->AsyncToken.AddResponder(Quarnix::Core::Responder<PromptDialogCommand>(
            [this](PromptDialogCommand* d) { results.push_back(d->IsPositiveClick()); },
            [this](PromptDialogCommand*) { ++faults; }));
        Step(2);
        return c;
    }
    std::vector<bool> results;
    int faults = 0;
    int sceneClicks = 0;
};

TEST_F(PromptDialogTest, WarningDialogShowsOneOkButton) {
    // Set only inside the callback, so the last check fails if the dialog closes without calling
    // it.
    bool closed = false;
    auto* c = UIManager::ShowWarningDialog("Connection Failed", [&](PromptDialogCommand* d) {
        closed = true;
        EXPECT_TRUE(d->IsPositiveClick());
    });
    Step(2);
    ASSERT_TRUE(c->GetParameters());
    EXPECT_EQ(c->GetParameters()->Title, "Message");
    EXPECT_EQ(c->GetParameters()->Message, "Connection Failed");
    EXPECT_EQ(c->GetParameters()->FirstBtn, "OK");
    EXPECT_TRUE(c->GetParameters()->SecondBtn.empty());
    EXPECT_TRUE(Logged("[UI]: Connection Failed"));
    ClickDialogButton(120); // the single button sits in the middle
    EXPECT_TRUE(closed);
}

TEST_F(PromptDialogTest, TwoButtonsReportWhichWasPressed) {
    struct Case {
        std::string first, second;
        float x;
        bool positive;
    };
    // The last case presses the second button while both labels are equal, and that counts as
    // positive too.
    for (auto& c :
         std::vector<Case>{{"Yes", "No", 70, true}, {"Yes", "No", 170, false}, {"Same", "Same", 170, true}}) {
        // Results pile up in the fixture, so each case starts empty to make the size check of 1
        // meaningful.
        results.clear();
        Run({"Title", "Question", c.first, c.second});
        ClickDialogButton(c.x);
        ASSERT_EQ(results.size(), 1u) << c.first << "/" << c.second << " at " << c.x;
        EXPECT_EQ(results[0], c.positive) << c.first << "/" << c.second << " at " << c.x;
    }
    EXPECT_EQ(faults, 0);
}

TEST_F(PromptDialogTest, TheSceneIsBlockedWhileTheDialogIsShown) {
    Run({"Title", "Message", "OK"});
    InputDriver::Click({100, 100});
    Step(2);
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_TRUE(UIManager::CurrentSceneController()->IsShowedBlocker());
    ClickDialogButton(120);
    EXPECT_FALSE(UIManager::CurrentSceneController()->IsShowedBlocker());
    // The same click now gets through, which shows that the earlier one was held back by the
    // dialog and did not simply miss the button.
    InputDriver::Click({100, 100});
    Step(2);
    EXPECT_EQ(sceneClicks, 1);
}

} // namespace

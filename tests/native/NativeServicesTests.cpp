/*
 * Drives the desktop variant of the native services through the shared proxy and checks alerts,
 * the progress dialog, the clipboard and the calls the desktop only logs. SetUp looks for the
 * plugins and then subscribes to the alert event, so the captions of pressed buttons collect in
 * `pressed`. Calls go in through NativeServicesProxy; after some stepped frames the outcome is
 * read from NativeServicesDesktopProxy, from the drawn pixels or from the log.
 */
#include "native/NativeServicesDesktopProxy.h"
#include "native/NativeServicesProxy.h"

#include "support/RenderTest.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include "engine/render/InputDriver.h"
#include "engine/render/SystemColors.h"

#include <gtest/gtest.h>

namespace ZoltTest {

using Quarnix::NativeServices::NativeServicesDesktopProxy;
using Quarnix::NativeServices::NativeServicesProxy;
using Quarnix::NativeServices::PluginPhotoPromptType;

class NativeServicesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        NativeServicesProxy::FindPlugins();
        clicked = NativeServicesProxy::alertButtonClickedEvent().Add(
            [this](const std::string& caption) { pressed.push_back(caption); });
    }
    void TearDown() override {
        // The handler captures this fixture while the event is reached through a static call, so
        // it has to be removed before the fixture goes away.
        NativeServicesProxy::alertButtonClickedEvent().Remove(clicked);
        RenderTest::TearDown();
    }
    std::vector<std::string> pressed;
    int clicked = 0;
};

TEST_F(NativeServicesTest, TheDesktopVariantIsFoundWithoutBeingNamed) {
    EnableAllLogChannels();
    // Searches again now that the channels are enabled, so the log line expected below does not
    // depend on what SetUp's search wrote.
    NativeServicesProxy::FindPlugins();
    EXPECT_TRUE(NativeServicesProxy::HasPlugin());
    EXPECT_EQ(NativeServicesProxy::PluginNames(), std::vector<std::string>{"Desktop"});
    EXPECT_TRUE(Logged("[Plugins]: Find Desktop plugin"));
}

TEST_F(NativeServicesTest, AnAlertAnswersWithThePressedButtonsText) {
    struct Case {
        std::vector<std::string> buttons;
        int press;
        std::string expected;
    };
    // The last case presses button 7 of two: an index past the end counts as the last button,
    // hence "No".
    for (const Case& c : {Case{{"OK"}, 0, "OK"}, Case{{"Yes", "No"}, 0, "Yes"}, Case{{"Yes", "No"}, 1, "No"},
                          Case{{"Yes", "No"}, 7, "No"}}) {
        pressed.clear();
        if (c.buttons.size() == 1)
            NativeServicesProxy::showAlert("Title", "Message", c.buttons[0]);
        else
            NativeServicesProxy::showAlert("Title", "Message", c.buttons[0], c.buttons[1]);
        // Two frames without a press show that an alert does not answer itself.
        Step(2);
        EXPECT_TRUE(pressed.empty()) << "an alert waits for its answer";
        EXPECT_EQ(NativeServicesDesktopProxy::PendingAlertCount(), 1u);
        Engine::InputDriver::PressMessageBoxButton(c.press);
        Step();
        ASSERT_EQ(pressed.size(), 1u) << c.expected;
        EXPECT_EQ(pressed[0], c.expected);
        EXPECT_EQ(NativeServicesDesktopProxy::PendingAlertCount(), 0u);
    }
    // Two alerts are answered in the order they were shown; a press with no alert does nothing.
    pressed.clear();
    NativeServicesProxy::showAlert("A", "first", "One");
    NativeServicesProxy::showAlert("B", "second", "Two", "Three");
    Engine::InputDriver::PressMessageBoxButton(0);
    Step();
    // Index 1 now goes to the second alert and gives "Three"; the third press finds no alert, so
    // the list stays at two entries.
    Engine::InputDriver::PressMessageBoxButton(1);
    Step();
    Engine::InputDriver::PressMessageBoxButton(0);
    Step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"One", "Three"}));
}

TEST_F(NativeServicesTest, TheProgressDialogIsDrawnOverTheSceneUntilHidden) {
    MakeImage(MakeCanvas("Scene"), "Background", {640, 360}, {1280, 720}, Engine::Color::FromRgb(0x2040a0));
    auto accentPixels = [&] {
        Engine::Color accent = Engine::SystemColors::Current().Accent;
        return CountFramePixels({460, 290}, {820, 430}, [&](Engine::Color c) {
            return std::abs(c.r - accent.r) < 0.08f && std::abs(c.g - accent.g) < 0.08f &&
                   std::abs(c.b - accent.b) < 0.08f;
        });
    };
    // Compares blue (0xa0 / 255, about 0.63) and red (0x20 / 255, about 0.13) with the background
    // colour, in the same rectangle as the accent count.
    auto scenePixels = [&] {
        return CountFramePixels({460, 290}, {820, 430}, [](Engine::Color c) {
            return std::abs(c.b - 0xa0 / 255.0f) < 0.05f && std::abs(c.r - 0x20 / 255.0f) < 0.05f;
        });
    };
    Step(2);
    // The count without a dialog is the baseline: it must fall below half while the dialog is up
    // and come back exactly once it is hidden.
    const int sceneOnly = scenePixels();
    EXPECT_EQ(accentPixels(), 0);
    NativeServicesProxy::showProgressDialog("Please wait", "Loading...");
    Step(2);
    EXPECT_TRUE(NativeServicesDesktopProxy::IsProgressDialogShown());
    EXPECT_GT(accentPixels(), 50) << "the turning ring";
    EXPECT_LT(scenePixels(), sceneOnly / 2) << "the dialog covers the middle of the scene";
    NativeServicesProxy::hideProgressDialog();
    Step(2);
    EXPECT_FALSE(NativeServicesDesktopProxy::IsProgressDialogShown());
    EXPECT_EQ(accentPixels(), 0);
    EXPECT_EQ(scenePixels(), sceneOnly);
}

TEST_F(NativeServicesTest, TheClipboardKeepsTheCopiedText) {
    NativeServicesProxy::setPasteboardString("first");
    // The second text replaces the first and holds multi-byte UTF-8 and a line break, both of
    // which must come back byte for byte.
    NativeServicesProxy::setPasteboardString("Zolt \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\nline two");
    EXPECT_EQ(NativeServicesDesktopProxy::PasteboardString(),
              "Zolt \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\nline two");
}

TEST_F(NativeServicesTest, ThePhotoPromptAndResizingSaySoOnceInTheLog) {
    NativeServicesProxy::FindPlugins(); // a fresh variant, which has said nothing yet
    // Three rounds of both calls, yet each message may be logged once: the variant remembers what
    // it has already said.
    for (int i = 0; i < 3; ++i) {
        NativeServicesProxy::promptForPhoto(512, PluginPhotoPromptType::Album, 0.8f, false);
        NativeServicesProxy::resizeImageAtPath("/tmp/x.png", 0.5f, 10, 10);
    }
    EXPECT_EQ(CountLogged("There is no photo prompt on the desktop"), 1u);
    EXPECT_EQ(CountLogged("Pictures are not resized on the desktop"), 1u);
    EXPECT_TRUE(NativeServicesProxy::imagePickerChoseImageEvent().Empty());
}

} // namespace ZoltTest

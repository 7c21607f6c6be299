/*
 * Checks pop-ups in the launched game, and the slot reel alone on a bare canvas. The pop-up tests
 * open one through UIManager, step a few frames and read its texts, rectangles or pixels. The reel
 * tests call Spin and Stop and follow the items' heights frame by frame. Their step counts stand
 * for time, with 60 frames to the second, so changing the frame length or the reel's timing means
 * changing those numbers as well.
 */
#include "ScreensFixture.h"

#include "look/LoadingPopupController.h"
#include "look/NotificationPopupController.h"
#include "screens/SignInPopupController.h"
#include "screens/SlotsLineComponent.h"

#include "engine/render/Image.h"

#include <algorithm>
#include <any>
#include <optional>

using namespace Zolt::UI;
using Engine::Vector2;
using PopUps::LoadingPopupController;
using PopUps::NotificationPopupController;
using Quarnix::UI::UIManager;

namespace {

class PopUpTest : public ZoltTest::ScreensTest {
protected:
    // Two frames have passed when this returns, so a pop-up that closes itself at once may already
    // be gone. Such a case calls OpenPopUp directly.
    template <class T> T* Open(Quarnix::Core::Args args) {
        T* popUp = UIManager::OpenPopUp<T>(std::move(args));
        Step(2);
        return popUp;
    }
};

TEST_F(PopUpTest, TheSignInFieldsDrawTheirTextHintAndCaretInsideTheirBoxes) {
    LaunchToMenu();
    auto* popUp = Open<PopUps::SignInPopupController>({});
    ASSERT_NE(popUp, nullptr);
    Step(20);
    auto rect = [](const Engine::Component* c) {
        return c->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    // Touching edges count as inside.
    auto inside = [](const Engine::Rect& inner, const Engine::Rect& outer) {
        return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.Width <= outer.X + outer.Width &&
               inner.Y + inner.Height <= outer.Y + outer.Height;
    };
    for (Engine::InputField* field : {popUp->_nameField.Get(), popUp->_passwordField.Get()}) {
        SCOPED_TRACE(field->GetGameObject().Name());
        Engine::Rect box = rect(field);
        EXPECT_TRUE(inside(rect(field->TextComponent.Get()), box)) << "the typed text stands outside its box";
        EXPECT_TRUE(inside(rect(field->Placeholder.Get()), box)) << "the hint stands outside its box";
    }
    // The name field has the focus: its caret is the one light mark in its box, at the line's start.
    ASSERT_TRUE(popUp->_nameField->IsFocused());
    Engine::Rect box = rect(popUp->_nameField.Get());
    // All three channels must be bright, so a strongly coloured pixel does not count.
    auto light = [](Engine::Color p) { return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f; };
    // The area leaves out 4 units at the left and 8 at the top and bottom, away from the box's
    // edges. For a box at (100, 200) with height 50 it runs from (104, 208) to (140, 242).
    EXPECT_GT(CountFramePixels({box.X + 4, box.Y + 8}, {box.X + 40, box.Y + box.Height - 8}, light), 8);
}

TEST_F(PopUpTest, TheLoadingPopUpShowsItsOneTextOrElseTheLoadedLoadingText) {
    LaunchToMenu();
    struct Case {
        Quarnix::Core::Args args;
        std::string shown;
    };
    const Case cases[] = {
        {{}, "Loading"},
        {{std::string("Signing in")}, "Signing in"},
        // Two arguments are not a text to show.
        {{std::string("a"), std::string("b")}, "Loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto* loading = Open<LoadingPopupController>(c.args);
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->_loadingText->GetText(), c.shown);
        loading->ClosePopUp();
        Step(2);
        // The pop-up has to be gone before the next pass, or Find could no longer tell the two
        // apart.
        EXPECT_EQ(Find<LoadingPopupController>(), nullptr);
    }
}

TEST_F(PopUpTest, ANotificationWithoutExactlyOneMessageClosesAtOnceAndOkClosesOne) {
    LaunchToMenu();
    using OpenArgs = NotificationPopupController::OpenArgs;
    const std::pair<const char*, Quarnix::Core::Args> wrong[] = {
        {"no argument", {}},
        {"two messages", {OpenArgs("a"), OpenArgs("b")}},
        {"not a message", {std::string("text")}},
    };
    for (const auto& [name, args] : wrong) {
        SCOPED_TRACE(name);
        int closed = 0;
        // Opened without the helper, because the Closed handler must be in place before the first
        // frame is stepped; afterwards the closing would be missed.
        auto* popUp = UIManager::OpenPopUp<NotificationPopupController>(args);
        ASSERT_NE(popUp, nullptr);
        popUp->Closed().Add([&](Quarnix::UI::UIPopUpController&) { ++closed; });
        Step(2);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(Find<NotificationPopupController>(), nullptr);
    }
    auto* popUp = Open<NotificationPopupController>({OpenArgs("Connection Failed")});
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->_notificationText->GetText(), "Connection Failed");
    EXPECT_EQ(popUp->_confirmBtn->GetGameObject().GetComponentInChildren<Engine::Text>(true)->GetText(),
              "OK");
    Click(popUp->_confirmBtn.Get());
    EXPECT_EQ(Find<NotificationPopupController>(), nullptr);
}

/// The reel on its own: a 100 × 100 window under a clipping parent.
class ReelTest : public ZoltTest::RenderTest {
protected:
    using Reel = Configuration::Components::SlotsLineComponent;
    void SetUp() override {
        RenderTest::SetUp();
        // The items' pictures are kept in the data folder.
        Engine::Application::SetPersistentDataPath(folder.Path());
        // Frame and window share the centre (640, 360), and the frame is 10 units wider on each
        // side.
        Engine::GameObject* canvas = MakeCanvas("Canvas");
        Engine::GameObject* frame = MakeRect(canvas, "Frame", {640, 360}, {120, 120});
        Engine::GameObject* window = MakeImage(frame, "Window", {640, 360}, {100, 100});
        reel = window->AddComponent<Reel>();
        Step();
    }
    /// The items' heights, highest first.
    std::vector<float> Heights() const {
        std::vector<float> ys;
        for (int i = 0; i < Reel::ItemCount; ++i)
            ys.push_back(reel->ItemY(i));
        // Sorting through reverse iterators leaves the highest value first.
        std::sort(ys.rbegin(), ys.rend());
        return ys;
    }
    /// The items still stand one height apart, whatever wrapped.
    void ExpectAStrip() const {
        auto ys = Heights();
        // Works on sorted heights rather than item numbers, since a wrapped item changes its place
        // in the order but not the spacing.
        for (size_t i = 1; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i - 1] - ys[i], reel->ItemHeight(), 0.5f) << "items " << i - 1 << " and " << i;
    }
    // The path points into this fixture's own folder, so it is reset before that member is
    // destroyed.
    void TearDown() override {
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
    }
    Reel* reel = nullptr;
    ZoltTest::TempFolder folder;
};

TEST_F(ReelTest, FiveItemsStandBelowInAndAboveTheWindowWhichItselfIsHidden) {
    ASSERT_FLOAT_EQ(reel->ItemHeight(), 100);
    // Offsets in item heights, up being positive: item 0 stands 100 below the window, item 1 in
    // it, and items 2 to 4 at 100, 200 and 300 above.
    const float steps[] = {-1, 0, 1, 2, 3};
    for (int i = 0; i < Reel::ItemCount; ++i) {
        ASSERT_NE(reel->Items[static_cast<size_t>(i)].Get(), nullptr);
        EXPECT_EQ(reel->Items[static_cast<size_t>(i)]->GetGameObject().Name(), "Item" + std::to_string(i));
        EXPECT_FLOAT_EQ(reel->ItemY(i), reel->WindowY() + steps[i] * 100) << i;
    }
    EXPECT_FALSE(reel->GetGameObject().GetComponent<Engine::Image>()->Enabled());
}

TEST_F(ReelTest, SpinLoadsTheGivenPicturesRunsDownAtFullSpeedAndWrapsAsAStrip) {
    reel->Spin({"a", "b", "c"});
    EXPECT_EQ(reel->ItemUrl(0), "a");
    EXPECT_EQ(reel->ItemUrl(2), "c");
    // Fewer addresses than items: the others load nothing.
    EXPECT_EQ(reel->ItemUrl(3), "");
    EXPECT_EQ(reel->ItemUrl(4), "");
    // It backs up a little first (ease-in-back), then runs downwards.
    bool backedUp = false;
    for (int i = 0; i < 20; ++i) {
        Step();
        // A positive speed is upwards. It lasts for just part of these frames, so the flag keeps
        // it once seen.
        backedUp = backedUp || reel->CurrentSpeed() > 0;
    }
    EXPECT_TRUE(backedUp);
    // With the 20 frames before, 80 have passed, about 1.3 s, which is beyond the one second of
    // acceleration.
    Step(60);
    EXPECT_NEAR(reel->CurrentSpeed(), -reel->MaxSpeed, 1);
    // Two more seconds at 800 units a second: each item passes the window several times, and the
    // window always shows an item.
    float travelled = 0;
    float first = reel->ItemY(0);
    for (int frame = 0; frame < 120; ++frame) {
        float y = reel->ItemY(0);
        Step();
        // Running down lowers the height, while a wrap lifts the item back to the top; that jump
        // is skipped so that the sum holds downward travel alone.
        if (reel->ItemY(0) < y) travelled += y - reel->ItemY(0);
        float nearest = 1e9f;
        for (float h : Heights())
            nearest = std::min(nearest, std::abs(h - reel->WindowY()));
        // Items stand 100 apart, so the nearest one can be at most 50 from the window's middle; a
        // larger distance would mean a gap in the strip.
        EXPECT_LE(nearest, reel->ItemHeight() / 2 + 0.5f) << "frame " << frame;
        ExpectAStrip();
        // Ends at the first bad frame, as the same fault would otherwise be reported for up to 120
        // frames.
        if (HasFailure()) return;
    }
    // (a frame in which item 0 wraps is not counted)
    EXPECT_NEAR(travelled, 2 * reel->MaxSpeed, 50);
    // Two seconds at 800 make 1600 units, a little over three rounds of the 500-unit strip, so
    // item 0 does not end where it began.
    EXPECT_NE(reel->ItemY(0), first);
}

TEST_F(ReelTest, StopBringsTheMiddleItemIntoTheWindowAndRaisesStoppedOnceAfterTheSettle) {
    // Both passes use the same reel, so the second also shows that it can spin again after a stop.
    // An empty address leaves the middle item's picture as it was.
    for (const char* url : {"found", ""}) {
        SCOPED_TRACE(*url ? "with a picture" : "without a picture");
        reel->Spin({"a", "b", "c", "d", "e"});
        Step(97); // somewhere between two items
        int stopped = 0;
        int handler = reel->Stopped.Add([&] { ++stopped; });
        // The middle of the five by height, taken before the stop.
        std::vector<std::pair<float, int>> byHeight;
        for (int i = 0; i < Reel::ItemCount; ++i)
            byHeight.push_back({reel->ItemY(i), i});
        std::sort(byHeight.rbegin(), byHeight.rend());
        // With five items in descending order, index 2 has two above it and two below.
        int middle = byHeight[2].second;
        // Read before the stop, which may replace the address.
        std::string before = reel->ItemUrl(middle);
        reel->Stop(url);
        EXPECT_EQ(reel->CurrentSpeed(), 0);
        EXPECT_EQ(reel->StopImage(), reel->Items[static_cast<size_t>(middle)].Get());
        EXPECT_EQ(reel->ItemUrl(middle), *url ? std::string(url) : before);
        // AccelerateTime is one second: nothing before it, exactly once after it.
        Step(55);
        EXPECT_EQ(stopped, 0);
        // 55 frames are about 0.92 s and 65 about 1.08 s, so the event has to fall between the two
        // checks. The 120 frames after that would reveal a second one.
        Step(10);
        EXPECT_EQ(stopped, 1);
        Step(120);
        EXPECT_EQ(stopped, 1);
        EXPECT_NEAR(reel->ItemY(middle), reel->WindowY(), 0.5f);
        ExpectAStrip();
        // The handler refers to a local of this pass and must not be called in the next.
        reel->Stopped.Remove(handler);
    }
}

} // namespace

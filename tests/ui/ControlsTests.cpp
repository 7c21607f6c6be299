/*
 * Tests the UI controls by feeding pointer input into an offscreen world and stepping frames so
 * that the controls react. The fixture builds a button whose listeners count into clicks,
 * longPresses and downs, and Press plays a timed hold on it. Other tests build their own controls,
 * or call an event or a function directly where no frames are needed.
 */
#include "support/RenderTest.h"

#include "app/CircleComponentWithModel.h"
#include "core/Observable.h"
#include "ui/ExtendedButton.h"
#include "ui/ExtendedInputField.h"
#include "ui/ExtendedToggle.h"
#include "ui/GlowButtonEffect.h"
#include "ui/PointerEvent.h"
#include "ui/RaycastFilters.h"

#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/InputDriver.h"
#include "engine/render/Toggle.h"
#include "engine/render/UIRaycaster.h"

using namespace Quarnix::UI;
using Engine::InputDriver;
using Engine::Vector2;

namespace {

class ControlsTest : public ZoltTest::RenderTest {
protected:
    /// An interactable button in the middle of the layout, wired for down and up.
    ExtendedButton* MakeButton(bool wired = true) {
        Engine::GameObject* canvas = MakeCanvas("Canvas");
        Engine::GameObject* o = MakeImage(canvas, "Button", center, {200, 80});
        o->AddComponent<Engine::Button>();
        // Without this component the button still gets clicks but no downs, which
        // WithoutWiringOnlyClicksArrive checks.
        if (wired) o->AddComponent<ExtendedButtonPointerWiring>();
        auto* b = o->AddComponent<ExtendedButton>();
        b->PointerClick.AddListener([this] { ++clicks; });
        b->LongPress.AddListener([this](Engine::PointerEventData&) { ++longPresses; });
        b->PointerDown.AddListener([this] { ++downs; });
        // Gives the new components a frame before input arrives.
        Step();
        return b;
    }
    /// Holds the pointer for `seconds` of game time, then lets go.
    void Press(float seconds) {
        // The down event gets a frame of its own before the counted hold: 0.3 takes 1 + 3 frames
        // of 0.1 s, and 0.6 takes 1 + 6.
        InputDriver::PointerDown(center);
        Step(1, 0.1f);
        for (float t = 0; t < seconds; t += 0.1f)
            Step(1, 0.1f);
        InputDriver::PointerUp(center);
        Step(1, 0.01f);
    }
    Vector2 center{640, 360};
    int clicks = 0, longPresses = 0, downs = 0;
};

TEST_F(ControlsTest, LongPressVersusClick) {
    MakeButton();
    struct Case {
        float held;
        int clicks, longPresses;
    };
    for (Case c : {Case{0.3f, 1, 0}, Case{0.6f, 0, 1}}) {
        // The two holds lie on either side of the long-press limit, and a hold counts as one or
        // the other, not both. downs is not reset, so it adds up to 2 over the cases.
        clicks = longPresses = 0;
        Press(c.held);
        EXPECT_EQ(clicks, c.clicks) << "held " << c.held;
        EXPECT_EQ(longPresses, c.longPresses) << "held " << c.held;
    }
    EXPECT_EQ(downs, 2);
}

TEST_F(ControlsTest, WithoutWiringOnlyClicksArrive) {
    MakeButton(false);
    Press(0.8f);
    EXPECT_EQ(clicks, 1); // no down was seen, so no long press either
    EXPECT_EQ(longPresses, 0);
    EXPECT_EQ(downs, 0);
}

TEST_F(ControlsTest, ANonInteractableButtonRaisesNothing) {
    ExtendedButton* b = MakeButton();
    b->Button()->SetInteractable(false);
    // A short and a long hold, so both the click and the long-press path are tried. The counters
    // only grow, so a sum of 0 means that none of them moved.
    Press(0.1f);
    Press(0.8f);
    EXPECT_EQ(clicks + longPresses + downs, 0);
}

TEST_F(ControlsTest, PointerEventListenersByHandle) {
    PointerEvent e;
    int calls = 0;
    // AddListener answers a handle for this one listener. Two listeners make 2 calls; with the
    // first removed, the next Invoke adds one more and gives 3.
    int first = e.AddListener([&] { ++calls; });
    e.AddListener([&] { ++calls; });
    // An unknown handle is ignored and leaves both listeners in place.
    e.RemoveListener(12345); // never added
    e.Invoke();
    EXPECT_EQ(calls, 2);
    e.RemoveListener(first);
    e.Invoke();
    EXPECT_EQ(calls, 3);
    int data = 0;
    e.AddListener([&](Engine::PointerEventData&) { ++data; });
    Engine::PointerEventData d;
    e.Invoke(d);
    EXPECT_EQ(data, 1);
    EXPECT_EQ(calls, 3); // the argument-less list is separate
    e.RemoveAllListeners();
    e.Invoke();
    EXPECT_EQ(calls, 3);
}

TEST_F(ControlsTest, SettingToggleShowsItsOnObjectFromTheStart) {
    Engine::GameObject* o = MakeImage(MakeCanvas("Canvas"), "Toggle", center, {80, 80});
    // Set without notifying, and with the shown object switched off, so the object can only come
    // on if the component reads the toggle's state when it starts.
    o->AddComponent<Engine::Toggle>()->SetIsOnWithoutNotify(true);
    Engine::GameObject* shown = Engine::GameObject::Create("On", o);
    shown->SetActive(false);
    o->AddComponent<Zolt::UI::Setting::Components::SettingToggle>()->_enable = shown;
    Step(2);
    EXPECT_TRUE(shown->ActiveSelf());
    // The click turns the toggle off, and the object has to follow.
    InputDriver::Click(center);
    Step();
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(ControlsTest, InputFieldCaptionsGreyOut) {
    Engine::GameObject* o = MakeImage(MakeCanvas("Canvas"), "Field", center, {300, 60});
    auto* caption = Engine::GameObject::Create("Caption", o)->AddComponent<Engine::Text>();
    auto* hidden = Engine::GameObject::Create("Hidden", o);
    auto* hiddenText = hidden->AddComponent<Engine::Text>();
    // An inactive caption must be tinted too, or it would show the wrong colour when it is
    // switched on later.
    hidden->SetActive(false);
    auto* field = o->AddComponent<Zolt::UI::Components::ExtendedInputField>();
    field->SetInteractable(false);
    // Checked without a Step: the colours change within SetInteractable itself.
    EXPECT_EQ(caption->GetColor(), Engine::Color::FromRgb(0x9b9b9b));
    EXPECT_EQ(hiddenText->GetColor(), Engine::Color::FromRgb(0x9b9b9b));
    field->SetInteractable(true);
    EXPECT_EQ(caption->GetColor(), Engine::Color::White());
}

TEST_F(ControlsTest, RaycastFiltersLetThroughOrNot) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    Engine::GameObject* below = MakeImage(canvas, "Below", center, {200, 200});
    // Same place and size as the one before, but created later, so it lies on top and takes the
    // first hit.
    Engine::GameObject* above = MakeImage(canvas, "Above", center, {200, 200});
    Vector2 screen = Engine::InputDriver::ToScreen(center, Engine::PointSpace::Reference);
    EXPECT_EQ(Engine::UIRaycaster::RaycastWidgets(screen), above);
    // The object stays where it is but no longer takes the ray, which falls through to the one
    // below.
    above->AddComponent<GraphicIgnoreRaycast>();
    EXPECT_EQ(Engine::UIRaycaster::RaycastWidgets(screen), below);
}

TEST_F(ControlsTest, GlowPingPongsBetweenColours) {
    using Zolt::UI::Components::GlowButtonEffect;
    // The value climbs from 0 to the length and comes back, repeating after twice the length. With
    // length 0.1, 0.15 is 0.05 past the top and so gives 0.05 on the way down.
    EXPECT_FLOAT_EQ(GlowButtonEffect::PingPong(0.05f, 0.1f), 0.05f);
    EXPECT_FLOAT_EQ(GlowButtonEffect::PingPong(0.15f, 0.1f), 0.05f);
    // Float rounding may leave a tiny remainder at the turning point, hence the tolerance.
    EXPECT_NEAR(GlowButtonEffect::PingPong(0.2f, 0.1f), 0.0f, 1e-6);
}

// A minimal model whose value shows which choice is selected.
struct Choice : Quarnix::Core::Observable {
    explicit Choice(int v) : value(v) {}
    int value;
};

TEST_F(ControlsTest, CyclingSelectorWrapsAround) {
    Engine::GameObject* canvas = MakeCanvas("Canvas");
    auto arrow = [&](const char* name, Vector2 at) {
        Engine::GameObject* o = MakeImage(canvas, name, at, {60, 60});
        o->AddComponent<Engine::Button>();
        // The arrows get no pointer wiring, since clicks arrive without it.
        return o->AddComponent<ExtendedButton>();
    };
    auto* selector = Engine::GameObject::Create("Selector", canvas)
                         ->AddComponent<Zolt::UI::Components::CircleComponentWithModel<Choice>>();
    selector->_left = arrow("Left", {400, 360});
    selector->_right = arrow("Right", {880, 360});
    std::vector<std::shared_ptr<Choice>> choices{std::make_shared<Choice>(1), std::make_shared<Choice>(2),
                                                 std::make_shared<Choice>(3)};
    selector->Init(choices);
    Step(2);
    // The selector starts on choice 1, so one step left has to wrap to 3, and one step right from
    // there back to 1.
    InputDriver::Click({400, 360});
    Step();
    EXPECT_EQ(selector->Model()->value, 3); // left of the first is the last
    InputDriver::Click({880, 360});
    Step();
    EXPECT_EQ(selector->Model()->value, 1); // right of the last is the first
}

} // namespace

/*
 * Checks interactive widgets by playing pointer, key and text input into a scene and comparing the
 * state they end up in. Each test builds a canvas with a widget on it, then sends InputDriver
 * events and advances frames with Step before most of its checks. Counters and vectors captured by
 * reference in listeners show how often a widget notified and with what value, so listeners are
 * added before the input they should see. Positions are layout coordinates with y growing upward,
 * and {640, 360} is where the tested widgets are centred. The caret test goes further and counts
 * pixels of the drawn frame.
 */
#include "support/RenderTest.h"

#include "engine/render/Button.h"
#include "engine/render/Input.h"
#include "engine/render/InputDriver.h"
#include "engine/render/InputField.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/Slider.h"
#include "engine/render/Text.h"
#include "engine/render/Toggle.h"

#include <SDL2/SDL.h>

using namespace Engine;

namespace ZoltTest {
namespace {

TEST_F(RenderTest, ButtonClicksOnlyWhileInteractableAndShowsItsStateTint) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeImage(canvas, "Play", {640, 360}, {240, 80}, {1, 0.7f, 0.1f, 1});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });
    Step();

    // Press and release are split by a frame so that the pressed tint can be seen while the
    // pointer is still down. The click itself is counted after the release over the same button.
    InputDriver::PointerDown({640, 360});
    Step();
    EXPECT_EQ(o->GetComponent<Image>()->Tint(), button->Colors.Pressed);
    InputDriver::PointerUp({640, 360});
    Step();
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    // The counter is not reset between the phases, so a total that stays at 1 shows that this
    // click was refused.
    InputDriver::Click({640, 360});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o->GetComponent<Image>()->Tint(), button->Colors.Disabled);

    // A canvas group above makes it non-interactable too.
    button->SetInteractable(true);
    // The button's own flag is true again by now, so only the group on its ancestor can hold the
    // count at 1.
    canvas->AddComponent<CanvasGroup>()->Interactable = false;
    InputDriver::Click({640, 360});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RenderTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeImage(canvas, "Sound", {640, 360}, {60, 60});
    GameObject* check = MakeImage(o, "Check", {640, 360}, {40, 40});
    auto* toggle = o->AddComponent<Toggle>();
    toggle->Checkmark = check->GetComponent<Image>();
    std::vector<bool> changes;
    toggle->OnValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Step();
    // The toggle starts off, and one frame is enough for it to disable the checkmark image it was
    // given.
    EXPECT_FALSE(check->GetComponent<Image>()->Enabled());

    InputDriver::Click({640, 360});
    Step();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->GetComponent<Image>()->Enabled());
    toggle->SetIsOn(true); // no change, no notification
    // This does change the value, from true to false, yet adds nothing to the list, which still
    // holds only the entry from the click.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(RenderTest, SliderFollowsThePointerWithinItsRange) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeImage(canvas, "Volume", {640, 360}, {400, 20});
    auto* slider = o->AddComponent<Slider>();
    slider->MinValue = 0;
    slider->MaxValue = 10;
    slider->WholeNumbers = true;
    GameObject* fill = GameObject::Create("Fill", o);
    slider->FillRect = fill->AddComponent<RectTransform>();
    std::vector<float> values;
    slider->OnValueChanged.AddListener([&](float v) { values.push_back(v); });

    // The slider is 400 wide around x 640, so it spans 440 to 840. Pressing at 540 is 100 / 400 =
    // 0.25 of the range 0 to 10, which is 2.5 before rounding.
    InputDriver::PointerDown({540, 360}); // a quarter of the way
    InputDriver::PointerMove({900, 360}); // dragged past the end
    InputDriver::PointerUp({900, 360});
    Step();
    // Press and move each report a value. The release at 900 leaves the value at 10 and so reports
    // nothing more.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], 3); // 2.5 rounded
    EXPECT_FLOAT_EQ(values[1], 10);
    EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax.x, 1);
}

TEST_F(RenderTest, InputFieldTakesTypedTextAtTheCaretUntilEnter) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeImage(canvas, "Name", {640, 360}, {300, 50});
    GameObject* label = MakeRect(o, "Text", {640, 360}, {280, 40});
    auto* field = o->AddComponent<InputField>();
    field->TextComponent = label->AddComponent<Text>();
    field->CharacterLimit = 6;
    std::vector<std::string> ended;
    field->OnEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    // The field has no focus before the click, so this text must not reach it.
    InputDriver::TypeText("ignored");
    InputDriver::Click({640, 360});
    InputDriver::TypeText("Zölt");
    // Moves the caret from the end of "Zölt" to between "l" and "t", so the backspace leaves "Zöt"
    // with the caret before the "t".
    InputDriver::Key(SDLK_LEFT);
    InputDriver::Key(SDLK_BACKSPACE); // removes the two-byte ö? no: removes "l"
    InputDriver::TypeText("XYZW");    // limited to 6 characters
    Step();
    EXPECT_TRUE(field->IsFocused());
    // Three characters were left, so X, Y and Z fit and W is dropped. The limit counts characters,
    // not bytes: this text has 6 characters but takes 7 bytes in UTF-8.
    EXPECT_EQ(field->GetText(), "ZöXYZt");
    EXPECT_EQ(label->GetComponent<Text>()->GetText(), "ZöXYZt");

    InputDriver::Key(SDLK_RETURN);
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ZöXYZt"}));
}

TEST_F(RenderTest, TheCaretOfAFocusedFieldStandsInItsTextLine) {
    // A dark field with its text line inset: the caret is the only light thing drawn. Empty, it
    // stands at the line's start (left-aligned) or middle (centred), in the line's vertical middle;
    // after typing, right after the text.
    struct Case {
        const char* Name;
        TextAnchor Alignment;
        const char* Typed;
        float CaretX; // layout x the caret must be near
        // A negative value selects the typed case, where the expected place is worked out from the
        // text's width instead of from CaretX.
        float Tolerance;
    };
    const Case cases[] = {
        {"empty, left", TextAnchor::MiddleLeft, "", 500, 4},
        {"empty, centred", TextAnchor::MiddleCenter, "", 640, 4},
        {"typed, left", TextAnchor::MiddleLeft, "Zolt", 500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case gets a fresh world. The last SetUp is matched by the TearDown that the test
        // framework runs itself.
        TearDown();
        SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        MakeImage(canvas, "Back", {640, 360}, {1280, 720}, {0, 0, 0, 1});
        GameObject* o = MakeImage(canvas, "Name", {640, 360}, {320, 80}, {0.1f, 0.1f, 0.1f, 1});
        // The line covers x 500 to 780 and y 340 to 380, inside a field covering 480 to 800 and
        // 320 to 400. The pixel areas below are derived from these edges.
        GameObject* label = MakeRect(o, "Text", {640, 360}, {280, 40});
        auto* text = label->AddComponent<Text>();
        text->Alignment = c.Alignment;
        text->FontSize = 24;
        auto* field = o->AddComponent<InputField>();
        field->TextComponent = text;
        InputDriver::Click({640, 360});
        if (*c.Typed) InputDriver::TypeText(c.Typed);
        Step(2);
        ASSERT_TRUE(field->IsFocused());
        ASSERT_GE(text->Caret(), 0);
        // The backdrop is black and the field is 0.1 in each channel, so neither can pass the 0.6
        // threshold.
        auto light = [](Color p) { return p.r > 0.6f && p.g > 0.6f && p.b > 0.6f; };
        // Nothing light in the field outside its text line (its corners included).
        EXPECT_EQ(CountFramePixels({480, 381}, {800, 400}, light), 0) << "above the line";
        EXPECT_EQ(CountFramePixels({480, 320}, {800, 339}, light), 0) << "below the line";
        EXPECT_EQ(CountFramePixels({480, 320}, {499, 400}, light), 0) << "left of the line";
        if (c.Tolerance > 0) {
            // The caret alone: a thin upright bar at its place, over the line's middle.
            EXPECT_GT(CountFramePixels({c.CaretX - c.Tolerance, 355}, {c.CaretX + c.Tolerance, 365}, light),
                      8);
            // For the centred case this covers x 500 to 635 and the next check 645 to 780, leaving
            // only the caret's own strip out.
            EXPECT_EQ(CountFramePixels({500, 341}, {c.CaretX - c.Tolerance - 1, 379}, light), 0);
            EXPECT_EQ(CountFramePixels({c.CaretX + c.Tolerance + 1, 341}, {780, 379}, light), 0);
        } else {
            // Typed: the text and the caret right after it.
            Vector2 size = text->PreferredSize();
            // Left-aligned text begins at the line's left edge, 640 - 140 = 500, so its preferred
            // width gives the place where the caret must follow.
            float end = 500 + size.x;
            EXPECT_GT(CountFramePixels({end - 2, 352}, {end + 6, 368}, light), 8);
            EXPECT_EQ(CountFramePixels({end + 8, 341}, {780, 379}, light), 0);
        }
    }
}

TEST_F(RenderTest, TextSetWhileTheFieldIsFocusedIsTypedOnAtItsEnd) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* o = MakeImage(canvas, "Name", {640, 360}, {300, 50});
    auto* field = o->AddComponent<InputField>();
    field->TextComponent = MakeRect(o, "Text", {640, 360}, {280, 40})->AddComponent<Text>();
    InputDriver::Click({640, 360});
    Step();
    ASSERT_TRUE(field->IsFocused());
    field->SetText("Ada");
    // Setting text puts the caret behind its last character at once, without a frame in between.
    EXPECT_EQ(field->CaretPosition(), 3u);
    InputDriver::TypeText("m");
    Step();
    EXPECT_EQ(field->GetText(), "Adam");
    // Shorter text set by code keeps the caret within it.
    field->SetText("Al");
    // The caret stood at 4 after "Adam", beyond the end of "Al". It has to be at 2 for the
    // backspace to remove the "l".
    InputDriver::Key(SDLK_BACKSPACE);
    Step();
    EXPECT_EQ(field->GetText(), "A");
}

TEST_F(RenderTest, BackKeyIsQueryableForOneFrameAndCallsListeners) {
    int calls = 0;
    int id = Input::AddBackListener([&] { ++calls; });
    InputDriver::Key(SDLK_ESCAPE);
    Step();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_FALSE(Input::BackPressed());
    // Removing the listener stops only the callback: the next press can still be queried, while
    // the call count stays at 1.
    Input::RemoveBackListener(id);
    InputDriver::Key(SDLK_ESCAPE);
    Step();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_EQ(calls, 1);
}

TEST_F(RenderTest, ScrollAreaKeepsItsContentOverTheViewport) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeImage(canvas, "List", {640, 360}, {300, 200});
    view->AddComponent<RectMask>();
    GameObject* content = GameObject::Create("Content", view);
    auto* crt = content->AddComponent<RectTransform>();
    // Anchors and pivot hang the content from the viewport's top edge at full width. It is 600
    // high in a view of 200, which leaves 400 to scroll, and a normalized y of 1 means the top.
    crt->AnchorMin = {0, 1};
    crt->AnchorMax = {1, 1};
    crt->Pivot = {0.5f, 1};
    crt->SizeDelta = {0, 600};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->Content = crt;
    Step();
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4);

    InputDriver::PointerDown({640, 300});
    InputDriver::PointerMove({640, 450}); // drag up by 150: content moves up
    InputDriver::PointerUp({640, 450});
    Step();
    EXPECT_NEAR(crt->AnchoredPosition.y, 150, 1.01);
    InputDriver::PointerDown({640, 300});
    // The drag of 400 starts from an offset of 150 and would reach 550, so the limit of 400 is
    // what stops it. The pointer also leaves the viewport, whose top is at 460, without ending the
    // drag.
    InputDriver::PointerMove({640, 700}); // past the end: stops at the bottom
    InputDriver::PointerUp({640, 700});
    Step();
    EXPECT_NEAR(crt->AnchoredPosition.y, 400, 1e-3);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4);
}

} // namespace
} // namespace ZoltTest

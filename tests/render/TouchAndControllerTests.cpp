/*
 * Synthetic touch, pointer, wheel and controller input is fed in through InputDriver or SDL, and
 * the tests check what reaches the objects on a canvas and what the Input queries report. Two
 * targets write the events they receive into one shared log, which keeps the order across both
 * objects; Take empties it between checks. Queued input is handled in a frame, so a Step comes
 * before each check, and input meant for separate frames needs a Step in between. The controller
 * tests use made-up ids for plain events and an SDL virtual joystick for the full path from
 * plugging in to pulling out.
 */
#include "support/RenderTest.h"

#include "engine/render/EventInterfaces.h"
#include "engine/render/Input.h"
#include "engine/render/InputDriver.h"
#include "engine/render/InputSystem.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

using namespace Engine;

namespace ZoltTest {
namespace {

/// Records drags and scrolls: "<object>:<event>".
class Target : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IScrollHandler {
public:
    // The log is kept by reference and not owned, so it has to outlive the component.
    explicit Target(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("begindrag", d); }
    void OnDrag(PointerEventData& d) override { Add("drag", d); }
    // The amount is cut to a whole number, so a delta of -1 is logged as "scroll-1" and one of 0.5
    // would be "scroll0". A scroll leaves the remembered position as it was.
    void OnScroll(PointerEventData& d) override {
        _log.push_back(GetGameObject().Name() + ":scroll" +
                       std::to_string(static_cast<int>(d.ScrollDelta.y)));
    }
    // Where the latest press, release or drag event took place, in screen coordinates.
    Vector2 last;

private:
    void Add(const char* what, PointerEventData& d) {
        last = d.Position;
        _log.push_back(GetGameObject().Name() + ":" + what);
    }
    std::vector<std::string>& _log;
};

class InputDevicesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        input = world->GetSystem<InputSystem>();
        ASSERT_TRUE(input->Controllers().Enable()) << SDL_GetError();
        // Enabling controllers can queue events for devices already attached; dropping them lets a
        // test start with an empty queue.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        canvas = MakeCanvas("Canvas");
        // Left covers x 250 to 550 and Right x 750 to 1050, both y 210 to 510. The gap between
        // them gives a drag a place with no target under it.
        left = MakeImage(canvas, "Left", {400, 360}, {300, 300});
        right = MakeImage(canvas, "Right", {900, 360}, {300, 300});
        leftTarget = left->AddComponent<Target>(log);
        right->AddComponent<Target>(log);
    }
    // Hands over what was logged since the last call and clears it, so an expectation covers just
    // the steps in between.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    InputSystem* input = nullptr;
    GameObject *canvas = nullptr, *left = nullptr, *right = nullptr;
    Target* leftTarget = nullptr;
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

TEST_F(InputDevicesTest, TheFirstFingerIsThePointerAndSdlsMouseCopyOfItIsLeftOut) {
    InputDriver::FingerDown(7, {400, 360});
    // SDL's copy of the touch as a mouse press must not press a second time.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    // The copy lies over Right while the finger is on Left, so taking it for a real press would
    // show up as an event on Right.
    copy.button.x = 900;
    copy.button.y = 360;
    InputDriver::Push(copy);
    Step();
    EXPECT_EQ(Take(), (Events{"Left:down"}));
    EXPECT_EQ(input->TouchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(SDL_BUTTON_LEFT));

    // A move of 30 units is enough to start a drag, and the first drag event follows in the same
    // frame.
    InputDriver::FingerMove(7, {430, 360});
    Step();
    EXPECT_EQ(Take(), (Events{"Left:begindrag", "Left:drag"}));
    EXPECT_NEAR(leftTarget->last.x, Screen::ReferenceToScreen({430, 360}).x, 1);

    // A second finger is counted and its movement summed, and moves no pointer.
    InputDriver::FingerDown(8, {900, 200});
    Step();
    // Two moves in one frame add up: (50, 0) and (50, -20) make (100, -20), the same as the last
    // position minus the one where the finger came down.
    InputDriver::FingerMove(8, {950, 200});
    InputDriver::FingerMove(8, {1000, 180});
    Step();
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(input->TouchCount(), 2);
    Vector2 moved = Input::SecondaryTouchDelta();
    Vector2 expected = Screen::ReferenceToScreen({1000, 180}) - Screen::ReferenceToScreen({900, 200});
    EXPECT_NEAR(moved.x, expected.x, 1);
    EXPECT_NEAR(moved.y, expected.y, 1);
    Step();
    EXPECT_EQ(Input::SecondaryTouchDelta(), (Vector2{0, 0})) << "a frame's movement is that frame's";

    // The second finger leaving ends nothing; the first one's leaving ends the press.
    InputDriver::FingerUp(8, {1000, 180});
    Step();
    EXPECT_EQ(Take(), Events{});
    InputDriver::FingerUp(7, {430, 360});
    Step();
    EXPECT_EQ(Take(), (Events{"Left:up"}));
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(SDL_BUTTON_LEFT));

    // With the first finger gone, the next one to touch is the pointer.
    InputDriver::FingerDown(9, {900, 360});
    Step();
    EXPECT_EQ(Take(), (Events{"Right:down"}));
}

TEST_F(InputDevicesTest, DuringADragTheWheelGoesToTheDraggedObjectElseToTheOneUnderThePointer) {
    // The wheel event carries no position here, so the pointer is moved over Right first.
    InputDriver::PointerMove({900, 360});
    InputDriver::Scroll(2);
    Step();
    EXPECT_EQ(Take(), (Events{"Right:scroll2"}));

    InputDriver::PointerDown({400, 360});
    Step();
    InputDriver::PointerMove({700, 360}); // dragged from Left, over nothing
    Step();
    InputDriver::PointerMove({900, 360}); // over Right now
    Step();
    // Throws away the press and drag records, leaving the scroll as the one entry to compare.
    Take();
    InputDriver::Scroll(-1);
    Step();
    EXPECT_EQ(Take(), (Events{"Left:scroll-1"}));
    // The release ends the drag, so the next scroll goes by the pointer's position again and
    // reaches Right.
    InputDriver::PointerUp({900, 360});
    Step();
    Take();
    InputDriver::Scroll(1);
    Step();
    EXPECT_EQ(Take(), (Events{"Right:scroll1"}));
}

TEST_F(InputDevicesTest, ControllerEventsSetAxesAndButtonsAndARemovedControllerLeavesNothingHeld) {
    // Ids 3 and 4 are the test's own. Axis and button state is kept by id, without a device having
    // been opened for it.
    InputDriver::ControllerAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -0.5f);
    InputDriver::ControllerAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    InputDriver::ControllerButton(3, SDL_CONTROLLER_BUTTON_A, true);
    // A second controller: the axis reads the one deflected furthest.
    InputDriver::ControllerAxis(4, SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    Step();
    EXPECT_NEAR(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTX), 0.9f, 1e-3);
    EXPECT_NEAR(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1, 1e-3);
    EXPECT_TRUE(Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A));
    Step();
    EXPECT_FALSE(Input::GetControllerButtonDown(SDL_CONTROLLER_BUTTON_A)) << "a press counts in its frame";
    EXPECT_TRUE(Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removed event SDL puts the instance id in this field, the same id the axis and button
    // events carry.
    removed.cdevice.which = 4;
    InputDriver::Push(removed);
    Step();
    // With controller 4 and its 0.9 gone, the axis falls back to the -0.5 that controller 3 still
    // holds, so one controller's value must not overwrite another's.
    EXPECT_NEAR(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTX), -0.5f, 1e-3);
    removed.cdevice.which = 3;
    InputDriver::Push(removed);
    Step();
    EXPECT_EQ(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTX), 0);
    EXPECT_EQ(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0);
    EXPECT_FALSE(Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(input->Controllers().Count(), 0);

    // An added event for a device that is not there (gone again before it was opened).
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added event this field is a device index, not an instance id. Nothing is attached at
    // index 12, so opening it fails and the count has to stay at 0.
    added.cdevice.which = 12;
    InputDriver::Push(added);
    Step();
    EXPECT_EQ(input->Controllers().Count(), 0);
}

TEST_F(InputDevicesTest, AControllerPluggedInIsOpenedAndReportsAndPulledOutIsClosed) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Covering the full range of controller axes and buttons lets the SDL_CONTROLLER values serve
    // as the virtual joystick's own axis and button numbers below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // The second round checks that a pad can be plugged in again after the first was closed, with
    // no state left from it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The index is a place in SDL's current device list, while the instance id names this one
        // connection; looking up an open joystick takes the id.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        Step(2);
        EXPECT_EQ(input->Controllers().Count(), 1);
        // SDL finds a joystick by instance id only while it is open, and this test does not open
        // it, so a result means the input system did.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
        ASSERT_NE(joystick, nullptr) << "the added controller is open";
        // The virtual pad's own state reaches the game as SDL's controller events.
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        // SDL picks up the virtual state when it next updates its joysticks and queues controller
        // events from it, so the values are read after two frames.
        Step(2);
        EXPECT_NEAR(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTY), -1, 1e-3);
        EXPECT_TRUE(Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A));
        // Pulled out while the stick is pushed and A held.
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
        Step(2);
        EXPECT_EQ(input->Controllers().Count(), 0);
        EXPECT_EQ(Input::GetControllerAxis(SDL_CONTROLLER_AXIS_LEFTY), 0);
        EXPECT_FALSE(Input::GetControllerButton(SDL_CONTROLLER_BUTTON_A));
    }
}

} // namespace
} // namespace ZoltTest

/*
 * Scripted pointer input is pushed through the event system and the exact order of callbacks that
 * reach the components is compared with a list. A Recorder on a widget or scene object appends
 * "<object>:<event>" to the log owned by the fixture, so events of several objects keep their
 * relative order. Each check steps a frame after the input and then calls Take, which also empties
 * the log, so a list covers just what happened since the previous one. That is why later lists in
 * a test begin with the exit from the object hovered before.
 */
#include "support/RenderTest.h"

#include "engine/Picking.h"
#include "engine/render/Camera.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/EventSystem.h"
#include "engine/render/InputDriver.h"

#include <SDL2/SDL.h>

using namespace Engine;

namespace ZoltTest {
namespace {

/// Records every pointer event it receives as "<object>:<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is held by reference, so the recorders of one test all write into the fixture's
    // single vector.
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    // Keeps the values of the latest drag, overwriting earlier ones, so a test reads the state
    // after the last move.
    void OnDrag(PointerEventData& d) override {
        Add("drag");
        lastDelta = d.Delta;
        pressPosition = d.PressPosition;
    }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
    Vector2 lastDelta, pressPosition;

private:
    void Add(const char* what) { _log.push_back(GetGameObject().Name() + ":" + what); }
    std::vector<std::string>& _log;
};

// Refuses every point, whatever the camera, which takes the widget it sits on out of the hit test.
class Veto : public Component, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2, Camera*) override { return false; }
};

class PointerTest : public RenderTest {
protected:
    Recorder* Record(GameObject* o) { return o->AddComponent<Recorder>(log); }
    // Copies before clearing, because the recorders go on writing into this same vector.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

TEST_F(PointerTest, TopmostWidgetTakesThePressByCanvasOrderThenHierarchy) {
    // The canvas with the higher order is created first, so creation order alone would not give
    // the expected winner.
    GameObject* high = MakeCanvas("High", 5);
    GameObject* low = MakeCanvas("Low", 1);
    Record(MakeImage(low, "LowA", {640, 360}, {300, 300}));
    Record(MakeImage(high, "HighA", {640, 360}, {100, 100}));
    Record(MakeImage(high, "HighB", {660, 360}, {100, 100})); // later sibling draws on top

    // x = 650 lies in HighA (590 to 690), HighB (610 to 710) and LowA (490 to 790), so all three
    // compete for the press.
    InputDriver::Click({650, 360});
    Step();
    EXPECT_EQ(Take(), (Events{"HighB:enter", "HighB:down", "HighB:up", "HighB:click"}));

    InputDriver::Click({600, 360}); // only HighA there in the high canvas
    Step();
    // The exit from the old widget is delivered before the enter of the new one, and both before
    // the press.
    EXPECT_EQ(Take(), (Events{"HighB:exit", "HighA:enter", "HighA:down", "HighA:up", "HighA:click"}));

    InputDriver::Click({520, 360}); // outside the high canvas's widgets
    Step();
    EXPECT_EQ(Take(), (Events{"HighA:exit", "LowA:enter", "LowA:down", "LowA:up", "LowA:click"}));
}

TEST_F(PointerTest, HandlersOnParentsReceiveEventsOfChildWidgets) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas, "Panel", {640, 360}, {400, 400});
    Record(panel);
    // The icon is what gets hit but has no recorder, so the events must climb to the panel to be
    // logged.
    MakeImage(panel, "Icon", {640, 360}, {50, 50});
    InputDriver::Click({640, 360});
    Step();
    EXPECT_EQ(Take(), (Events{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(PointerTest, FiltersGroupsAndNonTargetsLetThePointerThrough) {
    GameObject* canvas = MakeCanvas("Canvas");
    Record(MakeImage(canvas, "Under", {640, 360}, {300, 300}));
    // Three widgets cover the same point above Under, each opened to the pointer in a different
    // way: a raycast filter, RaycastTarget and a group's BlocksRaycasts. Each has a recorder, so
    // one that wrongly took the pointer would appear in the list.
    GameObject* vetoed = MakeImage(canvas, "Vetoed", {640, 360}, {100, 100});
    Record(vetoed);
    vetoed->AddComponent<Veto>();
    GameObject* ghost = MakeImage(canvas, "Ghost", {640, 360}, {100, 100});
    Record(ghost);
    ghost->GetComponent<Image>()->RaycastTarget = false;
    GameObject* grouped = MakeImage(canvas, "Grouped", {640, 360}, {100, 100});
    Record(grouped);
    grouped->AddComponent<CanvasGroup>()->BlocksRaycasts = false;

    InputDriver::Click({640, 360});
    Step();
    EXPECT_EQ(Take(), (Events{"Under:enter", "Under:down", "Under:up", "Under:click"}));
}

TEST_F(PointerTest, WithoutAWidgetThePressGoesToThePickedObject) {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    // This is half the visible height: 5 gives 10 units over 720 pixels, hence the 72 pixels per
    // unit used below.
    cam->AddComponent<Camera>()->OrthographicSize = 5;
    GameObject* disc = GameObject::Create("Disc");
    Record(disc);
    Vector3 seenOrigin, seenDirection;
    // Answers with the disc when the ray starts within half a unit of (2, 1) in x and y, and
    // stores the ray for the checks below.
    Picking::SetPicker([&](Vector3 origin, Vector3 direction, float) -> std::optional<PickHit> {
        seenOrigin = origin;
        seenDirection = direction;
        if (std::fabs(origin.x - 2) < 0.5f && std::fabs(origin.y - 1) < 0.5f)
            return PickHit{disc, {2, 1, 0}, {}, 10};
        return std::nullopt;
    });
    GameObject* canvas = MakeCanvas("Canvas");
    Record(MakeImage(canvas, "Hud", {100, 700}, {200, 40}));

    // World (2, 1) with 72 pixels per unit from the centre of a 1280 × 720 window.
    Vector2 onDisc{640 + 2 * 72, 360 + 72};
    InputDriver::Click(onDisc, PointSpace::Screen);
    Step();
    EXPECT_EQ(Take(), (Events{"Disc:enter", "Disc:down", "Disc:up", "Disc:click"}));
    // The ray starts at the camera's own depth and runs along +z, as expected of an orthographic
    // view.
    EXPECT_NEAR(seenOrigin.z, -10, 1e-4);
    EXPECT_EQ(seenDirection, (Vector3{0, 0, 1}));

    InputDriver::Click({100, 700}); // the widget wins over the pitch
    Step();
    EXPECT_EQ(Take(), (Events{"Disc:exit", "Hud:enter", "Hud:down", "Hud:up", "Hud:click"}));
}

TEST_F(PointerTest, DragSequenceAndNoClickWhenReleasedElsewhere) {
    GameObject* canvas = MakeCanvas("Canvas");
    Recorder* a = Record(MakeImage(canvas, "A", {400, 360}, {100, 100}));
    Record(MakeImage(canvas, "B", {800, 360}, {100, 100}));

    InputDriver::PointerDown({400, 360});
    Step();
    InputDriver::PointerMove({402, 360}); // below the drag threshold
    Step();
    // Both moves fall in one frame but are delivered one by one: the first crosses the threshold
    // and gives begindrag and drag, the second gives the exit, the enter and another drag.
    InputDriver::PointerMove({430, 360});
    InputDriver::PointerMove({800, 360});
    Step();
    InputDriver::PointerUp({800, 360});
    Step();
    // The drag stays with A even over B, and so do up and enddrag. No click follows, because the
    // release was over another object.
    EXPECT_EQ(Take(), (Events{"A:enter", "A:down", "A:begindrag", "A:drag", "A:exit", "B:enter", "A:drag",
                              "A:up", "A:enddrag"}));
    // Delta counts from the previous move, 800 - 430 = 370, and not from the press, which would
    // give 400.
    EXPECT_NEAR(a->lastDelta.x, 370, 1.01);
    EXPECT_NEAR(a->pressPosition.x, 400, 1.01);

    // A press that moves off and back without dragging far still clicks only on the same object.
    InputDriver::PointerDown({800, 360});
    InputDriver::PointerUp({400, 360});
    Step();
    Events events = Take();
    // Counts clicks instead of comparing the whole list, since the other events do not matter
    // here.
    EXPECT_EQ(std::count(events.begin(), events.end(), "A:click"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "B:click"), 0);
}

TEST_F(PointerTest, DisabledEventSystemBlocksPointerEvents) {
    GameObject* canvas = MakeCanvas("Canvas");
    Record(MakeImage(canvas, "A", {640, 360}, {100, 100}));
    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Step();
    events->SetEnabled(false);
    InputDriver::Click({640, 360});
    Step();
    EXPECT_TRUE(Take().empty());
    events->SetEnabled(true);
    InputDriver::Click({640, 360});
    Step();
    // The list starts with enter, so the click made while the system was off neither marked A as
    // hovered nor was replayed later.
    EXPECT_EQ(Take(), (Events{"A:enter", "A:down", "A:up", "A:click"}));
}

} // namespace
} // namespace ZoltTest

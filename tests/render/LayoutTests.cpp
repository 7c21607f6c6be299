/*
 * Checks where anchored rectangles land on screen for windows of several shapes. The parameterized
 * test resizes the display, builds a small canvas tree and compares each ScreenRect with values
 * worked out from a 1280 by 720 reference layout. The last test stays in canvas units and checks
 * how a panel's local scale reaches its child.
 */
#include "support/RenderTest.h"

#include "engine/render/Screen.h"

using namespace Engine;

namespace ZoltTest {
namespace {

struct WindowCase {
    int Width, Height;
};

class LayoutTest : public RenderTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(LayoutTest, AnchoredRectsScaleUniformlyAndBackgroundsStretch) {
    auto [w, h] = GetParam();
    display->Resize(w, h);
    // The smaller ratio wins, so the layout fits both ways. A 1000x1000 window gives min(0.78,
    // 1.39) = 0.78125, and the 200 by 100 box becomes 156.25 by 78.125.
    float s = std::min(w / 1280.0f, h / 720.0f);

    GameObject* canvas = MakeCanvas("Canvas");
    auto* background = GameObject::Create("Background", canvas)->AddComponent<RectTransform>();
    background->Stretch();
    GameObject* box = MakeRect(canvas, "Box", {640, 360}, {200, 100});
    auto* corner = GameObject::Create("Corner", canvas)->AddComponent<RectTransform>();
    // Anchors and pivot share the top right corner, so the offset of -20 is the gap to the
    // window's edges. At 1920x1080 the scale is 1.5 and the right edge lands at 1890.
    corner->AnchorMin = corner->AnchorMax = corner->Pivot = {1, 1};
    corner->AnchoredPosition = {-20, -20};
    corner->SizeDelta = {50, 50};
    GameObject* child = MakeRect(box, "Child", {640, 360}, {0, 0});
    auto* inner = child->GetComponent<RectTransform>();
    // Spreads the anchors over the left half of the box at full height. With a size of zero and no
    // offset, the anchors alone decide the rectangle.
    inner->AnchorMin = {0, 0};
    inner->AnchorMax = {0.5f, 1};
    inner->AnchoredPosition = {};

    Rect bg = background->ScreenRect();
    EXPECT_NEAR(bg.X, 0, 0.01);
    EXPECT_NEAR(bg.Y, 0, 0.01);
    EXPECT_NEAR(bg.Width, w, 0.01);
    EXPECT_NEAR(bg.Height, h, 0.01);

    Rect r = box->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.Width, 200 * s, 0.01);
    EXPECT_NEAR(r.Height, 100 * s, 0.01);
    EXPECT_NEAR(r.Width / r.Height, 2.0, 1e-4) << "no stretching";
    EXPECT_NEAR(r.Center().x, w / 2.0, 0.01);
    EXPECT_NEAR(r.Center().y, h / 2.0, 0.01);

    Rect c = corner->ScreenRect();
    EXPECT_NEAR(c.XMax(), w - 20 * s, 0.01);
    EXPECT_NEAR(c.YMax(), h - 20 * s, 0.01);
    EXPECT_NEAR(c.Width, c.Height, 1e-3);

    Rect half = inner->ScreenRect();
    EXPECT_NEAR(half.X, r.X, 0.01);
    EXPECT_NEAR(half.Width, r.Width / 2, 0.01);
    EXPECT_NEAR(half.Height, r.Height, 0.01);

    // A point of the reference layout lands where the layout puts it.
    Vector2 p = Screen::ReferenceToScreen({640 - 100, 360 - 50});
    // (540, 310) is the box's centre less half its size, the corner that X and Y name.
    EXPECT_NEAR(p.x, r.X, 0.01);
    EXPECT_NEAR(p.y, r.Y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         ::testing::Values(WindowCase{1280, 720}, WindowCase{1920, 1080},
                                           WindowCase{1000, 1000}, WindowCase{2560, 720},
                                           WindowCase{800, 600}),
                         [](const auto& c) {
                             // Gives test names such as 1000x1000.
                             return std::to_string(c.param.Width) + "x" + std::to_string(c.param.Height);
                         });

TEST_F(RenderTest, LocalScaleShrinksARectAndItsChildrenAboutThePivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas, "Panel", {640, 360}, {400, 200});
    GameObject* button = MakeRect(panel, "Button", {640 + 100, 360}, {100, 50});
    // Scaling about the panel's centre keeps that at 640, while the button's offset of 100 becomes
    // 50 and its width of 100 becomes 50.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Rect p = panel->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(p.Width, 200, 1e-3);
    EXPECT_NEAR(p.Center().x, 640, 1e-3);
    Rect b = button->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(b.Width, 50, 1e-3);
    EXPECT_NEAR(b.Center().x, 640 + 50, 1e-3);
}

} // namespace
} // namespace ZoltTest

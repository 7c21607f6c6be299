/*
 * Gives tests a world that draws offscreen, helpers that build canvases, rects and images in it,
 * and ways to read the drawn pixels back. SetUp must have run before the pixel readers, which go
 * through the display pointer it sets.
 */
#include "support/RenderTest.h"

#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"

namespace ZoltTest {

using namespace Engine;

void RenderTest::SetUp() {
    // The base creates the world that the render systems are added to below, so it runs first.
    TestWorld::SetUp();
    DisplayOptions options;
    options.Headless = true;
    std::string error;
    auto d = Display::Create(options, error);
    ASSERT_TRUE(d) << error;
    display = &AddRenderSystems(*world, std::move(d));
}

GameObject* RenderTest::MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>()->SortingOrder = sortingOrder;
    return o;
}

GameObject* RenderTest::MakeRect(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // Callers count from the bottom left corner while the anchor is the middle: with a 1280 by 720
    // reference, {640, 360} becomes {0, 0}.
    rt->AnchoredPosition = center - Vector2{Screen::ReferenceWidth / 2, Screen::ReferenceHeight / 2};
    rt->SizeDelta = size;
    return o;
}

GameObject* RenderTest::MakeImage(GameObject* parent, const std::string& name, Vector2 center, Vector2 size,
                                  Color color) {
    GameObject* o = MakeRect(parent, name, center, size);
    o->AddComponent<Image>()->SetColor(color);
    return o;
}

namespace {
Color Read(SDL_Surface& argb, int x, int yFromBottom) {
    // Surface rows run from the top down: in a frame 720 high, 0 from the bottom is row 719.
    int y = argb.h - 1 - yFromBottom;
    if (x < 0 || y < 0 || x >= argb.w || y >= argb.h) return Color{0, 0, 0, 1};
    // The pitch counts bytes, hence the division by 4 to step in whole pixels.
    Uint32 p = static_cast<const Uint32*>(argb.pixels)[y * argb.pitch / 4 + x];
    return Color{static_cast<float>((p >> 16) & 0xff) / 255, static_cast<float>((p >> 8) & 0xff) / 255,
                 static_cast<float>(p & 0xff) / 255, 1};
}
} // namespace

Color RenderTest::FramePixel(Vector2 screen) {
    SurfacePtr frame = display->LastFrame();
    if (!frame) return Color{0, 0, 0, 1};
    // Read's shifts hold for this one pixel layout, so the frame is converted first.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return Read(*argb, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Both corners are included: {0, 0} to {9, 9} tests 100 pixels. Points outside the frame reach the
// test as opaque black.
int RenderTest::CountFramePixels(Vector2 min, Vector2 max, const std::function<bool(Color)>& test) {
    SurfacePtr frame = display->LastFrame();
    if (!frame) return 0;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    int n = 0;
    for (int y = static_cast<int>(min.y); y <= static_cast<int>(max.y); ++y)
        for (int x = static_cast<int>(min.x); x <= static_cast<int>(max.x); ++x)
            if (test(Read(*argb, x, y))) ++n;
    return n;
}

} // namespace ZoltTest

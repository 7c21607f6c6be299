#include "support/RenderTest.h"

#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"

namespace ZoltTest {

using namespace Engine;

void RenderTest::SetUp() {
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

} // namespace ZoltTest

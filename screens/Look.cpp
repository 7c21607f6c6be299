/*
 * Makes the building blocks of the screens: canvases, placed or stretched rectangles, shapes,
 * labels, buttons and the pitch backdrop. Fill and Place create an object with its RectTransform,
 * Shape puts an Image on such an object, and the labels, MakeButton and Backdrop are put together
 * from these. Positions are centres in reference units with y growing upwards. Purely decorative
 * shapes and texts have RaycastTarget switched off, so they do not take presses meant for a
 * control.
 */
#include "screens/Look.h"

#include "app/SoundManager.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/EventSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/Theme.h"

namespace Zolt::UI::Look {

using namespace Engine;

GameObject* Canvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Engine::Canvas>()->SortingOrder = sortingOrder;
    root->AddComponent<RectTransform>()->Stretch();
    return root;
}

void SceneBasics(float orthographicSize) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    // Ten units back from the plane z = 0, so that objects on that plane do not coincide with the
    // camera.
    camera->GetTransform().SetPosition({0, 0, -10});
    auto* c = camera->AddComponent<Camera>();
    c->OrthographicSize = orthographicSize;
    c->BackgroundColor = Theme::PitchDeep;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

// The result covers its parent; callers that want a part of it, such as Backdrop's stripes, narrow
// the anchors afterwards.
GameObject* Fill(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

GameObject* Place(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // Turns a point on the reference screen into an offset from its middle: if that screen is 1280
    // by 720, {640, 360} gives {0, 0} and {640, 460} gives {0, 100}. Under a smaller parent {640,
    // 360} therefore still means no offset.
    rt->AnchoredPosition = center - Vector2{Screen::ReferenceWidth / 2, Screen::ReferenceHeight / 2};
    rt->SizeDelta = size;
    return o;
}

// Adds a new Image on each call, so it is meant for an object that has none yet. The pointer
// setting is left at its default; callers switch it off on the returned image.
Image* Shape(GameObject* object, Color color, float radius, float outline, Color outlineColor) {
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->CornerRadius = radius;
    image->OutlineWidth = outline;
    image->OutlineColor = outlineColor;
    return image;
}

namespace {
// One set-up for both kinds of text. As a template it returns the exact component type, so callers
// can use members that plain Text lacks.
template <class T>
T* AddLabel(GameObject* parent, const std::string& name, const std::string& text, float size, bool bold,
            Color color, Vector2 center, Vector2 box) {
    GameObject* o = Place(parent, name, center, box);
    auto* t = o->AddComponent<T>();
    t->FontSize = size;
    t->Bold = bold;
    t->SetText(text);
    t->SetColor(color);
    t->RaycastTarget = false;
    return t;
}
} // namespace

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, bool bold,
            Color color, Vector2 center, Vector2 box) {
    return AddLabel<Text>(parent, name, text, size, bold, color, center, box);
}

Gorvane::Components::LocalisedTextWithRTLSupport* LocalisedLabel(GameObject* parent, const std::string& name,
                                                                 const std::string& text, float size,
                                                                 bool bold, Color color, Vector2 center,
                                                                 Vector2 box) {
    return AddLabel<Gorvane::Components::LocalisedTextWithRTLSupport>(parent, name, text, size, bold, color,
                                                                      center, box);
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 center,
                   Vector2 size, ButtonKind kind) {
    // Any kind other than Primary gets the faint, outlined face with light text.
    bool primary = kind == ButtonKind::Primary;
    GameObject* o = Place(parent, name, center, size);
    // A soft shadow under the face gives the button its depth.
    GameObject* shadow = Fill(o, "Shadow");
    // Moved down by 5 units, so a strip of it shows below the face, which has the same size.
    shadow->GetComponent<RectTransform>()->AnchoredPosition = {0, -5};
    Shape(shadow, Color{0, 0, 0, 0.28f}, ButtonRadius)->RaycastTarget = false;
    Image* face = Shape(Fill(o, "Face"), primary ? Theme::Accent : Color{1, 1, 1, 0.10f}, ButtonRadius,
                        primary ? 0.0f : 2.0f, Color{1, 1, 1, 0.55f});
    auto* button = o->AddComponent<Button>();
    // The hover and press tints act on the face alone and leave the shadow as it is. The face also
    // keeps its pointer setting, unlike the shadow and the caption.
    button->TargetGraphic = face;
    button->Colors.Highlighted = primary ? Color{1.04f, 1.02f, 0.98f, 1} : Color{1.6f, 1.6f, 1.6f, 1};
    button->Colors.Pressed = primary ? Color{0.86f, 0.78f, 0.7f, 1} : Color{0.7f, 0.7f, 0.7f, 1};
    // The listener captures nothing and its handle is not kept, so it can stay for as long as the
    // button does.
    button->OnClick.AddListener([] {
        Services::SoundManager::Instance()->Play(Services::SoundChannel::UI,
                                                 Services::SoundEffect::ClickAnywhere, false, 1);
    });
    GameObject* captionObject = Fill(o, "Text");
    auto* text = captionObject->AddComponent<Gorvane::Components::LocalisedTextWithRTLSupport>();
    text->FontSize = ButtonTextSize;
    text->Bold = true;
    text->SetText(caption);
    text->SetColor(primary ? Theme::TextDark : Theme::TextLight);
    text->RaycastTarget = false;
    return button;
}

// Call it before adding other widgets, as the scenes do, so that they lie over the pitch.
void Backdrop(GameObject* canvas) {
    Shape(Fill(canvas, "Background"), Theme::PitchDeep)->RaycastTarget = false;
    // Mown stripes, lightest in the middle.
    for (int i = 0; i < 8; ++i) {
        GameObject* stripe = Fill(canvas, "Stripe" + std::to_string(i));
        auto* rt = stripe->GetComponent<RectTransform>();
        // Each stripe takes an eighth of the width by its anchors: stripe 3 runs from 0.375 to
        // 0.5. Being fractions, they still cover the canvas when its width changes.
        rt->SetAnchors({i / 8.0f, 0}, {(i + 1) / 8.0f, 1});
        Shape(stripe, i % 2 ? Color{1, 1, 1, 0.025f} : Color{0, 0, 0, 0.05f})->RaycastTarget = false;
    }
    Color line{1, 1, 1, 0.09f};
    GameObject* halfway = Fill(canvas, "HalfwayLine");
    auto* halfwayRect = halfway->GetComponent<RectTransform>();
    // Equal x anchors leave no width, so SizeDelta supplies the 4 units; in y the line stays
    // stretched from edge to edge.
    halfwayRect->SetAnchors({0.5f, 0}, {0.5f, 1});
    halfwayRect->SizeDelta = {4, 0};
    Shape(halfway, line)->RaycastTarget = false;
    // A clear fill with an outline draws just the ring, and a radius of 150, half the box, makes
    // it round. The spot below does the same with 8 for 16.
    Shape(Place(canvas, "CentreCircle", {640, 360}, {300, 300}), Color{0, 0, 0, 0}, 150, 4, line)
        ->RaycastTarget = false;
    Shape(Place(canvas, "CentreSpot", {640, 360}, {16, 16}), line, 8)->RaycastTarget = false;
    // A dark band at the foot of the screen.
    GameObject* foot = Fill(canvas, "Foot");
    auto* footRect = foot->GetComponent<RectTransform>();
    footRect->SetAnchors({0, 0}, {1, 0});
    footRect->SizeDelta = {0, 56};
    // With the pivot at the bottom the 56 units rise from the screen's edge; a centred pivot would
    // put half of them below it.
    footRect->Pivot = {0.5f, 0};
    Shape(foot, Color{0, 0, 0, 0.25f})->RaycastTarget = false;
}

} // namespace Zolt::UI::Look

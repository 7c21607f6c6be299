/*
 * Builds the common pieces of the screens in code: canvases, labels, buttons, panels and the pitch
 * backdrop. Fill() and Place() create the objects, Shape() and AddLabel() give them something to
 * draw, and the larger builders combine these. Positions passed to Place() are points of the
 * reference layout. Some functions work on finished objects: SetCaption() and RoundButton() find a
 * button's parts by child name, PopIn() animates a panel, and Mirror() flips a whole tree from
 * left to right.
 */
#include "look/Look.h"

#include "app/SoundManager.h"
#include "look/ButtonFeel.h"
#include "utils/TweenExtention.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/EventSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "look/Theme.h"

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
    camera->GetTransform().SetPosition({0, 0, -10});
    auto* c = camera->AddComponent<Camera>();
    c->OrthographicSize = orthographicSize;
    c->BackgroundColor = Theme::PitchDeep;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

// The stretched rectangle follows the parent's size, which is why the parts of a button are made
// with this and not with Place().
GameObject* Fill(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

GameObject* Place(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // Turns a point measured from the layout's corner into an offset from its middle: a center at
    // half the reference size gives {0, 0}. The parent's own size and position play no part in the
    // sum.
    rt->AnchoredPosition = center - Vector2{Screen::ReferenceWidth / 2, Screen::ReferenceHeight / 2};
    rt->SizeDelta = size;
    return o;
}

// Adds a new Image on each call, so call it once per object. Callers use the returned image to
// switch off RaycastTarget on shapes that are only decoration.
Image* Shape(GameObject* object, Color color, float radius, float outline, Color outlineColor) {
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->CornerRadius = radius;
    image->OutlineWidth = outline;
    image->OutlineColor = outlineColor;
    return image;
}

namespace {
// Shared by Label() and LocalisedLabel(), which differ only in the text component they ask for.
// Labels are no raycast targets, so one lying over a button does not take its pointer.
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

// Makes the button's object with three children, "Shadow", "Face" and "Text". SetCaption() and
// RoundButton() look these names up, so renaming one here means changing it there too.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 center,
                   Vector2 size, ButtonKind kind, bool clicks) {
    bool primary = kind == ButtonKind::Primary;
    GameObject* o = Place(parent, name, center, size);
    // A soft shadow under the face gives the button its depth; the face lifts off it under the
    // pointer and sinks onto it when pressed (ButtonFeel).
    GameObject* shadow = Fill(o, "Shadow");
    // Index 0 is State::Normal, the offset ButtonFeel gives an idle button, so the shadow does not
    // jump at its first update.
    shadow->GetComponent<RectTransform>()->AnchoredPosition = {0, -ButtonFeel::Drop[0]};
    Shape(shadow, Color{0, 0, 0, 0.32f}, ButtonRadius)->RaycastTarget = false;
    // A primary button's rim is fully transparent at rest, but the outline keeps its width of 2.5,
    // so ButtonFeel can light it by changing the colour alone.
    Color rim = primary ? Color{1, 1, 1, 0} : Color{1, 1, 1, 0.55f};
    Image* face =
        Shape(Fill(o, "Face"), primary ? Theme::Accent : Color{1, 1, 1, 0.10f}, ButtonRadius, 2.5f, rim);
    auto* button = o->AddComponent<Button>();
    button->TargetGraphic = face;
    button->Colors.Highlighted = primary ? Color{1.08f, 1.06f, 1.0f, 1} : Color{1.8f, 1.8f, 1.8f, 1};
    button->Colors.Pressed = primary ? Color{0.84f, 0.7f, 0.56f, 1} : Color{0.6f, 0.6f, 0.6f, 1};
    // With `clicks` false no sound is attached, and the caller decides what a press plays;
    // RoundButton() builds its buttons this way.
    if (clicks)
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
    auto* feel = o->AddComponent<ButtonFeel>();
    feel->Button = button;
    feel->Face = face->GetGameObject().GetComponent<RectTransform>();
    feel->Shadow = shadow->GetComponent<RectTransform>();
    feel->Caption = captionObject->GetComponent<RectTransform>();
    // The rim is the outline of the face's own image, so Face and Rim lead to the same object.
    feel->Rim = face;
    feel->RimNormal = rim;
    feel->RimHover = primary ? Color{1, 1, 1, 0.85f} : Color{1, 1, 1, 1};
    return button;
}

// Does nothing for a null button or one without a "Text" child. The caption was added as a
// LocalisedTextWithRTLSupport, so this lookup relies on finding it as a Text.
void SetCaption(Button* button, const std::string& caption) {
    if (!button) return;
    if (GameObject* o = button->GetGameObject().FindChild("Text"))
        if (auto* text = o->GetComponent<Text>()) text->SetText(caption);
}

// Fades the panel in while it rises 28 units to its place. A panel without a RectTransform only
// fades. The tweens hold Refs and check them at each step, so a component destroyed midway is left
// alone.
void PopIn(GameObject& panel, float time) {
    auto* group = panel.GetComponent<CanvasGroup>();
    if (!group) group = panel.AddComponent<CanvasGroup>();
    // Set at once, so that the panel is not seen at full strength before the tween's first step.
    group->Alpha = 0;
    Ref<CanvasGroup> fading = group;
    Quarnix::Utils::TweenExtention::ValueTo(
        &panel, 0, 1, Quarnix::Utils::EaseType::EaseOutQuad, time, 0,
        [fading](float a) {
            if (CanvasGroup* g = fading.Get()) g->Alpha = a;
        },
        true);
    auto* rect = panel.GetComponent<RectTransform>();
    if (!rect) return;
    // Call this with the panel at its resting place, because the position read here is where the
    // rise ends.
    Vector2 rest = rect->AnchoredPosition;
    Ref<RectTransform> rising = rect;
    rect->AnchoredPosition = rest - Vector2{0, 28};
    // EaseOutBack runs past its end value before settling, so `dy` goes briefly above 0 and the
    // panel overshoots its place a little.
    Quarnix::Utils::TweenExtention::ValueTo(
        &panel, -28, 0, Quarnix::Utils::EaseType::EaseOutBack, time, 0,
        [rising, rest](float dy) {
            if (RectTransform* r = rising.Get()) r->AnchoredPosition = rest + Vector2{0, dy};
        },
        true);
}

Button* RoundButton(GameObject* parent, const std::string& name, const std::string& glyph, Vector2 center,
                    float diameter, ButtonKind kind) {
    Button* button = MakeButton(parent, name, glyph, center, {diameter, diameter}, kind, false);
    GameObject& o = button->GetGameObject();
    // Half the diameter as corner radius turns the square parts into circles: a diameter of 64
    // gives a radius of 32, and a glyph size of 32 below. The shadow must change along with the
    // face, or its corners would show behind it.
    for (const char* part : {"Shadow", "Face"})
        if (auto* image = o.FindChild(part)->GetComponent<Image>()) image->CornerRadius = diameter / 2;
    o.FindChild("Text")->GetComponent<Text>()->FontSize = diameter * 0.5f;
    return button;
}

Image* Panel(GameObject* parent, const std::string& name, Vector2 center, Vector2 size, bool accentOutline) {
    // A pop-up's panel (with the accent outline) hides what lies behind it.
    Image* panel =
        Shape(Place(parent, name, center, size), Color{0.03f, 0.14f, 0.1f, accentOutline ? 0.98f : 0.88f}, 24,
              accentOutline ? 3.0f : 2.0f, accentOutline ? Theme::Accent : Color{1, 1, 1, 0.14f});
    panel->RaycastTarget = false;
    return panel;
}

// Flips the object and everything below it, for layouts that read from right to left. Applying it
// twice restores the original, so call it once per tree, on the topmost object; calling it on a
// child as well would undo that child.
void Mirror(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        // Both anchors are copied first because each new value comes from the other old one.
        // Anchors from 0 to 0.25 become 0.75 to 1, and an offset of 40 becomes -40.
        Vector2 min = rt->AnchorMin, max = rt->AnchorMax;
        rt->AnchorMin.x = 1 - max.x;
        rt->AnchorMax.x = 1 - min.x;
        rt->Pivot.x = 1 - rt->Pivot.x;
        rt->AnchoredPosition.x = -rt->AnchoredPosition.x;
    }
    for (Text* text : object.GetComponents<Text>()) {
        switch (text->Alignment) {
        case TextAnchor::UpperLeft:
            text->Alignment = TextAnchor::UpperRight;
            break;
        case TextAnchor::UpperRight:
            text->Alignment = TextAnchor::UpperLeft;
            break;
        case TextAnchor::MiddleLeft:
            text->Alignment = TextAnchor::MiddleRight;
            break;
        case TextAnchor::MiddleRight:
            text->Alignment = TextAnchor::MiddleLeft;
            break;
        case TextAnchor::LowerLeft:
            text->Alignment = TextAnchor::LowerRight;
            break;
        case TextAnchor::LowerRight:
            text->Alignment = TextAnchor::LowerLeft;
            break;
        // Centred alignments look the same from both sides and stay as they are.
        default:
            break;
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Mirror(*object.Child(i));
}

// Adds the pitch to `canvas` from back to front: ground, stripes, lines, then the foot. None of
// its shapes is a raycast target, so the backdrop never takes a press.
void Backdrop(GameObject* canvas) {
    Shape(Fill(canvas, "Background"), Theme::PitchDeep)->RaycastTarget = false;
    // Mown stripes, lightest in the middle.
    for (int i = 0; i < 8; ++i) {
        GameObject* stripe = Fill(canvas, "Stripe" + std::to_string(i));
        auto* rt = stripe->GetComponent<RectTransform>();
        // Each stripe covers an eighth of the width through its anchors, whatever the window's
        // size; stripe 2 runs from 0.25 to 0.375.
        rt->SetAnchors({i / 8.0f, 0}, {(i + 1) / 8.0f, 1});
        Shape(stripe, i % 2 ? Color{1, 1, 1, 0.025f} : Color{0, 0, 0, 0.05f})->RaycastTarget = false;
    }
    Color line{1, 1, 1, 0.09f};
    GameObject* halfway = Fill(canvas, "HalfwayLine");
    auto* halfwayRect = halfway->GetComponent<RectTransform>();
    // Both anchors share x = 0.5, so the width comes from SizeDelta alone: 4 units wide, over the
    // full height.
    halfwayRect->SetAnchors({0.5f, 0}, {0.5f, 1});
    halfwayRect->SizeDelta = {4, 0};
    Shape(halfway, line)->RaycastTarget = false;
    // The fill is transparent and the radius is half of 300, so only the outline of 4 shows, as a
    // ring.
    Shape(Place(canvas, "CentreCircle", {640, 360}, {300, 300}), Color{0, 0, 0, 0}, 150, 4, line)
        ->RaycastTarget = false;
    Shape(Place(canvas, "CentreSpot", {640, 360}, {16, 16}), line, 8)->RaycastTarget = false;
    // A dark band at the foot of the screen.
    GameObject* foot = Fill(canvas, "Foot");
    auto* footRect = foot->GetComponent<RectTransform>();
    footRect->SetAnchors({0, 0}, {1, 0});
    footRect->SizeDelta = {0, 56};
    // With the pivot on the lower edge the band's 56 units all rise from the foot; a pivot at
    // mid-height would put 28 of them below it.
    footRect->Pivot = {0.5f, 0};
    Shape(foot, Color{0, 0, 0, 0.25f})->RaycastTarget = false;
}

} // namespace Zolt::UI::Look

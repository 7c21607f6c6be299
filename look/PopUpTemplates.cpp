/*
 * Builds the object trees of the three shared pop-ups and registers each builder under the path
 * derived from its controller's type. A builder turns the root it is given into a canvas through
 * PopUpRoot, places the parts on it in layout coordinates, adds the controller to the same root
 * and stores the parts in the controller's references. The message and name labels start empty.
 */
#include "look/PopUpTemplates.h"

#include "look/ClickSound.h"
#include "look/LoadingPopupController.h"
#include "look/LocalicedPopupController.h"
#include "look/Look.h"
#include "look/NotificationPopupController.h"
#include "ui/TemplateFactory.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "look/Theme.h"

namespace Zolt::UI::Builders {

using namespace Engine;
using namespace PopUps;
using Quarnix::Core::TypeKey;

namespace {

void BuildLoading(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    // The controller is added before its parts exist, so its references are set only from here on.
    auto* popUp = root.AddComponent<LoadingPopupController>();
    Look::Panel(canvas, "Panel", {640, 360}, {420, 150}, true);
    popUp->_loadingText = Look::LocalisedLabel(canvas, "LoadingText", "", Look::HeadingSize * 0.8f, true,
                                               Theme::TextLight, {640, 380}, {380, 50});
    // The centres fall at x 616, 640 and 664, which keeps the row symmetrical about the panel's
    // centre; radius 7 is half of the 14-unit side and makes each square a circle.
    for (int i = 0; i < 3; ++i) {
        Image* dot =
            Look::Shape(Look::Place(canvas, "Dot" + std::to_string(i), {616.0f + 24 * i, 328}, {14, 14}),
                        Theme::Accent, 7);
        dot->RaycastTarget = false;
        popUp->_dots.emplace_back(dot);
    }
}

void BuildNotification(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    // The panel spans y 200 to 520; the text takes 320 to 480 and the button 232 to 298, so
    // neither box reaches into the other.
    Look::Panel(canvas, "Panel", {640, 360}, {620, 320}, true);
    Text* text = Look::LocalisedLabel(canvas, "NotificationText", "", Look::HeadingSize * 0.8f, true,
                                      Theme::TextLight, {640, 400}, {540, 160});
    // The template's close button: the OK press closes the pop-up. The controller comes last, so
    // that it finds the button when it is created.
    Button* confirm =
        Look::MakeButton(canvas, "BtnClose", "", {640, 265}, {240, 66}, Look::ButtonKind::Primary, false);
    auto* popUp = root.AddComponent<NotificationPopupController>();
    popUp->_notificationText = text;
    popUp->_confirmBtn = confirm;
}

void BuildLanguage(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    auto* popUp = root.AddComponent<LocalicedPopupController>();
    Look::Panel(canvas, "Panel", {640, 360}, {620, 460}, true);
    popUp->_languageText = Look::LocalisedLabel(canvas, "LanguageText", "", Look::HeadingSize * 0.9f, true,
                                                Theme::TextLight, {640, 550}, {560, 56});
    // The selector covers the whole canvas, so the parts placed under it keep the same layout
    // coordinates as the panel.
    GameObject* selector = Look::Fill(canvas, "LocalicedComponent");
    auto* component = selector->AddComponent<Components::LocalicedComponent>();
    // The frame is larger than the flag's box by 12 units at each side and 11 above and below,
    // which leaves a visible border.
    GameObject* frame = Look::Place(selector, "FlagFrame", {640, 430}, {220, 150});
    Look::Shape(frame, Color{0, 0, 0, 0.3f}, 14, 2, Color{1, 1, 1, 0.25f})->RaycastTarget = false;
    component->_flagFrame = frame;
    auto* flag = Look::Place(selector, "Flag", {640, 430}, {196, 128})->AddComponent<Image>();
    // Keeps a flag of other proportions undistorted inside the 196 × 128 box.
    flag->PreserveAspect = true;
    flag->RaycastTarget = false;
    component->_flag = flag;
    component->_name = Look::LocalisedLabel(selector, "Name", "", Look::HeadingSize * 0.75f, true,
                                            Theme::TextLight, {640, 316}, {360, 48});
    // Makes one arrow level with the name and returns the ExtendedButton added to the same object
    // as the Button, which is the type the component's references take.
    auto arrow = [&](const char* name, const char* glyph, float x) {
        Button* b = Look::RoundButton(selector, name, glyph, {x, 316}, 70, Look::ButtonKind::Secondary);
        // RoundButton has to keep its glyph in a child named "Text", since this lookup reaches it
        // by that name.
        b->GetGameObject().FindChild("Text")->GetComponent<Text>()->FontSize = 30;
        return b->GetGameObject().AddComponent<Quarnix::UI::ExtendedButton>();
    };
    component->_left = arrow("Left", "❮", 640 - 200);
    component->_right = arrow("Right", "❯", 640 + 200);
    Button* confirm = Look::RoundButton(selector, "Confirm", "✓", {640, 206}, 92, Look::ButtonKind::Primary);
    // RoundButton leaves the click sound to its handlers, so confirm adds it here; the arrows get
    // no such listener in this builder.
    confirm->OnClick.AddListener(PlayClick);
    component->_confirm = confirm->GetGameObject().AddComponent<Quarnix::UI::ExtendedButton>();
    popUp->_localicedComponent = component;
}

} // namespace

// Order 1 puts the pop-up above a scene canvas made with the default order 0.
GameObject* PopUpRoot(GameObject& root) {
    root.AddComponent<Engine::Canvas>()->SortingOrder = 1;
    root.AddComponent<RectTransform>()->Stretch();
    return &root;
}

// The key must be that of the controller `build` adds, because the path comes from the key alone.
void RegisterPopUpTemplate(const TypeKey& popUp, void (*build)(GameObject&)) {
    Templates::Register(Quarnix::UI::TemplateFactory::PathByType(popUp), build);
}

void RegisterPopUpTemplates() {
    RegisterPopUpTemplate(TypeKey::Of<LoadingPopupController>(), BuildLoading);
    RegisterPopUpTemplate(TypeKey::Of<NotificationPopupController>(), BuildNotification);
    RegisterPopUpTemplate(TypeKey::Of<LocalicedPopupController>(), BuildLanguage);
}

} // namespace Zolt::UI::Builders

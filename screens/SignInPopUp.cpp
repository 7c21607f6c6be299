/*
 * Builds the sign-in form in code: a panel, two captioned input fields, an error line and two
 * buttons, all placed at fixed coordinates under the root. The controller is added last and handed
 * the widgets it works with. The form holds no behaviour of its own; reading the fields, showing
 * errors and closing are left to that controller.
 */
#include "screens/Look.h"
#include "screens/SceneBuilders.h"
#include "screens/SignInPopupController.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Theme.h"

namespace Zolt::UI::Builders {

using namespace Engine;

namespace {

// `y` places the box, and the caption goes 48 units above it: 470 puts the caption at 518. The
// labels inside the box take the box's own {640, y}, not an offset from it.
InputField* Field(GameObject* parent, const std::string& name, const std::string& caption,
                  const std::string& placeholder, float y) {
    Look::Label(parent, name + "Caption", caption, Look::BodySize, true, Color{1, 1, 1, 0.8f}, {640, y + 48},
                {440, 30})
        ->Alignment = TextAnchor::MiddleLeft;
    GameObject* box = Look::Place(parent, name, {640, y}, {440, 56});
    Look::Shape(box, Color{0, 0, 0, 0.35f}, 12, 2, Color{1, 1, 1, 0.45f});
    auto* field = box->AddComponent<InputField>();
    field->CharacterLimit = 32;
    Text* text =
        Look::Label(box, "Text", "", Look::BodySize + 4, false, Theme::TextLight, {640, y}, {410, 44});
    text->Alignment = TextAnchor::MiddleLeft;
    // The text covers most of the box, so it stays out of raycasts and leaves the click to the
    // field.
    text->RaycastTarget = false;
    field->TextComponent = text;
    Text* hint = Look::Label(box, "Placeholder", placeholder, Look::BodySize + 2, false, Color{1, 1, 1, 0.4f},
                             {640, y}, {410, 44});
    hint->Alignment = TextAnchor::MiddleLeft;
    hint->RaycastTarget = false;
    field->Placeholder = hint;
    return field;
}

} // namespace

void BuildSignIn(GameObject& root) {
    root.AddComponent<Engine::Canvas>()->SortingOrder = 1;
    root.AddComponent<RectTransform>()->Stretch();
    GameObject* canvas = &root;
    Look::Panel(canvas, "Panel", {640, 360}, {620, 560}, true);
    Text* title = Look::Label(canvas, "TitleText", "SIGN IN", Look::HeadingSize, true, Theme::TextLight,
                              {640, 590}, {560, 56});
    InputField* name = Field(canvas, "NameField", "Display name", "Your name in the game", 470);
    InputField* password = Field(canvas, "PasswordField", "Password", "At least 6 characters", 355);
    password->Masked = true;
    // Replaces the limit of 32 that Field gives both inputs.
    password->CharacterLimit = 128;
    Text* error = Look::Label(canvas, "ErrorText", "", Look::BodySize, false, Color::FromRgb(0xffb4a8),
                              {640, 275}, {560, 34});
    Button* signIn = Look::MakeButton(canvas, "BtnSignIn", "SIGN IN", {640, 205}, {300, 64},
                                      Look::ButtonKind::Primary, false);
    Button* create = Look::MakeButton(canvas, "BtnCreateAccount", "CREATE ACCOUNT", {640, 128}, {300, 56},
                                      Look::ButtonKind::Secondary, false);
    Look::Label(canvas, "HintText", "Esc: back to the menu", Look::SmallSize, false, Color{1, 1, 1, 0.55f},
                {640, 96}, {560, 24})
        ->RaycastTarget = false;
    // OnStart adds listeners only to the buttons it finds set, so these members must be filled in
    // before it runs.
    auto* popUp = root.AddComponent<PopUps::SignInPopupController>();
    popUp->_titleText = title;
    popUp->_nameField = name;
    popUp->_passwordField = password;
    popUp->_errorText = error;
    popUp->_signInBtn = signIn;
    popUp->_createBtn = create;
}

} // namespace Zolt::UI::Builders

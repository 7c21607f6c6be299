#include "app/AppConfig.h"
#include "app/LocalisedText.h"
#include "look/Look.h"
#include "screens/SceneBuilders.h"
#include "screens/SignInPopupController.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "look/Theme.h"

namespace Zolt::UI::Builders {

using namespace Engine;

namespace {

/// Captions read from the right in a right-to-left language.
TextAnchor CaptionAlignment() {
    using Language = Quarnix::Localisation::LocalisationLanguageType;
    return Quarnix::Localisation::LocalisedText::LocalisedText::CurrentLanguage() == Language::Hebrew
               ? TextAnchor::MiddleRight
               : TextAnchor::MiddleLeft;
}

} // namespace

InputField* PopUpField(GameObject* parent, const std::string& name, const std::string& caption,
                       const std::string& placeholder, float y) {
    Look::LocalisedLabel(parent, name + "Caption", caption, Look::BodySize, true, Color{1, 1, 1, 0.8f},
                         {640, y + 48}, {440, 30})
        ->Alignment = CaptionAlignment();
    GameObject* box = Look::Place(parent, name, {640, y}, {440, 56});
    Look::Shape(box, Color{0, 0, 0, 0.35f}, 12, 2, Color{1, 1, 1, 0.45f});
    auto* field = box->AddComponent<InputField>();
    // Room for a name longer than the provider takes, so that the pop-up can say what is wrong
    // with it instead of cutting it short.
    field->CharacterLimit = 64;
    // The text line and the hint sit inside the box (positions are from the box's middle).
    constexpr Vector2 Middle{640, 360};
    // One line, drawn smaller when a long name or password would not fit it. The typed text is
    // shown as typed (in the order of its letters), so that the caret stays where it is typed.
    GameObject* line = Look::Place(box, "Text", Middle, {410, 44});
    auto* text = line->AddComponent<Quarnix::Localisation::LocalisedText::LocalisedText>();
    text->FontSize = Look::BodySize + 4;
    text->SetColor(Theme::TextLight);
    text->Wrap = false;
    text->Alignment = TextAnchor::MiddleLeft;
    text->RaycastTarget = false;
    field->TextComponent = text;
    Text* hint = Look::LocalisedLabel(box, "Placeholder", placeholder, Look::BodySize + 2, false,
                                      Color{1, 1, 1, 0.4f}, Middle, {410, 44});
    hint->Alignment = CaptionAlignment();
    hint->RaycastTarget = false;
    field->Placeholder = hint;
    return field;
}

void BuildSignIn(GameObject& root) {
    const auto& texts = AppConfig::Texts()->SignInPopup;
    root.AddComponent<Engine::Canvas>()->SortingOrder = 1;
    root.AddComponent<RectTransform>()->Stretch();
    GameObject* canvas = &root;
    Look::Panel(canvas, "Panel", {640, 360}, {620, 560}, true);
    Text* title = Look::LocalisedLabel(canvas, "TitleText", texts.Title, Look::HeadingSize, true,
                                       Theme::TextLight, {640, 590}, {560, 56});
    InputField* name = PopUpField(canvas, "NameField", texts.NameCaption, texts.NameHint, 470);
    InputField* password =
        PopUpField(canvas, "PasswordField", texts.PasswordCaption, texts.PasswordHint, 355);
    password->Masked = true;
    password->CharacterLimit = 128;
    Text* error = Look::LocalisedLabel(canvas, "ErrorText", "", Look::BodySize, false,
                                       Color::FromRgb(0xffb4a8), {640, 282}, {560, 34});
    Button* signIn = Look::MakeButton(canvas, "BtnSignIn", texts.SignIn, {640, 216}, {300, 64},
                                      Look::ButtonKind::Primary, false);
    Button* create = Look::MakeButton(canvas, "BtnCreateAccount", texts.CreateAccount, {640, 148}, {300, 56},
                                      Look::ButtonKind::Secondary, false);
    Look::LocalisedLabel(canvas, "HintText", texts.BackHint, Look::SmallSize, false, Color{1, 1, 1, 0.55f},
                         {640, 100}, {560, 24})
        ->RaycastTarget = false;
    auto* popUp = root.AddComponent<PopUps::SignInPopupController>();
    popUp->_titleText = title;
    popUp->_nameField = name;
    popUp->_passwordField = password;
    popUp->_errorText = error;
    popUp->_signInBtn = signIn;
    popUp->_createBtn = create;
}

} // namespace Zolt::UI::Builders

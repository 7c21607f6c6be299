/*
 * Builds the friend pop-up's widgets on the object it is given and hands them to a
 * FriendPopupController placed on that same object. No listeners are attached here: the controller
 * adds them when it starts, through the references set at the end.
 */
#include "app/AppConfig.h"
#include "look/Look.h"
#include "look/Theme.h"
#include "screens/FriendPopupController.h"
#include "screens/SceneBuilders.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"

namespace Zolt::UI::Builders {

using namespace Engine;

void BuildFriend(GameObject& root) {
    const auto& texts = AppConfig::Texts()->Friend;
    // Sorting order 1 is far below the house advert's 1000, so an advert covers this pop-up.
    root.AddComponent<Engine::Canvas>()->SortingOrder = 1;
    root.AddComponent<RectTransform>()->Stretch();
    GameObject* canvas = &root;
    Look::Panel(canvas, "Panel", {640, 360}, {620, 540}, true);
    Text* title = Look::LocalisedLabel(canvas, "TitleText", texts.Title, Look::HeadingSize, true,
                                       Theme::TextLight, {640, 580}, {560, 56});
    Button* create = Look::MakeButton(canvas, "BtnCreateCode", texts.CreateCode, {640, 488}, {340, 68},
                                      Look::ButtonKind::Primary, false);
    InputField* code = PopUpField(canvas, "CodeField", texts.OrJoin, texts.CodeHint, 340);
    // Six letters, and room for a dash or spaces between them.
    code->CharacterLimit = 12;
    Text* error = Look::LocalisedLabel(canvas, "ErrorText", "", Look::SmallSize, false,
                                       Color::FromRgb(0xffb4a8), {640, 276}, {560, 48});
    Button* join = Look::MakeButton(canvas, "BtnJoin", texts.Join, {640, 206}, {300, 60},
                                    Look::ButtonKind::Secondary, false);
    // The controller skips a null button, field or error text, so a reference left out here shows
    // up as a control that does nothing, not as a crash.
    auto* popUp = root.AddComponent<PopUps::FriendPopupController>();
    popUp->_titleText = title;
    popUp->_createBtn = create;
    popUp->_codeField = code;
    popUp->_joinBtn = join;
    popUp->_errorText = error;
}

} // namespace Zolt::UI::Builders

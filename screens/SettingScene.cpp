#include "look/Look.h"
#include "screens/SceneBuilders.h"
#include "screens/SettingSceneController.h"
#include "ui/ExtendedToggle.h"

#include "engine/GameObject.h"
#include "engine/render/Toggle.h"
#include "look/Theme.h"

namespace Zolt::UI::Builders {

using namespace Engine;
using namespace Setting;

namespace {

// Layout of the scene (reference units): one panel of rows under the title.
constexpr Vector2 PanelCenter{640, 365};
constexpr Vector2 PanelSize{680, 420};
constexpr float LabelX = 500;
constexpr float ControlX = 830;

Text* RowLabel(GameObject* canvas, const std::string& name, float y) {
    Text* t = Look::LocalisedLabel(canvas, name, "", Look::BodySize + 4, true, Theme::TextLight, {LabelX, y},
                                   {300, 44});
    // The box is 300 wide around x 500, so captions of different length all begin at 350.
    t->Alignment = TextAnchor::MiddleLeft;
    return t;
}

/// An on/off switch with its OFF and ON words on either side.
Toggle* Switch(GameObject* canvas, const std::string& name, float y, Ref<Text>& offText, Ref<Text>& onText) {
    // The words are aligned towards the switch: OFF ends at 770 and ON begins at 890, each 4 units
    // from the track, which runs from 774 to 886.
    offText = Look::LocalisedLabel(canvas, name + "Off", "", Look::SmallSize + 2, true, Color{1, 1, 1, 0.7f},
                                   {ControlX - 100, y}, {80, 40});
    offText->Alignment = TextAnchor::MiddleRight;
    onText = Look::LocalisedLabel(canvas, name + "On", "", Look::SmallSize + 2, true, Color{1, 1, 1, 0.7f},
                                  {ControlX + 100, y}, {80, 40});
    onText->Alignment = TextAnchor::MiddleLeft;
    GameObject* o = Look::Place(canvas, name, {ControlX, y}, {112, 54});
    Image* track = Look::Shape(o, Color{0, 0, 0, 0.35f}, 27, 2, Color{1, 1, 1, 0.45f});
    // Positions under the switch are still given around (640, 360), which here means the switch's
    // own centre. A knob 42 wide and 29 off the centre leaves 6 units to the track's end, the same
    // as above and below it.
    Look::Shape(Look::Place(o, "KnobOff", {640 - 29, 360}, {42, 42}), Color{1, 1, 1, 0.85f}, 21)
        ->RaycastTarget = false;
    // The whole look of the on state hangs under this one object, which is handed to SettingToggle
    // below. Added after the off knob, it covers that knob and the track.
    GameObject* on = Look::Fill(o, "On");
    Look::Shape(on, Theme::Accent, 27)->RaycastTarget = false;
    Look::Shape(Look::Place(on, "Knob", {640 + 29, 360}, {42, 42}), Color::White(), 21)->RaycastTarget =
        false;
    auto* toggle = o->AddComponent<Toggle>();
    // The track is the one shape here that keeps its RaycastTarget setting, so it takes the
    // presses for the switch.
    toggle->TargetGraphic = track;
    toggle->Colors.Highlighted = {1.25f, 1.25f, 1.25f, 1};
    o->AddComponent<Setting::Components::SettingToggle>()->_enable = on;
    return toggle;
}

} // namespace

void BuildSetting(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);

    GameObject* controllerObject = GameObject::Create("SettingSceneController");
    auto* view = controllerObject->AddComponent<SettingView>();
    view->TextSettings = Look::LocalisedLabel(canvas, "TextSettings", "", Look::HeadingSize * 1.1f, true,
                                              Theme::TextLight, {640, 652}, {700, 64});
    view->BtnBack = Look::RoundButton(canvas, "BtnBack", "←", {78, 652}, 76, Look::ButtonKind::Secondary);
    Look::Panel(canvas, "Panel", PanelCenter, PanelSize);

    view->TextMusic = RowLabel(canvas, "TextMusic", 500);
    view->TglMusics = Switch(canvas, "TglMusics", 500, view->TextOffMusic, view->TextOnMusic);
    view->TextSoundEffects = RowLabel(canvas, "TextSoundEffects", 410);
    view->TglSoundEffects =
        Switch(canvas, "TglSoundEffects", 410, view->TextOffSoundEffects, view->TextOnSoundEffects);
    view->TextLanguage = RowLabel(canvas, "TextLanguage", 320);
    view->BtnChangeLenguage = Look::MakeButton(canvas, "BtnChangeLenguage", "", {ControlX, 320}, {220, 62},
                                               Look::ButtonKind::Secondary, false);
    view->TextChange = view->BtnChangeLenguage->GetGameObject().FindChild("Text")->GetComponent<Text>();
    view->TextComputer = RowLabel(canvas, "TextComputer", 230);
    view->BtnComputerLevel = Look::MakeButton(canvas, "BtnComputerLevel", "", {ControlX, 230}, {220, 62},
                                              Look::ButtonKind::Secondary, false);
    view->TextComputerLevel = view->BtnComputerLevel->GetGameObject().FindChild("Text")->GetComponent<Text>();

    // What swaps sides for a right-to-left language (the title, the panel and log-out are centred).
    for (const char* name : {"TextMusic", "TglMusics", "TglMusicsOff", "TglMusicsOn", "TextSoundEffects",
                             "TglSoundEffects", "TglSoundEffectsOff", "TglSoundEffectsOn", "TextLanguage",
                             "BtnChangeLenguage", "TextComputer", "BtnComputerLevel", "BtnBack"})
        if (GameObject* o = canvas->FindChild(name)) view->Sided.emplace_back(o);

    // Below the panel, shown only while signed in.
    GameObject* logOut = Look::Fill(canvas, "ItemLogOut");
    view->BtnLogOut =
        Look::MakeButton(logOut, "BtnLogOut", "", {640, 100}, {320, 66}, Look::ButtonKind::Secondary, false);
    view->ItemLogOut = logOut;
    controllerObject->AddComponent<SettingSceneController>()->View = view;
}

} // namespace Zolt::UI::Builders

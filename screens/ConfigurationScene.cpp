/*
 * Builds the configuration scene's object tree in code and hands its widgets to the controller.
 * BuildConfiguration creates the canvas, calls a helper for each larger block (the two sides, the
 * search panel, the duration) and stores the component it returns in a ConfigurationView. A helper
 * places shapes, labels and buttons under one root object and writes references to them into that
 * component's fields, so later code can reach the widgets through fields instead of searching the
 * tree by name.
 */
#include "app/AppConfig.h"
#include "look/Look.h"
#include "look/PlayerInfoComponent.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/SceneBuilders.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Slider.h"
#include "look/Theme.h"

namespace Zolt::UI::Builders {

using namespace Engine;
using namespace Configuration;
using namespace Configuration::Components;

namespace {

// Layout of the scene (reference units): two side panels, the VS mark between them, the
// duration and Start along the foot.
constexpr float SideY = 380;
// The sides mirror each other about x 640: with a width of 500, the left one covers 90 to 590 and
// the right one 690 to 1190. The 100 units between them hold the VS disc, which is 92 wide, so a
// change of width or centre must keep that gap.
constexpr Vector2 SideSize{500, 450};
constexpr float LeftX = 340, RightX = 940, AloneX = 640;
constexpr float FootY = 82;
constexpr float ArrowSize = 64;

/// A point `offset` from the centre of a parent (children are placed in the parent's frame).
Vector2 At(float dx, float dy) {
    // (640, 360) stands for the parent's centre whatever the parent's size, so At(-190, 80) gives
    // (450, 440). A positive dy goes up.
    return {640 + dx, 360 + dy};
}

/// A round arrow that steps a selector.
Quarnix::UI::ExtendedButton* Arrow(GameObject* parent, const std::string& name, bool right, Vector2 center,
                                   float diameter = ArrowSize) {
    Button* b =
        Look::RoundButton(parent, name, right ? "❯" : "❮", center, diameter, Look::ButtonKind::Secondary);
    // The lookup relies on RoundButton naming its label child "Text". The glyph scales with the
    // circle: a diameter of 64 gives a font size of 28.16, and 58 gives 25.52.
    Text* glyph = b->GetGameObject().FindChild("Text")->GetComponent<Text>();
    glyph->FontSize = diameter * 0.44f;
    return b->GetGameObject().AddComponent<Quarnix::UI::ExtendedButton>();
}

/// A rating bar: a dark track and a gold fill set by the slider.
Slider* RatingBar(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* o = Look::Place(parent, name, center, size);
    Look::Shape(Look::Fill(o, "Track"), Color{1, 1, 1, 0.14f}, size.y / 2)->RaycastTarget = false;
    GameObject* fill = Look::Fill(Look::Fill(o, "FillArea"), "Fill");
    Look::Shape(fill, Theme::Accent, size.y / 2)->RaycastTarget = false;
    auto* slider = o->AddComponent<Slider>();
    // The slider drives the inner Fill and not the track, so the track keeps its full length at
    // any rating.
    slider->FillRect = fill->GetComponent<RectTransform>();
    // The ratings are shown, not chosen.
    slider->SetInteractable(false);
    // A slider that is not interactable is drawn in its Disabled colour; copying Normal over it
    // keeps the bar from looking greyed out.
    slider->Colors.Disabled = slider->Colors.Normal;
    return slider;
}

// Fills the upper part of a side: arrows, emblem, team name and two rating rows. The root fills
// the whole side, so the offsets count from the side's centre, as they do in FormationSelector.
TeamComponent* TeamSelector(GameObject* side) {
    GameObject* o = Look::Fill(side, "TeamComponent");
    auto* team = o->AddComponent<TeamComponent>();
    team->_left = Arrow(o, "Left", false, At(-190, 80));
    team->_right = Arrow(o, "Right", true, At(190, 80));
    // A radius of 78 is half of 156, which makes a circle that shows 12 units around the 132 wide
    // icon. Decoration takes no raycasts, so it cannot catch a press meant for a button.
    Look::Shape(Look::Place(o, "EmblemRing", At(0, 90), {156, 156}), Color{1, 1, 1, 0.95f}, 78)
        ->RaycastTarget = false;
    auto* icon = Look::Place(o, "Icon", At(0, 90), {132, 132})->AddComponent<Image>();
    icon->PreserveAspect = true;
    icon->RaycastTarget = false;
    team->_icon = icon;
    team->_name = Look::LocalisedLabel(o, "TeamName", "", Look::BodySize, true, Theme::TextLight, At(0, -10),
                                       {420, 32});
    // One name serves the whole row: "Power" makes the objects TextPower and SliderPower and is
    // also the label's text. The label and bar come in by reference, so the component's own fields
    // are set. The right-aligned label ends at -80 and the bar starts at -60, which keeps 20 units
    // between them for any text that fits.
    auto rating = [&](const char* name, float dy, Ref<Text>& label, Ref<Slider>& bar) {
        label = Look::LocalisedLabel(o, std::string("Text") + name, name, Look::SmallSize + 2, true,
                                     Color{1, 1, 1, 0.8f}, At(-140, dy), {120, 26});
        label->Alignment = TextAnchor::MiddleRight;
        bar = RatingBar(o, std::string("Slider") + name, At(60, dy), {240, 14});
    };
    rating("Power", -52, team->_textPower, team->_sliderPower);
    rating("Time", -84, team->_textTime, team->_sliderTime);
    return team;
}

// Uses the strip below the ratings: the box covers -189 to -131, while the Time row ends at -97
// and the panel at -225.
FormationComponent* FormationSelector(GameObject* side) {
    GameObject* o = Look::Fill(side, "FormationComponent");
    auto* formation = o->AddComponent<FormationComponent>();
    Look::Shape(Look::Place(o, "Box", At(0, -160), {210, 58}), Color{0, 0, 0, 0.3f}, 29, 2,
                Color{1, 1, 1, 0.25f})
        ->RaycastTarget = false;
    formation->_description = Look::Label(o, "Description", "", Look::HeadingSize * 0.75f, true,
                                          Theme::TextLight, At(0, -160), {200, 50});
    formation->_left = Arrow(o, "Left", false, At(-150, -160), 58);
    formation->_right = Arrow(o, "Right", true, At(150, -160), 58);
    return formation;
}

// Both players get the same tree, differing only in object name and x. The returned component is
// the single handle to the side, with its two selectors reachable through it.
TeamSelectComponent* Side(GameObject* canvas, const std::string& name, float x) {
    GameObject* o = Look::Place(canvas, name, {x, SideY}, SideSize);
    Look::Panel(o, "Panel", At(0, 0), SideSize);
    auto* side = o->AddComponent<TeamSelectComponent>();
    side->_playerName = Look::LocalisedLabel(o, "PlayerName", "", Look::BodySize, true, Theme::Accent,
                                             At(0, SideSize.y / 2 - 30), {440, 32});
    side->_teamComponent = TeamSelector(o);
    side->_formationComponent = FormationSelector(o);
    return side;
}

// The row is 520 wide and centred, so it covers x 380 to 900 and leaves 20 units beside the Friend
// button, which ends at 360. Inside it, each arrow stands 6 units from the box.
DurationComponent* DurationSelector(GameObject* canvas) {
    GameObject* o = Look::Place(canvas, "Duration", {640, FootY}, {520, 80});
    auto* duration = o->AddComponent<DurationComponent>();
    duration->_textDuration = Look::LocalisedLabel(o, "TextDuration", "", Look::BodySize, true,
                                                   Color{1, 1, 1, 0.8f}, At(-185, 0), {150, 40});
    duration->_textDuration->Alignment = TextAnchor::MiddleRight;
    Look::Shape(Look::Place(o, "Box", At(60, 0), {170, 60}), Color{0, 0, 0, 0.3f}, 30, 2,
                Color{1, 1, 1, 0.25f})
        ->RaycastTarget = false;
    duration->_textDescription = Look::LocalisedLabel(o, "TextDescription", "", Look::HeadingSize * 0.75f,
                                                      true, Theme::TextLight, At(60, 0), {160, 50});
    duration->_left = Arrow(o, "Left", false, At(-60, 0), 58);
    duration->_right = Arrow(o, "Right", true, At(180, 0), 58);
    return duration;
}

// Stands exactly where the second side stands, so only one of the two may be active at a time.
SearchRemoteOpponentComponent* SearchPanel(GameObject* canvas) {
    GameObject* o = Look::Place(canvas, "Search", {RightX, SideY}, SideSize);
    Look::Panel(o, "Panel", At(0, 0), SideSize, true);
    auto* search = o->AddComponent<SearchRemoteOpponentComponent>();
    search->_title = Look::LocalisedLabel(o, "Title", "", Look::BodySize, true, Theme::Accent,
                                          At(0, SideSize.y / 2 - 30), {440, 32});
    // The opponent: the reel is its picture, the title its name.
    auto* remote = o->AddComponent<Zolt::UI::Components::PlayerInfoComponent>();
    // One Text has two owners here: whatever is written as the remote player's name replaces the
    // panel's title, and the reverse.
    remote->_name = search->_title;
    search->_remotePlayer = remote;
    // The reel: its frame clips the pictures to the window.
    // A square window like the pictures in it, which clips the reel to exactly one picture.
    Look::Shape(Look::Place(o, "ReelBack", At(0, 40), {176, 176}), Color{0, 0, 0, 0.35f}, 22, 3,
                Theme::Accent)
        ->RaycastTarget = false;
    Look::Label(o, "ReelMark", "?", 90, true, Color{1, 1, 1, 0.18f}, At(0, 40), {150, 150});
    GameObject* frame = Look::Place(o, "Reel", At(0, 40), {150, 150});
    // The mask belongs on the fixed frame, not on the Window inside it that carries the reel.
    frame->AddComponent<RectMask>();
    GameObject* window = Look::Place(frame, "Window", At(0, 0), {150, 150});
    window->AddComponent<Image>()->RaycastTarget = false;
    search->_slots = window->AddComponent<SlotsLineComponent>();
    // Covers -110 to 130 in height with an opaque colour, so it hides the reel (-48 to 128) but
    // leaves the local player's row, which starts at -120, in view.
    GameObject* code = Look::Place(o, "CodePanel", At(0, 10), {440, 240});
    Look::Shape(code, Color{0.02f, 0.12f, 0.07f, 1}, 22, 3, Theme::Accent)->RaycastTarget = false;
    search->_codeText = Look::Label(code, "Code", "", 76, true, Theme::Accent, At(0, 30), {420, 110});
    search->_codeNote = Look::LocalisedLabel(code, "Note", "", Look::SmallSize, false, Theme::TextLight,
                                             At(0, -70), {420, 60});
    search->_codePanel = code;
    code->SetActive(false);
    GameObject* player = Look::Place(o, "LocalPlayer", At(0, -150), {400, 60});
    auto* info = player->AddComponent<Zolt::UI::Components::PlayerInfoComponent>();
    GameObject* avatar = Look::Place(player, "Avatar", At(-150, 0), {56, 56});
    auto* image = avatar->AddComponent<Image>();
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    // Gives the avatar a picture from the start, before any remote one has been loaded into it.
    image->SetTexture(SlotsLineComponent::DefaultPicture);
    info->_avatar = avatar->AddComponent<Quarnix::Net::PictureLoader::RemotePictureComponent>();
    auto* name = Look::LocalisedLabel(player, "Name", "", Look::BodySize, true, Theme::TextLight, At(30, 0),
                                      {300, 40});
    name->Alignment = TextAnchor::MiddleLeft;
    // A long name stays on one line and is cut short instead of running out of its 300 units.
    name->Wrap = false;
    name->Elide = true;
    info->_name = name;
    search->_localPlayer = info;
    // The panel starts hidden; the opponent search state activates it after hiding the second
    // side.
    o->SetActive(false);
    return search;
}

} // namespace

void BuildConfiguration(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);

    GameObject* controllerObject = GameObject::Create("ConfigurationSceneController");
    auto* view = controllerObject->AddComponent<ConfigurationView>();
    // The view needs both positions to move the first side between its place beside the other and
    // the middle.
    view->Player1SideX = LeftX;
    view->Player1AloneX = AloneX;
    view->ConfigurationText = Look::LocalisedLabel(canvas, "ConfigurationText", "", Look::HeadingSize * 1.1f,
                                                   true, Theme::TextLight, {640, 652}, {700, 64});
    view->Back = Look::RoundButton(canvas, "Back", "←", {78, 652}, 76, Look::ButtonKind::Secondary);
    view->Player1 = Side(canvas, "Player1", LeftX);
    view->Player2 = Side(canvas, "Player2", RightX);
    view->Search = SearchPanel(canvas);
    GameObject* vs = Look::Place(canvas, "VSImage", {640, SideY + 40}, {92, 92});
    view->VSImage = Look::Shape(vs, Theme::Accent, 46, 5, Theme::AccentDeep);
    view->VSImage->RaycastTarget = false;
    Look::Label(vs, "Text", "VS", 34, true, Theme::TextDark, At(0, 0), {92, 92});
    view->Duration = DurationSelector(canvas);
    view->Start = Look::RoundButton(canvas, "Start", "▶", {1180, FootY + 6}, 100, Look::ButtonKind::Primary);
    // The caption is read while the scene is built, so the app's texts must be available by then.
    view->Friend = Look::MakeButton(canvas, "Friend", AppConfig::Texts()->Friend.PlayAFriend,
                                    {210, FootY + 6}, {300, 64}, Look::ButtonKind::Secondary, false);
    // Comes last, so the view handed to the controller already has all its widgets.
    controllerObject->AddComponent<ConfigurationSceneController>()->View = view;
}

} // namespace Zolt::UI::Builders

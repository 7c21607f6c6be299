/*
 * Builds the match scene and its pop-ups in code and registers the builders, so that the scene
 * manager and the template factory can run them when asked. Each builder creates the objects,
 * stores references to them in its controller's fields and leaves the parts shown later inactive
 * or without text. BuildGame links the pitch, the controller, the computer player, the camera
 * framing and the hints. The top panel is split into a band and its filling, which other builders
 * can call too.
 */
#include "match/scene/GameScene.h"
#include "match/scene/FirstMatchHints.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "app/TextsConfig.h"
#include "backend/RemotePictureComponent.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/EventSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/Slider.h"
#include "look/Confetti.h"
#include "look/Look.h"
#include "look/PlayerInfoComponent.h"
#include "look/Theme.h"
#include "match/KeyAimComponent.h"
#include "match/PitchLayout.h"
#include "match/TargetComponent.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/AIPlayerController.h"
#include "match/scene/FieldFraming.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/KeyHintComponent.h"
#include "match/scene/ResultPopupController.h"
#include "match/scene/TopPanelPopupController.h"
#include "match/scene/TurnCueComponent.h"
#include "ui/TemplateFactory.h"
#include "ui/UIManager.h"

#include <utility>

namespace Zolt::UI::Game {

using namespace Engine;
using Quarnix::Core::TypeKey;
using Quarnix::UI::TemplateFactory;

namespace {

constexpr Color Band{0.03f, 0.12f, 0.09f, 0.82f};
constexpr Color Panel{0.05f, 0.2f, 0.14f, 0.96f};

// Gives the pop-up's root a canvas that fills the window and returns the same object, so builders
// add their controller to root and their visuals to the returned canvas.
GameObject* PopUpRoot(GameObject& root) {
    root.AddComponent<Engine::Canvas>()->SortingOrder = 1;
    root.AddComponent<RectTransform>()->Stretch();
    return &root;
}

// The path comes from the controller's type, so a template is found by the class that is asked for
// and no name has to be kept in step.
template <class T> void RegisterPopUp(void (*build)(GameObject&)) {
    Templates::Register(TemplateFactory::PathByType(TypeKey::Of<T>()), build);
}

/// A point of the top panel's band: x across the 1280 reference width, y up from the band's bottom.
/// The band's content is a 1280-wide strip centred in the band, so Look::Place works inside it.
Vector2 InBand(float x, float y) {
    // Look::Place takes points of the 1280 × 720 layout and treats its middle as the parent's
    // middle. A y of 46, half the band's height of 92, becomes 46 + 360 - 46 = 360 and so lands on
    // the band's centre line.
    return {x, y + Screen::ReferenceHeight / 2 - FieldFrame::TopPanelHeight / 2};
}

/// A turn bar: a dark track with a gold fill that runs down (and turns red in the turn's last seconds).
Slider* TurnBar(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    GameObject* o = Look::Place(parent, name, center, size);
    Look::Shape(Look::Fill(o, "Track"), Color{1, 1, 1, 0.15f}, size.y / 2)->RaycastTarget = false;
    // The fill sits in an area of its own, so that the slider has a full-size parent to measure
    // its FillRect against.
    GameObject* area = Look::Fill(o, "FillArea");
    GameObject* fill = Look::Fill(area, "Fill");
    Look::Shape(fill, Theme::Accent, size.y / 2)->RaycastTarget = false;
    auto* slider = o->AddComponent<Slider>();
    slider->FillRect = fill->GetComponent<RectTransform>();
    // Starts full, without telling listeners of a change.
    slider->SetValueWithoutNotify(1);
    return slider;
}

/// What a player's picture slot shows until the player's own picture is there (or without one).
constexpr const char* DefaultPlayerPicture = "Avatars/Default";

/// One side of the band, from the outside in: emblem, the player's picture, name over the turn bar (and, in a
/// shoot-out, the kick marks under it), goals.
Components::PlayerUIComponent* PlayerBlock(GameObject* content, const std::string& name, bool right) {
    // One set of distances from the centre serves both sides: x(330) is 310 on the left and 970 on
    // the right.
    float side = right ? 1.0f : -1.0f;
    auto x = [&](float fromCentre) { return 640 + side * fromCentre; };
    // The pieces of a side hang directly on the content, not on this block. BandFraming moves each
    // direct child by its own x, so nesting one here would make it follow the block, and a piece
    // placed across the RowSplit line would go to the wrong row.
    GameObject* block = Look::Place(content, name, InBand(x(330), 46), {420, FieldFrame::TopPanelHeight});
    auto* ui = block->AddComponent<Components::PlayerUIComponent>();
    GameObject* ring = Look::Place(content, name + "EmblemRing", InBand(x(490), 46), {72, 72});
    Look::Shape(ring, Color{1, 1, 1, 0.95f}, 36)->RaycastTarget = false;
    GameObject* emblem = Look::Place(content, name + "Emblem", InBand(x(490), 46), {60, 60});
    auto* img = emblem->AddComponent<Image>();
    img->PreserveAspect = true;
    img->RaycastTarget = false;
    ui->_emblem = img;
    // The player's picture beside the emblem, then the player's name over the team's.
    GameObject* picture = Look::Place(content, name + "Picture", InBand(x(426), 58), {36, 36});
    auto* pictureImage = picture->AddComponent<Image>();
    pictureImage->PreserveAspect = true;
    pictureImage->RaycastTarget = false;
    pictureImage->SetTexture(DefaultPlayerPicture);
    auto* remotePicture = picture->AddComponent<Quarnix::Net::PictureLoader::RemotePictureComponent>();
    remotePicture->_defaultPicture = DefaultPlayerPicture;
    GameObject* info = Look::Place(content, name + "Info", InBand(x(314), 62), {168, 44});
    auto* userInfo = info->AddComponent<Zolt::UI::Components::PlayerInfoComponent>();
    // The info component fills in the picture and the name, while the team's name belongs to the
    // side's own component, though both labels stand in the same info object.
    userInfo->_avatar = remotePicture;
    // Places inside the info object count from {640, 360} as its middle, so the player's name
    // stands 12 above it and the team's name 10 below.
    auto* playerName = Look::LocalisedLabel(info, "Name", "", Look::BodySize - 2, true, Theme::TextLight,
                                            {640, 372}, {168, 24});
    playerName->Alignment = right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    // A long name stays on its line above the team's, cut when it must be.
    playerName->Wrap = false;
    playerName->Elide = true;
    userInfo->_name = playerName;
    ui->_userInfo = userInfo;
    ui->_teamName = Look::LocalisedLabel(info, "Team", "", Look::SmallSize - 2, false, Color{1, 1, 1, 0.7f},
                                         {640, 350}, {168, 18});
    ui->_teamName->Alignment = right ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    ui->_goalCounter =
        Look::Label(content, name + "Goals", "0", 54, true, Theme::TextLight, InBand(x(160), 46), {90, 70});
    ui->_turnTimer = TurnBar(content, name + "TurnBar", InBand(x(330), 34), {200, 10});
    // The image that colours the bar is the one on the slider's fill, taken from there so that
    // both refer to the same object.
    if (RectTransform* fill = ui->_turnTimer->FillRect.Get())
        ui->_turnFill = fill->GetGameObject().GetComponent<Image>();
    return ui;
}

/// The five kick marks of one side, in the band under its turn bar (hidden until a shoot-out).
Components::PenaltyComponent* PenaltyRow(GameObject* content, const std::string& name, bool right) {
    float side = right ? 1.0f : -1.0f;
    GameObject* row = Look::Place(content, name, InBand(640 + side * 330, 16), {200, 24});
    auto* penalty = row->AddComponent<Components::PenaltyComponent>();
    for (int i = 0; i < 5; ++i) {
        // The first kick sits next to the emblem on both sides.
        float offset = (-80.0f + 40.0f * static_cast<float>(i)) * -side;
        GameObject* mark = Look::Place(row, "Mark" + std::to_string(i), {640 + offset, 360}, {20, 20});
        // A corner radius of 10 on a 20 wide mark makes it a circle.
        auto* img = Look::Shape(mark, Color::White(), 10, 2, Color{0, 0, 0, 0.35f});
        img->RaycastTarget = false;
        auto* target = mark->AddComponent<Components::TargetComponent>();
        target->_targetImg = img;
        // The list's order is the order of the kicks, starting from the outside.
        penalty->_targets.emplace_back(target);
    }
    row->SetActive(false);
    return penalty;
}

} // namespace

// Returns the content strip, not the band: callers place their pieces in the strip, and
// BandFraming on it scales and moves them. Pieces should be in place before its first LateUpdate,
// when it takes down the children it will lay out.
GameObject* BuildTopPanelBand(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    // The band runs along the window's top edge at any window shape; its content keeps the
    // reference width in the middle.
    GameObject* band = GameObject::Create("Band", canvas);
    auto* bandRect = band->AddComponent<RectTransform>();
    // Anchored to both top corners with a width difference of 0, the band is as wide as the
    // window, and its pivot at the top lets a change of height grow it downwards.
    bandRect->SetAnchors({0, 1}, {1, 1});
    bandRect->Pivot = {0.5f, 1};
    bandRect->SizeDelta = {0, FieldFrame::TopPanelHeight};
    Look::Shape(band, Band)->RaycastTarget = false;
    GameObject* line = Look::Fill(band, "BandLine");
    auto* lineRect = line->GetComponent<RectTransform>();
    lineRect->SetAnchors({0, 0}, {1, 0});
    lineRect->Pivot = {0.5f, 0};
    lineRect->SizeDelta = {0, 3};
    Look::Shape(line, Theme::Accent)->RaycastTarget = false;
    GameObject* content = GameObject::Create("Content", band);
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->SizeDelta = {Screen::ReferenceWidth, FieldFrame::TopPanelHeight};
    content->AddComponent<BandFraming>()->Band = band;
    return content;
}

// Takes the base panel type, so any panel derived from it can be filled the same way. The left
// side is the local player's, and BandFraming relies on that when it moves pieces left of RowSplit
// into the upper row.
void FillTopPanel(PopUps::TopPanelPopupController& panel, GameObject* content) {
    panel._localPlayer = PlayerBlock(content, "LocalPlayer", false);
    panel._remotePlayer = PlayerBlock(content, "RemotePlayer", true);
    Look::Shape(Look::Place(content, "ClockBack", InBand(640, 46), {150, 60}), Color{0, 0, 0, 0.45f}, 14, 2,
                Color{1, 1, 1, 0.5f})
        ->RaycastTarget = false;
    GameObject* clock = Look::Place(content, "Clock", InBand(640, 46), {150, 60});
    auto* timer = clock->AddComponent<TimerComponent>();
    timer->_timer =
        Look::Label(content, "ClockText", "00:00", 36, true, Theme::TextLight, InBand(640, 46), {150, 60});
    panel._matchTimer = timer;
    panel._localPenaltyPlayer = PenaltyRow(content, "LocalPenalty", false);
    panel._remotePenaltyPlayer = PenaltyRow(content, "RemotePenalty", true);
}

// Makes the band's coordinates usable outside this file for extra pieces in the same strip.
Vector2 TopPanelPoint(float x, float y) {
    return InBand(x, y);
}

namespace {

void BuildTopPanel(GameObject& root) {
    GameObject* content = BuildTopPanelBand(root);
    auto* panel = root.AddComponent<PopUps::LocalTopPanelPopupController>();
    FillTopPanel(*panel, content);
    // The button reaches 1236 + 26 - 640 = 622 right of the centre, and the right side's goals
    // begin at 160 - 45 = 115. The middle of that span is about 368, which is why TallRightShift
    // is -368; moving either outer piece means changing the shift too.
    panel->_pauseBtn =
        Look::MakeButton(content, "BtnPause", "II", InBand(1236, 46), {52, 52}, Look::ButtonKind::Secondary);
}

/// A strip across the whole window at `y` of the reference layout, `height` tall.
GameObject* Strip(GameObject* parent, const std::string& name, float y, float height) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // Anchored across the window's middle line with a width difference of 0, the strip spans
    // windows wider than the reference layout as well.
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->AnchoredPosition = {0, y - Screen::ReferenceHeight / 2};
    rt->SizeDelta = {0, height};
    return o;
}

void BuildNotification(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    auto* popup = root.AddComponent<PopUps::GameNotificationPopupController>();
    // The band opens from its middle line; the word and the team row sit on it.
    GameObject* band = Strip(canvas, "Band", 360, 236);
    Look::Shape(Look::Fill(band, "Back"), Color{0.02f, 0.1f, 0.07f, 0.82f})->RaycastTarget = false;
    // The anchors at y = 1 and y = 0 hold the two lines to the band's edges. They are the band's
    // children, so they spread apart with it while it opens.
    for (auto [name, y] : {std::pair{"LineTop", 1.0f}, std::pair{"LineBottom", 0.0f}}) {
        GameObject* line = Look::Fill(band, name);
        auto* rt = line->GetComponent<RectTransform>();
        rt->SetAnchors({0, y}, {1, y});
        rt->SizeDelta = {0, 6};
        Look::Shape(line, Theme::Accent)->RaycastTarget = false;
    }
    popup->_band = band;
    // The words share one place and start inactive; the pop-up turns on the one for its result.
    auto word = [&](const char* name, Color color) {
        Text* t = Look::LocalisedLabel(canvas, name, "", 132, true, color, {640, 384}, {1200, 160});
        t->Wrap = false;
        t->GetGameObject().SetActive(false);
        return t;
    };
    popup->_goalText = word("GoalText", Theme::Accent);
    popup->_foulText = word("FoulText", Theme::Loss);
    popup->_drawText = word("DrawText", Theme::TextLight);
    popup->_penaltyText = word("PenaltyText", Theme::Accent);
    // PENALTY KICKS is longer than the other words, and with wrapping off it needs a smaller size
    // to stay on one line. The pop-up reads the size from the label when it opens, so the change
    // carries through to its animation.
    popup->_penaltyText->FontSize = 104;
    GameObject* team = Look::Place(canvas, "TeamRow", {640, 286}, {700, 64});
    Look::Shape(Look::Place(team, "EmblemRing", {640, 360}, {60, 60}), Color{1, 1, 1, 0.95f}, 30)
        ->RaycastTarget = false;
    GameObject* emblem = Look::Place(team, "Emblem", {640, 360}, {50, 50});
    auto* emblemImage = emblem->AddComponent<Image>();
    emblemImage->PreserveAspect = true;
    emblemImage->RaycastTarget = false;
    popup->_teamName =
        Look::LocalisedLabel(team, "TeamName", "", 40, true, Theme::TextLight, {640, 360}, {560, 60});
    popup->_teamName->Wrap = false;
    // The emblem sits in its ring; the pop-up places the ring before the name.
    emblem->SetParent(team->FindChild("EmblemRing"), false);
    emblem->GetComponent<RectTransform>()->AnchoredPosition = {};
    popup->_teamEmblem = emblemImage;
    team->SetActive(false);
    popup->_teamRow = team;
}

void BuildPause(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    auto* popup = root.AddComponent<PopUps::GamePausePopupController>();
    GameObject* card = Look::Fill(canvas, "Card");
    popup->_panel = card;
    // The title alone sits close over the buttons; with the line under it the panel grows upwards.
    popup->_plainLayout = {{640, 340}, {560, 380}, 452};
    popup->_noteLayout = {{640, 360}, {560, 420}, 490};
    GameObject* panel =
        Look::Place(card, "Panel", popup->_plainLayout.PanelCenter, popup->_plainLayout.PanelSize);
    Look::Shape(panel, Panel, 28, 3, Theme::Accent)->RaycastTarget = false;
    popup->_cardPanel = panel;
    popup->_titleText = Look::LocalisedLabel(card, "Title", "", Look::HeadingSize * 1.4f, true,
                                             Theme::TextLight, {640, popup->_plainLayout.TitleY}, {520, 70});
    // Shown over a match that goes on: up to two lines between the title and the buttons.
    popup->_noteText = Look::LocalisedLabel(card, "Note", "", Look::BodySize, false, Theme::TextLight,
                                            {640, 428}, {520, 60});
    popup->_noteText->GetGameObject().SetActive(false);
    // The captions stay empty here because the pop-up writes them when it starts.
    popup->_continueBtn =
        Look::MakeButton(card, "BtnContinue", "", {640, 350}, {360, 72}, Look::ButtonKind::Primary);
    popup->_backBtn =
        Look::MakeButton(card, "BtnBack", "", {640, 258}, {360, 72}, Look::ButtonKind::Secondary);
}

void BuildResult(GameObject& root) {
    GameObject* canvas = PopUpRoot(root);
    auto* popup = root.AddComponent<PopUps::ResultPopupController>();
    // Created before the card and kept off; the pop-up holds the reference for turning it on.
    GameObject* confetti = Look::Confetti(canvas, "Confetti");
    confetti->SetActive(false);
    popup->_confetti = confetti;
    GameObject* card = Look::Fill(canvas, "Card");
    popup->_panel = card;
    Look::Shape(Look::Place(card, "Panel", {640, 350}, {640, 400}), Panel, 32, 3, Theme::Accent)
        ->RaycastTarget = false;
    // Both messages stand in the same place and start hidden, so no more than one of them should
    // be shown at a time.
    auto big = [&](const char* name, Color color) {
        Text* t = Look::LocalisedLabel(card, name, "", 84, true, color, {640, 460}, {600, 110});
        t->Wrap = false;
        t->GetGameObject().SetActive(false);
        return t;
    };
    popup->_youWinText = big("YouWinText", Theme::Accent);
    popup->_youLoseText = big("YouLoseText", Theme::Loss);
    // A cup's two lines share a parent, so one switch shows or hides them together, apart from the
    // plain win and loss texts.
    GameObject* tournament = Look::Fill(card, "Tournament");
    popup->_youWinTournamentText = Look::LocalisedLabel(tournament, "YouWinTournamentText", "", 72, true,
                                                        Theme::Accent, {640, 480}, {600, 90});
    popup->_tournamentText = Look::LocalisedLabel(tournament, "TournamentText", "", 48, true,
                                                  Theme::TextLight, {640, 410}, {600, 70});
    tournament->SetActive(false);
    popup->_tournament = tournament;
    // The small line under the message: the score, and a shoot-out's apart.
    popup->_scoreText = Look::LocalisedLabel(card, "ScoreText", "", Look::BodySize + 4, false,
                                             Theme::TextLight, {640, 370}, {600, 40});
    // Both in the middle; with both shown the pop-up sets them side by side.
    popup->_back = Look::MakeButton(card, "BtnBack", "", {640, 230}, {270, 72}, Look::ButtonKind::Primary);
    popup->_start =
        Look::MakeButton(card, "BtnStart", "", {640, 230}, {270, 72}, Look::ButtonKind::Secondary);
    // This button gets its caption as the pop-up is built, unlike the two above, which start
    // empty.
    popup->_watchReplay = Look::MakeButton(card, "BtnWatchReplay", AppConfig::Texts()->Replays.WatchReplay,
                                           {640, 108}, {300, 56}, Look::ButtonKind::Secondary);
}

/// The user's turn cue: a pill on the user's half under the top panel's band, below the place of
/// the online chat bubble and above the discs' kick-off places.
void BuildTurnCue(GameSceneController& controller) {
    GameObject* canvas = Look::Canvas("TurnCue", 1);
    // Has the same anchors, pivot and height as the top panel's band but draws nothing.
    // BandFraming resizes it just as it does the real band, which keeps the cue under it.
    GameObject* top = GameObject::Create("Top", canvas);
    auto* topRect = top->AddComponent<RectTransform>();
    topRect->SetAnchors({0, 1}, {1, 1});
    topRect->Pivot = {0.5f, 1};
    topRect->SizeDelta = {0, FieldFrame::TopPanelHeight};
    GameObject* content = GameObject::Create("Content", top);
    content->AddComponent<RectTransform>()->SizeDelta = {Screen::ReferenceWidth, FieldFrame::TopPanelHeight};
    // Under the band in a tall window too, as large as the band's text.
    auto* framing = content->AddComponent<BandFraming>();
    framing->Band = top;
    // Without this the cue would go into the upper row's half and cover the band: it makes
    // BandFraming shift the content down instead of up.
    framing->UnderTheRows = true;
    // The negative y puts the cue below the band. Its centre is 117 under the strip's centre and
    // its upper edge 94, so 48 units stay free under the band's edge at 46. In a tall window the
    // cue moves down by 46 and the edge lies at 92, so the gap is again 48, before scaling.
    GameObject* cue = Look::Place(content, "Cue", InBand(330, -71), {260, 46});
    auto* component = canvas->AddComponent<TurnCueComponent>();
    component->Controller = &controller;
    component->_cue = cue;
    Look::Shape(Look::Fill(cue, "Shadow"), Color{0, 0, 0, 0.3f}, 23)
        ->GetGameObject()
        .GetComponent<RectTransform>()
        ->AnchoredPosition = {0, -4};
    component->_face = Look::Shape(Look::Fill(cue, "Face"), Theme::Accent, 23);
    component->_face->RaycastTarget = false;
    component->_text = Look::LocalisedLabel(cue, "Text", "", Look::ButtonTextSize, true, Theme::TextDark,
                                            {640, 360}, {260, 46});
}

/// The first match's hints: a low card along the foot of the window, under the discs' kick-off
/// places, clear of the top panel and the turn cue.
void BuildFirstMatchHints(GameSceneController& controller) {
    // Sorting order 2 puts the card above the turn cue and the pop-ups, whose canvases use 1.
    GameObject* canvas = Look::Canvas("FirstMatchHints", 2);
    auto* hints = canvas->AddComponent<FirstMatchHints>();
    hints->Controller = &controller;
    GameObject* card = Look::Fill(canvas, "Card");
    // The card is built active; FirstMatchHints hides it in Start.
    hints->_card = card;
    Look::Panel(card, "Panel", {640, 64}, {1080, 116}, true)->RaycastTarget = false;
    // The lines cover 140 to 980 and the button 1002 to 1162 on a panel from 100 to 1180. Mirrored
    // for Hebrew they cover 300 to 1140 and 118 to 278, so both arrangements stay on the panel
    // without overlapping.
    auto line = [&](const char* name, float y, float size, bool bold, Color color) {
        Text* t = Look::LocalisedLabel(card, name, "", size, bold, color, {560, y}, {840, 32});
        t->RaycastTarget = false;
        t->Wrap = false; // one line each, drawn smaller where a language needs it
        return t;
    };
    hints->_title = line("Title", 100, Look::BodySize, true, Theme::Accent);
    hints->_drag = line("Drag", 66, Look::BodySize - 2, false, Theme::TextLight);
    hints->_keys = line("Keys", 34, Look::BodySize - 2, false, Theme::TextLight);
    hints->_gotIt = Look::MakeButton(card, "BtnGotIt", "", {1082, 64}, {160, 58}, Look::ButtonKind::Primary);
}

// The pitch is built first because the computer player, the camera and the key aiming take their
// references from its view. The controller follows, since the cue and the hints need a pointer to
// it.
void BuildGame(Scene&) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* pitch = GameObject::Create("Pitch");
    GameView& view = PitchLayout::Build(*pitch);
    GameObject* controllerObject = GameObject::Create("GameSceneController");
    // A pitch without a ball gives the computer player a null target.
    GameObject* ball = view.Players->Ball() ? &view.Players->Ball()->GetGameObject() : nullptr;
    // The computer plays the remote discs, and -1 puts its basket centre at the pitch's negative x
    // end.
    auto* computer = MakeComputer(controllerObject, "AIPlayer", view.Players->_remotePlayers, ball, -1);
    auto* chat =
        GameObject::Create("AIPlayerController", controllerObject)->AddComponent<AIPlayerController>();
    auto* controller = controllerObject->AddComponent<GameSceneController>();
    controller->View = &view;
    // FieldFraming must sit on the camera's own object, where it looks for the camera. The
    // controller is set here so that the framing can wait for the top panel; without one it would
    // switch the camera on at its first LateUpdate.
    if (Camera* camera = view.FieldCamera.Get())
        camera->GetGameObject().AddComponent<FieldFraming>()->Controller = controller;
    controller->AIPlayerComponent = computer;
    controller->AIPlayerController = chat;
    auto* keys = GameObject::Create("KeyAim", controllerObject)->AddComponent<KeyAimComponent>();
    keys->Players = view.Players;
    BuildTurnCue(*controller);
    BuildFirstMatchHints(*controller);
    BuildKeyHint(*keys);
}

} // namespace

// Can be called more than once in a scene, for either team: the helper object's name starts with
// the given name, and the direction's sign picks the end of the pitch.
Components::AIPlayerComponent* MakeComputer(GameObject* parent, const std::string& name,
                                            const std::vector<PlayersController::PlayerRef>& team,
                                            GameObject* ball, float attackDirection) {
    GameObject* o = GameObject::Create(name, parent);
    auto* ai = o->AddComponent<Components::AIPlayerComponent>();
    // Empty references are left out, so myTeam may be shorter than the team passed in, and its
    // indexes need not match.
    for (auto& disc : team)
        if (disc) ai->myTeam.emplace_back(&disc->GetGameObject());
    ai->target = ball;
    GameObject* basket = GameObject::Create(name + "BasketCenter", o);
    // With direction -1 the centre lies at x = -HalfLength, with 1 at +HalfLength, in the middle
    // of the pitch's width and at the depth of the pieces.
    basket->GetTransform().SetPosition({attackDirection * PitchLayout::HalfLength, 0, PitchLayout::PieceZ});
    ai->PlayerBasketCenter = basket;
    ai->AttackDirection = attackDirection;
    return ai;
}

// Gives a playable match even from an empty configuration. Each side falls back on its own: with
// one team configured, home is that team and away is the built-in one with 5 and 5.
GameSceneController::InitArgs DefaultInitArgs(Enums::GameType type) {
    const auto& config = *AppConfig::Game();
    const auto& teams = config.Teams;
    Domain::Team home = teams.size() > 0 ? teams[0] : Domain::Team("tovo_flag_Home", 5, 5);
    Domain::Team away = teams.size() > 1 ? teams[1] : Domain::Team("tovo_flag_Away", 5, 5);
    Domain::Duration duration =
        config.TeamDuratioms.empty() ? Domain::Duration(3) : config.TeamDuratioms.front();
    using Configuration::Models::FormationModel;
    return GameSceneController::InitArgs(GameModel::GameTeam(home, FormationModel("1-2-2")),
                                         GameModel::GameTeam(away, FormationModel("1-2-2")), duration, type);
}

// Has to run before the scene is loaded or one of these pop-ups is opened, because it is what
// links their names and types to the builders. Nothing is built here; the functions are only
// handed over.
void RegisterGameScene() {
    SceneManager::Register(GameSceneController::UISceneName, BuildGame);
    Quarnix::UI::UIManager::RegisterSceneName<GameSceneController>();
    RegisterPopUp<PopUps::LocalTopPanelPopupController>(BuildTopPanel);
    RegisterRemoteTopPanel();
    RegisterPopUp<PopUps::GameNotificationPopupController>(BuildNotification);
    RegisterPopUp<PopUps::GamePausePopupController>(BuildPause);
    RegisterPopUp<PopUps::ResultPopupController>(BuildResult);
}

} // namespace Zolt::UI::Game

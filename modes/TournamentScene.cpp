/*
 * Builds the bracket scene and the leave question's pop-up in code, and registers both so they can
 * be opened by name or type. The layout runs from left to right: three columns of match cards,
 * joining lines between them and the cup at the far end. Widgets that change later are stored in
 * TournamentView, which the scene controller receives at the end of the build. Much of the scene
 * starts hidden, because the bracket state decides what to show from the cup. Creation order
 * matters, since later widgets are meant to lie over earlier ones.
 */
#include "modes/TournamentScene.h"

#include "app/AppConfig.h"

#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "look/Confetti.h"
#include "look/Look.h"
#include "look/Theme.h"
#include "match/scene/GameSceneController.h"
#include "modes/LiveTournamentPopupController.h"
#include "modes/TournamentSceneController.h"
#include "ui/TemplateFactory.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Tournament {

using namespace Engine;
using Quarnix::Core::TypeKey;

namespace {

constexpr float CardWidth = 250;
constexpr float CardHeight = 122;
constexpr float Tovo = 66;
/// The emblems sit in the card's upper part, the teams' names under them.
constexpr float TovoRise = 14;
// Negative because y grows upwards here: the names sit 42 below the card's centre, the emblems 14
// above it.
constexpr float NameDrop = -42;
/// Column centres of the three rounds and the slot heights of each (reference layout).
constexpr float Columns[] = {190, 500, 810};
// Each slot lies midway between the two that feed it: (560 + 420) / 2 = 490, (280 + 140) / 2 = 210
// and (490 + 210) / 2 = 350. Change a row and the later rounds must follow, or the joins no longer
// meet evenly. The number of entries also sets how many rounds and slots are built.
const std::vector<std::vector<float>> Rows = {{560, 420, 280, 140}, {490, 210}, {350}};

const Color CardColor{0, 0, 0, 0.35f};
const Color LineColor{1, 1, 1, 0.45f};

Image* Picture(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
    auto* image = Look::Place(parent, name, center, size)->AddComponent<Image>();
    // Emblems that are not square keep their proportions inside the box they are given.
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    return image;
}

/// One match slot: a card with both emblems and a gold disc behind each that lights the user.
Components::TournamentTeamComponent* Slot(GameObject* canvas, const std::string& name, Vector2 center) {
    GameObject* card = Look::Place(canvas, name, center, {CardWidth, CardHeight});
    Look::Shape(Look::Fill(card, "Card"), CardColor, 20, 2, Color{1, 1, 1, 0.25f})->RaycastTarget = false;
    // The component sits on the card, but the emblems, names and score are siblings of the card
    // under the same parent. Hiding the card object alone would therefore leave them visible.
    auto* slot = card->AddComponent<Components::TournamentTeamComponent>();
    // The offset is 250 / 4 + 6 = 68.5 to each side. With emblems 66 wide, that leaves 68.5 - 33 =
    // 35.5 from the centre to each emblem's edge, a gap of 71 that just takes the score label's
    // width of 70.
    Vector2 left = center + Vector2{-CardWidth / 4 - 6, TovoRise};
    Vector2 right = center + Vector2{CardWidth / 4 + 6, TovoRise};
    auto shining = [&](const char* n, Vector2 at) {
        // The disc is 66 + 16 = 82 across with a corner radius of 41, which makes it a circle
        // showing 8 units around the emblem.
        Image* s = Look::Shape(Look::Place(canvas, name + n, at, {Tovo + 16, Tovo + 16}), Theme::Accent,
                               (Tovo + 16) / 2);
        s->RaycastTarget = false;
        s->GetGameObject().SetActive(false);
        return s;
    };
    // The discs are created before the emblems so that they lie behind them.
    slot->_localShining = shining("LocalShining", left);
    slot->_opponentShining = shining("OpponentShining", right);
    slot->_localTovo = Picture(canvas, name + "LocalTovo", left, {Tovo, Tovo});
    slot->_opponentTovo = Picture(canvas, name + "OpponentTovo", right, {Tovo, Tovo});
    // Emblems, like the discs and names, stay hidden until a model supplies the teams; an undrawn
    // slot is just the card and its "v".
    slot->_localTovo->GetGameObject().SetActive(false);
    slot->_opponentTovo->GetGameObject().SetActive(false);
    slot->_score = Look::Label(canvas, name + "Versus", "v", Look::SmallSize + 2, true, Color{1, 1, 1, 0.85f},
                               center + Vector2{0, TovoRise}, {70, 26});
    slot->_score->Wrap = false;
    auto teamName = [&](const char* n, Vector2 at) {
        // Each name gets 250 / 2 - 8 = 117 units, less than half the card, so the two cannot run
        // into each other. Longer names are elided on one line instead of wrapping.
        auto* t = Look::LocalisedLabel(canvas, name + n, "", Look::SmallSize - 2, true, Theme::TextLight,
                                       {at.x, center.y + NameDrop}, {CardWidth / 2 - 8, 20});
        t->Wrap = false;
        t->Elide = true;
        t->GetGameObject().SetActive(false);
        return t;
    };
    slot->_localName = teamName("LocalName", left);
    slot->_opponentName = teamName("OpponentName", right);
    return slot;
}

Image* Bar(GameObject* canvas, const std::string& name, Vector2 from, Vector2 to, Color color) {
    Vector2 center{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // Serves horizontal and vertical lines alike: the axis without length gets the thickness of 3,
    // the other its length plus 3. From (315, 560) to (345, 560) the bar is 33 by 3, reaching 1.5
    // past each end so that corners close without a notch.
    Vector2 size{std::max(3.0f, std::abs(to.x - from.x) + 3), std::max(3.0f, std::abs(to.y - from.y) + 3)};
    Image* bar = Look::Shape(Look::Place(canvas, name, center, size), color);
    bar->RaycastTarget = false;
    return bar;
}

/// A line of the bracket, and over it in gold the same line for the user's way through the cup,
/// shown once the user has gone along it.
void Line(GameObject* canvas, const std::string& name, Vector2 from, Vector2 to,
          std::vector<Engine::Ref<Image>>* path) {
    Bar(canvas, name, from, to, LineColor);
    // A null path marks a line the user can never go along, which gets no gold copy.
    if (!path) return;
    // Created after the pale line so that it covers it; it starts hidden, and the bracket state
    // shows it from the path list.
    Image* lit = Bar(canvas, name + "Lit", from, to, Theme::Accent);
    lit->GetGameObject().SetActive(false);
    path->push_back(lit);
}

/// Lines from each pair of slots of a round to the slot of the next round they lead to. The user
/// always plays the first match of a round, so the way out of slot 0 is the user's path.
void Joins(GameObject* canvas, size_t round, std::vector<Engine::Ref<Image>>& path) {
    const auto& rows = Rows[round];
    // Lines run from the right edge of one column's cards to the left edge of the next, bending
    // halfway. For round 0 that is x0 = 190 + 125 = 315, x1 = 500 - 125 = 375 and mid = 345. Rows
    // and Columns are read at round + 1, so this must not be called for the last round.
    float x0 = Columns[round] + CardWidth / 2;
    float x1 = Columns[round + 1] - CardWidth / 2;
    float mid = (x0 + x1) / 2;
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
        std::string n = "Join" + std::to_string(round) + "_" + std::to_string(i);
        // Halving the index maps a pair to its next slot: slots 0 and 1 lead to slot 0, slots 2
        // and 3 to slot 1.
        float next = Rows[round + 1][i / 2];
        // Only the first pair carries the user's path, and of that pair only the upper slot's
        // lines (A, VA, C); the lower slot's lines pass null.
        auto* user = i == 0 ? &path : nullptr;
        Line(canvas, n + "A", {x0, rows[i]}, {mid, rows[i]}, user);
        Line(canvas, n + "VA", {mid, rows[i]}, {mid, next}, user);
        // The last stretch is shared by both slots of the pair, so it is drawn once.
        Line(canvas, n + "C", {mid, next}, {x1, next}, user);
        Line(canvas, n + "B", {x0, rows[i + 1]}, {mid, rows[i + 1]}, nullptr);
        Line(canvas, n + "VB", {mid, rows[i + 1]}, {mid, next}, nullptr);
    }
}

void BuildTournament(Scene&) {
    Look::SceneBasics();
    GameObject* canvas = Look::Canvas("Canvas");
    Look::Backdrop(canvas);
    GameObject* controllerObject = GameObject::Create("TournamentSceneController");
    auto* view = controllerObject->AddComponent<TournamentView>();
    view->TournamentText = Look::LocalisedLabel(canvas, "TournamentText", "", Look::HeadingSize * 1.3f, true,
                                                Theme::TextLight, {640, 670}, {700, 70});
    // Holding the shared pointer keeps the texts alive while the references and the roundNames
    // pointers below look into them.
    std::shared_ptr<Configs::TextsConfig> shownTexts = AppConfig::Texts();
    const auto& texts = shownTexts->TournamentScene;
    const std::string* roundNames[] = {&texts.QuarterFinals, &texts.SemiFinals, &texts.Final};
    // The lines are laid in a pass of their own before the groups, so the cards come on top of
    // them.
    for (size_t round = 0; round < Rows.size(); ++round) {
        Look::LocalisedLabel(canvas, std::string("RoundTitle") + std::to_string(round), *roundNames[round],
                             Look::SmallSize, true, Color{1, 1, 1, 0.7f}, {Columns[round], 637},
                             {CardWidth, 24});
        // Every round gets an entry, including the final, which has no joins; its entry is filled
        // by the line to the cup further down. The bracket state relies on the index being the
        // round.
        view->Paths.emplace_back();
        if (round + 1 < Rows.size()) Joins(canvas, round, view->Paths.back());
    }
    for (size_t round = 0; round < Rows.size(); ++round) {
        GameObject* groupObject = Look::Fill(canvas, "Group" + std::to_string(round));
        auto* group = groupObject->AddComponent<Components::TournamentGroupComponent>();
        for (size_t i = 0; i < Rows[round].size(); ++i)
            group->_teams.push_back(
                Slot(groupObject, "Slot" + std::to_string(i), {Columns[round], Rows[round][i]}));
        // Pushed in round order, because the bracket state pairs Groups[i] with the cup's round i.
        view->Groups.push_back(group);
    }
    // The cup at the end of the final's line.
    Line(canvas, "CupLine", {Columns[2] + CardWidth / 2, Rows[2][0]}, {1020, Rows[2][0]},
         &view->Paths.back());
    Look::Shape(Look::Place(canvas, "Cup", {1080, 350}, {120, 120}), Theme::Accent, 60, 6, Theme::AccentDeep)
        ->RaycastTarget = false;
    Look::Label(canvas, "CupMark", "1", 64, true, Theme::AccentDeep, {1080, 350}, {120, 120});
    view->Start =
        Look::MakeButton(canvas, "BtnStart", texts.Start, {1100, 170}, {260, 72}, Look::ButtonKind::Primary);
    // Shares the spot of the Start button, so the two must not be visible together; the bracket
    // state shows this one only for a finished cup that was not won.
    view->OutText = Look::LocalisedLabel(canvas, "OutText", texts.YouAreOut, Look::HeadingSize * 0.8f, true,
                                         Theme::Loss, {1100, 170}, {300, 60});
    view->OutText->GetGameObject().SetActive(false);
    // The champion's moment: the user's emblem on the cup, the title over it, confetti everywhere.
    GameObject* champion = Look::Fill(canvas, "Champion");
    // Confetti, ring, emblem and titles all hang under the champion object, so switching that one
    // object shows or hides the whole scene of the win.
    Look::Confetti(champion, "Confetti");
    Look::Shape(Look::Place(champion, "ChampionRing", {1080, 350}, {132, 132}), Theme::Accent, 66, 6,
                Theme::AccentDeep)
        ->RaycastTarget = false;
    // The emblem is 104 across inside a ring of 132, leaving 14 units of gold on each side.
    view->ChampionTovo = Picture(champion, "ChampionTovo", {1080, 350}, {104, 104});
    view->ChampionText = Look::LocalisedLabel(champion, "ChampionText", texts.Champions, Look::HeadingSize,
                                              true, Theme::Accent, {1080, 470}, {360, 56});
    view->ChampionText->Wrap = false;
    view->ChampionTeamText = Look::LocalisedLabel(champion, "ChampionTeamText", "", Look::BodySize, true,
                                                  Theme::TextLight, {1080, 250}, {300, 30});
    view->ChampionTeamText->Wrap = false;
    view->Champion = champion;
    // Hidden here and shown by the bracket state when the cup is won.
    champion->SetActive(false);
    view->Back =
        Look::MakeButton(canvas, "BtnBack", texts.Back, {1100, 80}, {260, 64}, Look::ButtonKind::Secondary);
    // The states reach the widgets only through this View; left unset, the bracket state would
    // return without wiring a button.
    controllerObject->AddComponent<TournamentSceneController>()->View = view;
}

// The root carries its own canvas, stretched over the screen, and the controller gets references
// to the text and both buttons it drives.
void BuildLeavePopup(GameObject& root) {
    root.AddComponent<Engine::Canvas>()->SortingOrder = 2;
    root.AddComponent<RectTransform>()->Stretch();
    auto* popup = root.AddComponent<PopUps::LiveTournamentPopupController>();
    Look::Shape(Look::Place(&root, "Panel", {640, 360}, {600, 320}), Color::FromRgb(0x0f3b2a), 28, 3,
                Theme::Accent)
        ->RaycastTarget = false;
    popup->_notificationText = Look::LocalisedLabel(&root, "NotificationText", "", Look::HeadingSize * 0.8f,
                                                    true, Theme::TextLight, {640, 420}, {540, 120});
    popup->_confirmBtn =
        Look::MakeButton(&root, "BtnConfirm", "", {520, 280}, {220, 72}, Look::ButtonKind::Primary);
    popup->_cancelBtn =
        Look::MakeButton(&root, "BtnCancel", "", {760, 280}, {220, 72}, Look::ButtonKind::Secondary);
}

} // namespace

// Has to run before the bracket is loaded or the leave question opened, as both are looked up in
// these registries.
void RegisterTournamentScene() {
    SceneManager::Register(TournamentSceneController::UISceneName, BuildTournament);
    Quarnix::UI::UIManager::RegisterSceneName<TournamentSceneController>();
    // The template's path is derived from the controller type, so registration and opening agree
    // without a path written out twice.
    Templates::Register(
        Quarnix::UI::TemplateFactory::PathByType(TypeKey::Of<PopUps::LiveTournamentPopupController>()),
        BuildLeavePopup);
}

} // namespace Zolt::UI::Tournament

/*
 * Builds the match scene in code under one root object: camera, pitch, boards, goals, discs, ball
 * and penalty points. Build creates the parts from back to front through small helpers that make a
 * child object and then add its sprites and colliders, and it stores what the match needs later in
 * the GameView and PlayersController. The ground is the plane z = 0, and boards, posts and nets
 * rise from it toward negative z. RegisterTemplate makes the same build available through the
 * template registry.
 */
#include "match/PitchLayout.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "look/Theme.h"
#include "match/BallComponent.h"
#include "match/GameView.h"
#include "match/GoalKeeperController.h"
#include "match/InterpolationPositionComponent.h"
#include "match/MouseFollow.h"
#include "match/PhotonView.h"
#include "match/PlayerComponent.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Zolt::UI::Game::PitchLayout {

using Engine::Color;
using Engine::GameObject;
using Engine::SpriteRenderer;
using Engine::SpriteShape;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Drawing order, back to front.
enum Layer {
    // The gap below the field is used: the neon glow is drawn at DecorationLayer - 2 = -1, behind
    // the pitch but in front of the background.
    BackgroundLayer = -10,
    FieldLayer = 0,
    DecorationLayer = 1,
    ShadowLayer = 2,
    WallLayer = 3,
    PieceLayer = 4,
    AimLayer = 5
};

constexpr Color WallColor = Color::FromRgb(0xeef4f0);
constexpr Color PostColor = Color::FromRgb(0xffffff);
constexpr Color ShadowColor{0, 0, 0, 0.28f};
constexpr Color RingColor = Zolt::UI::Theme::Accent;
constexpr Color ArrowColor = Zolt::UI::Theme::Accent;
// The other side's rim when both sides play one team: a bright blue band with a dark edge, which
// stands out from the gold turn ring and the white disc edge on the green, mud, sand and neon pitches.
constexpr Color OpponentRimColor = Color::FromRgb(0x2f7dff);
constexpr Color OpponentRimEdge{0.02f, 0.05f, 0.15f, 0.8f};
constexpr Color OpponentStudColor = Color::FromRgb(0xffffff);
constexpr int OpponentStuds = 6;
// Puts the stud centres close to the outer edge of the blue rim, whose sprite has a radius of
// DiscRadius + 0.19.
constexpr float OpponentStudRadius = DiscRadius + 0.2f;

SpriteRenderer* Sprite(GameObject& o, SpriteShape shape, Vector2 size, int layer, int order = 0,
                       Color color = Color::White()) {
    // Each call adds a further renderer, so an object can carry several sprites stacked by layer
    // and order. Settings for one shape, such as the corner radius or the outline width, are made
    // through the returned pointer.
    auto* s = o.AddComponent<SpriteRenderer>();
    s->Shape = shape;
    s->Size = size;
    s->SortingLayer = layer;
    s->SortingOrder = order;
    s->SetColor(color);
    return s;
}

GameObject* Child(GameObject& parent, const std::string& name, Vector3 position) {
    GameObject* o = GameObject::Create(name, &parent);
    // The position is in world space even for a nested child, which is why callers pass the
    // parent's own place again when the child is to sit on its centre.
    o->GetTransform().SetPosition(position);
    return o;
}

void Wall(GameObject& parent, const std::string& name, Vector3 centre, Vector3 size, const std::string& tag) {
    GameObject* o = Child(parent, name, centre);
    o->SetTag(tag);
    o->AddComponent<Engine::BoxCollider>()->SetSize(size);
    SpriteRenderer* s = Sprite(*o, SpriteShape::RoundedRect, {size.x, size.y}, WallLayer, 0, WallColor);
    // Half the shorter side rounds the ends fully: a board of 30 by 1 gets a radius of 0.5. The
    // collider remains a plain box.
    s->CornerRadius = std::min(size.x, size.y) / 2;
}

/// One goal on the side `sign` (+1: the +x end). Its object holds the trigger and the gate; the
/// posts and the net stand beside it ("<name>Frame"), so a goal taken out of play (the shoot-out
/// plays one goal only) keeps its frame.
Components::GateComponent* Goal(GameObject& parent, const std::string& name, float sign) {
    GameObject* gate = Child(parent, name, {sign * HalfLength, 0, 0});
    GameObject* frame = Child(parent, name + "Frame", {sign * HalfLength, 0, 0});
    const float z = -WallHeight / 2;
    // Measures from the goal line outward for either side: with `sign` -1, 2 behind the line is x
    // = -(HalfLength + 2).
    auto at = [&](float behindLine, float y) { return Vector3{sign * (HalfLength + behindLine), y, z}; };
    for (float side : {1.0f, -1.0f}) {
        GameObject* post = Child(*frame, side > 0 ? "PostTop" : "PostBottom", at(0, side * GoalHalfWidth));
        post->SetTag("gatePost");
        auto* c = post->AddComponent<Engine::CylinderCollider>();
        c->SetRadius(PostRadius);
        c->SetHeight(WallHeight);
        // Drawn 0.1 wider and one order below the post, which leaves a dark edge 0.05 wide around
        // it.
        Sprite(*post, SpriteShape::Circle, {2 * PostRadius + 0.1f, 2 * PostRadius + 0.1f}, WallLayer, 1,
               Color::FromRgb(0x1a1a1a, 0.35f));
        Sprite(*post, SpriteShape::Circle, {2 * PostRadius, 2 * PostRadius}, WallLayer, 2, PostColor);
        // The goal's side net, from the post to the back.
        float sideLength = GoalDepth + NetThickness;
        GameObject* net = Child(*frame, side > 0 ? "NetTop" : "NetBottom",
                                at(sideLength / 2, side * (GoalHalfWidth + NetThickness / 2)));
        net->AddComponent<Engine::BoxCollider>()->SetSize({sideLength, NetThickness, WallHeight});
        Sprite(*net, SpriteShape::RoundedRect, {sideLength, NetThickness}, WallLayer, 0, WallColor)
            ->CornerRadius = NetThickness / 2;
    }
    // Takes in the thickness of both side nets, so the back net closes the goal across its full
    // outer width.
    float backHalf = GoalHalfWidth + NetThickness;
    GameObject* back = Child(*frame, "NetBack", at(GoalDepth + NetThickness / 2, 0));
    back->AddComponent<Engine::BoxCollider>()->SetSize({NetThickness, 2 * backHalf, WallHeight});
    Sprite(*back, SpriteShape::RoundedRect, {NetThickness, 2 * backHalf}, WallLayer, 0, WallColor)
        ->CornerRadius = NetThickness / 2;

    auto* trigger = gate->AddComponent<Engine::BoxCollider>();
    float depth = GoalDepth - TriggerStart;
    // The centre is relative to the gate object, which stands on the goal line. With a start of
    // 0.5 and a goal depth of 2, the box is 1.5 long and centred 1.25 behind the line, so touching
    // the line itself is not enough.
    trigger->SetCenter({sign * (TriggerStart + depth / 2), 0, z});
    trigger->SetSize({depth, 2 * GoalHalfWidth, WallHeight});
    // As a trigger it reports the ball without stopping it; the nets do the stopping. The gate
    // component sits on the same object to receive that report.
    trigger->SetIsTrigger(true);
    return gate->AddComponent<Components::GateComponent>();
}

void AddPieceParts(GameObject& o, bool ball, std::int32_t viewId) {
    auto* body = o.AddComponent<Engine::Rigidbody>();
    body->SetMass(ball ? BallMass : DiscMass);
    body->SetAngularDrag(ball ? BallAngularDrag : DiscAngularDrag);
    body->SetDrag(ball ? 0.9f : DiscDrag);
    // Both kinds stay at their height. The ball may roll about any axis, while a disc can turn
    // only about z and so never tips over.
    body->SetConstraints(ball ? Engine::RigidbodyConstraints::FreezePositionZ
                              : Engine::RigidbodyConstraints::FreezePositionZ |
                                    Engine::RigidbodyConstraints::FreezeRotationX |
                                    Engine::RigidbodyConstraints::FreezeRotationY);
    if (ball) {
        o.AddComponent<Engine::SphereCollider>()->SetRadius(BallRadius);
    } else {
        auto* c = o.AddComponent<Engine::CylinderCollider>();
        c->SetRadius(DiscRadius);
        c->SetHeight(DiscHeight);
    }
    // The id names this piece to the online layer, so no two pieces may share one. The
    // interpolation component beside it is what the view streams.
    o.AddComponent<Components::PhotonView>()->ViewId = viewId;
    o.AddComponent<Components::InterpolationPositionComponent>();
}

Components::PlayerComponent* Disc(GameObject& pieces, GameObject& helpers, const std::string& name,
                                  Vector3 at, std::int32_t viewId) {
    GameObject* o = Child(pieces, name, at);
    o->SetTag("Player");
    AddPieceParts(*o, false, viewId);
    auto* disc = o->AddComponent<Components::PlayerComponent>();
    // Every disc carries the keeper's slide, switched off, so a disc can become the keeper by
    // enabling it without adding components during the match.
    o->AddComponent<Components::GoalKeeperController>()->SetEnabled(false);

    const float d = 2 * DiscRadius;
    GameObject* shadow = Child(*o, "Shadow", at + Vector3{0.12f, -0.16f, 0.4f});
    Sprite(*shadow, SpriteShape::Circle, {d + 0.1f, d + 0.1f}, ShadowLayer, 0, ShadowColor);
    GameObject* bodyObject = Child(*o, "Body", at);
    disc->_body = Sprite(*bodyObject, SpriteShape::Texture, {d, d}, PieceLayer, 0);
    Sprite(*bodyObject, SpriteShape::CircleOutline, {d, d}, PieceLayer, 1, Color::FromRgb(0xffffff, 0.9f))
        ->OutlineWidth = 0.08f;
    GameObject* mark = Child(*o, "OpponentMark", at);
    // The negative orders put both rims under the disc's face at order 0, so just the part beyond
    // its edge shows. The dark one is 0.08 wider in diameter, which leaves 0.04 of it outside the
    // blue.
    Sprite(*mark, SpriteShape::CircleOutline, {d + 0.46f, d + 0.46f}, PieceLayer, -2, OpponentRimEdge)
        ->OutlineWidth = 0.05f;
    Sprite(*mark, SpriteShape::CircleOutline, {d + 0.38f, d + 0.38f}, PieceLayer, -1, OpponentRimColor)
        ->OutlineWidth = 0.2f;
    // Studs round the rim: its outline is toothed where the user's discs are round, so the other
    // side reads apart without telling blue from the disc's colours (as in colour-blind eyes).
    for (int i = 0; i < OpponentStuds; ++i) {
        // Six studs stand 60 degrees apart, at 0, 60, 120 and so on.
        float degrees = 360.0f * static_cast<float>(i) / OpponentStuds;
        float angle = degrees * std::numbers::pi_v<float> / 180;
        Vector3 at2 =
            at + Vector3{std::cos(angle) * OpponentStudRadius, std::sin(angle) * OpponentStudRadius, 0};
        GameObject* stud = Child(*mark, "Stud" + std::to_string(i), at2);
        // The extra 45 degrees turn a corner of the square outward instead of a flat side, which
        // gives the toothed outline.
        stud->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, degrees + 45));
        Sprite(*stud, SpriteShape::RoundedRect, {0.42f, 0.42f}, PieceLayer, 1, OpponentRimEdge)
            ->CornerRadius = 0.06f;
        // The light face is 0.12 smaller than the stud, leaving a dark border of 0.06 on each
        // side.
        GameObject* face = Child(*stud, "Face", at2);
        Sprite(*face, SpriteShape::RoundedRect, {0.3f, 0.3f}, PieceLayer, 2, OpponentStudColor)
            ->CornerRadius = 0.04f;
    }
    // The mark and the selection ring below start hidden as whole objects; the disc keeps a
    // reference to each so that they can be switched on later.
    mark->SetActive(false);
    disc->opponentMark = mark;
    GameObject* ring = Child(*o, "SelectionCircle", at);
    Sprite(*ring, SpriteShape::CircleOutline, {d + 0.5f, d + 0.5f}, PieceLayer, 2, RingColor)->OutlineWidth =
        0.14f;
    ring->SetActive(false);
    disc->selectionCircle = ring;

    // The aim helpers hang under their own parent instead of the disc, so they do not move or spin
    // along with it.
    GameObject* begin = Child(helpers, name + "HelperBegin", at);
    begin->AddComponent<mouseFollow>();
    disc->helperBegin = begin;
    disc->helperEnd = Child(helpers, name + "HelperEnd", at);

    GameObject* arrow = Child(helpers, name + "ArrowPlane", at + Vector3{0, 0, -1});
    GameObject* arrowSprite = Child(*arrow, "Arrow", at + Vector3{0, 0, -1});
    // The arrow shape points along +x; the plane's +x points back at the disc, so it is turned round.
    arrowSprite->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, 180));
    // Here the renderer is switched off and the object stays active, unlike the mark and the ring,
    // so showing the arrow means enabling the renderer. The same goes for the shoot circle.
    Sprite(*arrowSprite, SpriteShape::Arrow, {1.0f, 0.6f}, AimLayer, 1, ArrowColor)->SetEnabled(false);
    disc->arrowPlane = arrow;

    GameObject* circle = Child(helpers, name + "ShootCircle", at);
    Sprite(*circle, SpriteShape::Circle, {0.7f, 0.7f}, ShadowLayer, 1, Color{1, 1, 1, 0.16f})
        ->SetEnabled(false);
    Sprite(*circle, SpriteShape::CircleOutline, {0.7f, 0.7f}, ShadowLayer, 2, Color{1, 1, 1, 0.55f})
        ->SetEnabled(false);
    // Relies on the outline being the last renderer added to the circle; a sprite added after it
    // would receive this width instead.
    circle->GetComponents<SpriteRenderer>().back()->OutlineWidth = 0.012f;
    disc->shootCircle = circle;
    return disc;
}

GameObject* Decoration(GameObject& parent, const std::string& name) {
    GameObject* o = Child(parent, name, {0, 0, 0});
    // All four pitch styles start inactive, so no decoration shows until one of them is switched
    // on.
    o->SetActive(false);
    return o;
}

void Decorate(GameView& view) {
    // Neon: a glow round the boards.
    {
        GameObject& neon = *view.Neon;
        // The glows reach 0.8 and 0.45 beyond the boards. The smaller one is stronger and lies
        // over the larger, so the light fades outward.
        for (float w : {1.6f, 0.9f}) {
            GameObject* glow = Child(neon, "Glow", {0, 0, 0});
            SpriteRenderer* s =
                Sprite(*glow, SpriteShape::RoundedRect,
                       {2 * HalfLength + 2 * WallThickness + w, 2 * HalfWidth + 2 * WallThickness + w},
                       DecorationLayer - 2, 0, Color::FromRgb(0x39f5ff, w > 1 ? 0.12f : 0.22f));
            s->CornerRadius = 0.8f;
        }
    }
    // Regular: corner flags.
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f}) {
            GameObject* flag =
                Child(*view.Regular, "CornerFlag", {sx * (HalfLength - 0.25f), sy * (HalfWidth - 0.25f), -1});
            Sprite(*flag, SpriteShape::Circle, {0.32f, 0.32f}, DecorationLayer, 0,
                   Zolt::UI::Theme::AccentDeep);
        }
    // Sand: a few wind-blown ridges; mud: puddles.
    const Vector3 spots[] = {
        {-9, 6.2f, 0}, {6, -6.5f, 0}, {11.5f, 4.5f, 0}, {-12.5f, -3, 0}, {2.5f, 7.4f, 0}};
    int i = 0;
    for (Vector3 p : spots) {
        GameObject* puddle = Child(*view.Mud, "Puddle", p);
        // The widths repeat in threes: 1.6, 2.1, 2.6, then 1.6 and 2.1 again.
        float w = 1.6f + 0.5f * static_cast<float>(i % 3);
        Sprite(*puddle, SpriteShape::Circle, {w, w * 0.55f}, DecorationLayer, 0,
               Color::FromRgb(0x3b2c18, 0.45f));
        Sprite(*puddle, SpriteShape::Circle, {w * 0.55f, w * 0.22f}, DecorationLayer, 1,
               Color::FromRgb(0xa8b4b8, 0.25f));
        // Ridges reuse the puddle spots, drawn in along x and mirrored in y: (-9, 6.2) becomes
        // (-7.2, -6.2).
        GameObject* ridge = Child(*view.Sand, "Ridge", {p.x * 0.8f, -p.y, 0});
        Sprite(*ridge, SpriteShape::RoundedRect, {w * 1.4f, 0.14f}, DecorationLayer, 0,
               Color::FromRgb(0xb08a4e, 0.4f));
        ++i;
    }
}

} // namespace

float PerfectCameraOrthographicSize(float a) {
    // Gives 13.0 for a 4:3 screen and 11.3 for 16:9. The curve is lowest near a ratio of 1.71 and
    // rises again beyond it, to about 12.26 at 2:1.
    return 12.2344f * a * a - 41.8875f * a + 47.1f;
}

float PerfectCameraOrthographicSize() {
    // Converted before dividing, as whole numbers would cut 1920 / 1080 down to 1.
    return PerfectCameraOrthographicSize(static_cast<float>(Engine::Screen::Width()) /
                                         static_cast<float>(Engine::Screen::Height()));
}

GameView& Build(GameObject& root) {
    auto* view = root.AddComponent<GameView>();

    GameObject* cameraObject = Child(root, "FieldCamera", CameraPosition);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // Taken from the screen once, when the scene is built; a later change of window size needs the
    // value set again.
    camera->OrthographicSize = PerfectCameraOrthographicSize();
    camera->BackgroundColor = Zolt::UI::Theme::PitchDeep;
    view->FieldCamera = camera;

    GameObject* bg = Child(root, "FielBackground", {0, 0, 1});
    view->FielBackground = Sprite(*bg, SpriteShape::Texture, {64, 36}, BackgroundLayer);

    GameObject* field = Child(root, "Field", {0, 0, 0.5f});
    // One unit thick and centred at z = 0.5, so its surface lies exactly at z = 0. It reaches 1
    // unit past the pitch art on every side.
    field->AddComponent<Engine::BoxCollider>()->SetSize({2 * ArtHalfLength + 2, 2 * ArtHalfWidth + 2, 1});
    Sprite(*field, SpriteShape::Texture, {2 * ArtHalfLength, 2 * ArtHalfWidth}, FieldLayer);
    view->Field = field;

    view->Regular = Decoration(root, "Regular");
    view->Mud = Decoration(root, "Mud");
    view->Sand = Decoration(root, "Sand");
    view->Neon = Decoration(root, "Neon");
    // Has to follow the four assignments above, because it dereferences each of those objects.
    Decorate(*view);

    GameObject* walls = Child(root, "Walls", {0, 0, 0});
    const float wz = -WallHeight / 2;
    // The long boards run past both ends by the board thickness, so they cover the outer corners.
    const float fullLength = 2 * (HalfLength + WallThickness);
    for (float sy : {1.0f, -1.0f})
        Wall(*walls, sy > 0 ? "BorderTop" : "BorderBottom", {0, sy * (HalfWidth + WallThickness / 2), wz},
             {fullLength, WallThickness, WallHeight}, "Border");
    // The length from the edge of the goal mouth to the outer face of the long board. With a half
    // width of 8, a thickness of 1 and a half goal of 2 it is 7, centred at 5.5, so the board
    // spans 2 to 9 and the mouth stays open.
    const float endLength = HalfWidth + WallThickness - GoalHalfWidth;
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            Wall(*walls, std::string(sx > 0 ? "BorderRight" : "BorderLeft") + (sy > 0 ? "Top" : "Bottom"),
                 {sx * (HalfLength + WallThickness / 2), sy * (GoalHalfWidth + endLength / 2), wz},
                 {WallThickness, endLength, WallHeight}, "Border");

    // Blocks across the four corners: the ball cannot be pinned in a corner, and a ball run along
    // an end wall is turned toward the goal mouth.
    const float back = CornerCut - WallThickness / 2;
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f}) {
            const float inward = 0.70710678f; // along the diagonal toward the centre, per axis
            std::string name =
                std::string("BorderCorner") + (sx > 0 ? "Right" : "Left") + (sy > 0 ? "Top" : "Bottom");
            Wall(*walls, name, {sx * (HalfLength - inward * back), sy * (HalfWidth - inward * back), wz},
                 {2 * CornerCut, WallThickness, WallHeight}, "Border");
            // Wall returns nothing, so the block is found by its name, which must therefore differ
            // for each corner. Top right and bottom left slope down to the right (-45), the other
            // two up.
            walls->FindChild(name)->GetTransform().SetRotation(
                Engine::Quaternion::Euler(0, 0, sx * sy > 0 ? -45.0f : 45.0f));
        }

    GameObject* goals = Child(root, "Goals", {0, 0, 0});
    view->LocalGate = Goal(*goals, "LocalGate", 1);
    view->OponentGate = Goal(*goals, "OponentGate", -1);

    GameObject* pieces = Child(root, "Players", {0, 0, 0});
    GameObject* helpers = Child(root, "AimHelpers", {0, 0, 0});
    auto* players = pieces->AddComponent<PlayersController>();
    view->Players = players;
    const auto& formations = AppConfig::Game()->TeamFormations;
    const std::vector<Vector3>* kickOff = formations.Find("1-2-2");
    for (int i = 0; i < 5; ++i) {
        // A missing or short formation still gives five places: the discs without an entry stand
        // on y = 0 at x = -3, -6 and so on down to -15.
        Vector3 at = kickOff && kickOff->size() > static_cast<size_t>(i)
                         ? (*kickOff)[static_cast<size_t>(i)]
                         : Vector3{-3.0f * static_cast<float>(i + 1), 0, PieceZ};
        // The place in this list is the index by which a move names its disc, so the order matters
        // beyond this loop. View ids follow it: the first five belong to this side, the next five
        // to the other.
        players->_localPlayers.push_back(
            Disc(*pieces, *helpers, "LocalPlayer" + std::to_string(i), at, FirstDiscViewId + i));
    }
    for (int i = 0; i < 5; ++i) {
        Vector3 at = kickOff && kickOff->size() > static_cast<size_t>(i)
                         ? (*kickOff)[static_cast<size_t>(i)]
                         : Vector3{-3.0f * static_cast<float>(i + 1), 0, PieceZ};
        // The other side uses the same formation with x negated, so both teams face each other
        // symmetrically.
        players->_remotePlayers.push_back(Disc(*pieces, *helpers, "RemotePlayer" + std::to_string(i),
                                               {-at.x, at.y, at.z}, FirstDiscViewId + 5 + i));
    }

    GameObject* ball = Child(*pieces, "Ball", BallStart);
    ball->SetTag("ball");
    AddPieceParts(*ball, true, BallViewId);
    players->_ball = ball->AddComponent<Components::BallComponent>();
    players->_ball->Init(BallFallDeceleration, BallNormalDeceleration, BallFallSpeed);
    GameObject* ballShadow = Child(*ball, "Shadow", BallStart + Vector3{0.08f, -0.1f, 0.3f});
    Sprite(*ballShadow, SpriteShape::Circle, {2 * BallRadius + 0.06f, 2 * BallRadius + 0.06f}, ShadowLayer, 0,
           ShadowColor);
    GameObject* ballBody = Child(*ball, "Body", BallStart);
    // Order 3 draws the ball above every disc sprite, since those end at order 2 in the same
    // layer.
    Sprite(*ballBody, SpriteShape::Texture, {2 * BallRadius, 2 * BallRadius}, PieceLayer, 3)
        ->SetTexture("Quarnix/Game/Ball");

    GameObject* points = Child(root, "PenaltyPoints", {0, 0, 0});
    Child(*points, "PenaltyShotStartPosition", PenaltyShotStart);
    Child(*points, "PenaltyCatchStartPosition", PenaltyCatchStart);
    Child(*points, "PenaltyBallStartPosition", PenaltyBallStart);
    // The marker objects above and these fields come from the same constants; moving a marker
    // afterwards does not change the position the controller holds.
    players->PenaltyShotStartPosition = PenaltyShotStart;
    players->PenaltyCatchStartPosition = PenaltyCatchStart;
    players->PenaltyBallStartPosition = PenaltyBallStart;
    return *view;
}

void RegisterTemplate() {
    // The view that Build returns is dropped here, so users of the template fetch the GameView
    // from the root object.
    Engine::Templates::Register(TemplatePath, [](GameObject& root) { Build(root); });
}

} // namespace Zolt::UI::Game::PitchLayout

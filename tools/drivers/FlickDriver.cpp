/*
 * Lays out a match, flicks its discs from code and steps the world to measure what follows.
 * `SetUp` comes first, because the other functions walk the pieces it puts in place. For a soak,
 * `PlaceAtRandom` then scatters the pieces and `RandomFlick` shoots one disc through `Flick` and
 * inspects every piece after each frame. The stepping functions advance `World::Current()`, not a
 * world taken from the view, so the view's world has to be the current one while they run.
 */
#include "tools/drivers/FlickDriver.h"

#include "match/GameView.h"
#include "match/PitchLayout.h"
#include "match/PlayerComponent.h"

#include "engine/World.h"

#include <cmath>
#include <vector>

namespace Zolt::UI::Game::FlickDriver {

using Components::GameComponent;
using Components::PlayerComponent;
using Engine::Vector3;

GameModel::GameTeam MakeTeam(const std::string& name, int power, const std::string& formation) {
    return GameModel::GameTeam(Domain::Team(name, power, 5),
                               Configuration::Models::FormationModel(formation));
}

void FinishGlides(GameView& view) {
    PlayersController* players = view.Players.Get();
    if (!players) return;
    auto finish = [](GameComponent& piece) {
        // A piece that isn't gliding keeps its place.
        if (!piece.IsMovingToPosition()) return;
        Vector3 target = piece.StartPosition();
        piece.GetTransform().SetPosition(target);
        piece.MoveToPosition(target, 1); // within reach: the next frame ends it with the collider on
        // Sets the place again, so the piece stands exactly on its target whatever the call above
        // did to the transform.
        piece.GetTransform().SetPosition(target);
    };
    for (auto* list : {&players->_localPlayers, &players->_remotePlayers})
        for (auto& p : *list)
            if (p) finish(*p);
    if (players->Ball()) finish(*players->Ball());
}

void SetUp(GameView& view, Enums::PhysicsType type, const GameModel::GameTeam& local,
           const GameModel::GameTeam& remote) {
    view.SetGameStyle(type);
    view.Players->Init(local, remote);
    // Has to follow `Init`: it ends the glides that are under way once the teams are laid out.
    FinishGlides(view);
}

// Pulls the disc to a point opposite the wanted direction: from x = -15 with direction (1, 0, 0)
// and drag 3, the drag goes to x = -18. The direction's length doesn't matter, and its z is
// dropped to stay in the pitch plane.
Vector3 Flick(PlayerComponent& disc, Vector3 direction, float drag) {
    direction = Vector3{direction.x, direction.y, 0}.Normalized();
    Vector3 at = disc.GetTransform().Position();
    bool could = disc.CanShoot();
    // Lends the disc the turn, so one of either team can be flicked; the earlier answer of
    // `CanShoot` is put back at the end.
    disc.SetTurn(true);
    Vector3 impulse{};
    // The impulse is known only through this event; if it doesn't fire, the result stays zero. The
    // listener refers to a local variable, so it must be removed before returning.
    auto id = disc.OnMoveCompleted.Add([&](const Domain::MoveData& data) { impulse = data.Force; });
    disc.DragTo(at - direction * drag);
    disc.Release();
    disc.OnMoveCompleted.Remove(id);
    disc.SetTurn(could);
    return impulse;
}

// Tests the centre alone, against the field's rectangle and then the narrower goal boxes behind
// both ends. Points exactly on a limit count as inside, and the height is ignored.
bool IsInsidePitch(const GameComponent& piece) {
    using namespace PitchLayout;
    Vector3 p = piece.GetTransform().Position();
    if (std::fabs(p.y) > HalfWidth) return false;
    if (std::fabs(p.x) <= HalfLength) return true;
    return std::fabs(p.x) <= HalfLength + GoalDepth && std::fabs(p.y) <= GoalHalfWidth;
}

namespace {

constexpr float FrameDt = 0.02f;
/// The fastest piece (61.2 / disc mass) moves about 0.25 units in one of the four substeps of a step.
constexpr float MaxPostPenetration = 0.3f;

// Active discs of both teams, with the ball last. The pointers are borrowed from the view.
std::vector<GameComponent*> Pieces(GameView& view) {
    std::vector<GameComponent*> out;
    PlayersController* players = view.Players.Get();
    for (auto* list : {&players->_localPlayers, &players->_remotePlayers})
        for (auto& p : *list)
            if (p && p->GetGameObject().ActiveInHierarchy()) out.push_back(p.Get());
    if (players->Ball()) out.push_back(players->Ball());
    return out;
}

float RadiusOf(const GameComponent& piece) {
    return piece.GetGameObject().CompareTag("ball") ? PitchLayout::BallRadius : PitchLayout::DiscRadius;
}

/// Distance from `c` to the segment a–b, in the pitch plane.
float SegmentDistance(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab{b.x - a.x, b.y - a.y, 0}, ac{c.x - a.x, c.y - a.y, 0};
    float len = ab.SqrMagnitude();
    // `len` is the squared length, so `t` is the share of the way from `a` to `b` nearest to `c`,
    // held within the segment. For a = (0, 0), b = (4, 0), c = (1, 3) it is 4 / 16 = 0.25, which
    // gives the point (1, 0) and the distance 3. A piece that hardly moved would divide by about
    // zero, so its start point is used.
    float t = len > 1e-9f ? std::fmin(1.0f, std::fmax(0.0f, Vector3::Dot(ac, ab) / len)) : 0;
    Vector3 closest = Vector3{a.x, a.y, 0} + ab * t;
    return (Vector3{c.x, c.y, 0} - closest).Magnitude();
}

} // namespace

float StepUntilStill(GameView& view, float limitSeconds) {
    float t = 0;
    while (t < limitSeconds) {
        Engine::World::Current().Step(FrameDt);
        t += FrameDt;
        // Asked after the step, so at least one frame runs whenever the limit is above zero.
        if (!view.Players->IsGameMoved()) return t;
    }
    return limitSeconds;
}

void PlaceAtRandom(GameView& view, std::mt19937& random) {
    using namespace PitchLayout;
    std::vector<GameComponent*> pieces = Pieces(view);
    std::vector<Vector3> placed;
    // The centre keeps a disc's radius and 0.2 units more from the walls; the ball uses the same
    // range.
    std::uniform_real_distribution<float> ux(-HalfLength + DiscRadius + 0.2f, HalfLength - DiscRadius - 0.2f);
    std::uniform_real_distribution<float> uy(-HalfWidth + DiscRadius + 0.2f, HalfWidth - DiscRadius - 0.2f);
    for (GameComponent* piece : pieces) {
        Vector3 at{};
        // Draws again until the place is clear of those already taken. The bound keeps a crowded
        // pitch from looping forever; after 200 tries the last draw stands.
        for (int attempt = 0; attempt < 200; ++attempt) {
            at = {ux(random), uy(random), PieceZ};
            bool free = true;
            for (Vector3 other : placed)
                if ((other - at).Magnitude() < 2 * DiscRadius + 0.3f) free = false;
            if (free) break;
        }
        placed.push_back(at);
        if (Engine::Rigidbody* body = piece->GetBody()) {
            // Without this a piece would carry the motion of the previous flick into its new
            // place.
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
        piece->GetTransform().SetPosition(at);
        piece->GetTransform().SetRotation(Engine::Quaternion::Identity());
        if (Engine::Collider* c = piece->GetCollider()) c->SetEnabled(true);
    }
    Engine::World::Current().Step(FrameDt);
}

FlickOutcome RandomFlick(GameView& view, std::mt19937& random, float limitSeconds) {
    using namespace PitchLayout;
    FlickOutcome outcome;
    PlayersController& players = *view.Players;
    std::vector<PlayerComponent*> discs;
    for (auto* list : {&players._localPlayers, &players._remotePlayers})
        for (auto& p : *list)
            if (p && p->GetGameObject().ActiveInHierarchy()) discs.push_back(p.Get());
    // Also protects the draw below, where `size() - 1` would wrap around for an empty list.
    if (discs.empty()) return outcome;
    PlayerComponent& disc = *discs[std::uniform_int_distribution<size_t>(0, discs.size() - 1)(random)];
    float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(random);
    float drag = std::uniform_real_distribution<float>(PlayerComponent::MinShootDistance, 3.5f)(random);
    int power = std::uniform_int_distribution<int>(0, 10)(random);
    // Every third flick is the strongest there is.
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
        // Replaces the drawn values, so the top of the impulse range comes up often instead of by
        // rare chance.
        drag = 3;
        power = 10;
    }
    // The drawn power holds for this flick alone; the disc gets its own back right after the
    // release.
    float before = disc.TeamPower();
    disc.SetTeamPower(Configs::GameConfig::GetTovoTeamPower(power));
    outcome.Impulse = Flick(disc, {std::cos(angle), std::sin(angle), 0}, drag).Magnitude();
    disc.SetTeamPower(before);

    std::vector<GameComponent*> pieces = Pieces(view);
    // Runs parallel to `pieces` and is filled before the first step, so the first frame has a path
    // to check too.
    std::vector<Vector3> last;
    for (GameComponent* p : pieces)
        last.push_back(p->GetTransform().Position());
    const Vector3 posts[] = {{HalfLength, GoalHalfWidth, 0},
                             {HalfLength, -GoalHalfWidth, 0},
                             {-HalfLength, GoalHalfWidth, 0},
                             {-HalfLength, -GoalHalfWidth, 0}};
    float t = 0;
    while (t < limitSeconds) {
        Engine::World::Current().Step(FrameDt);
        t += FrameDt;
        for (size_t i = 0; i < pieces.size(); ++i) {
            Vector3 now = pieces[i]->GetTransform().Position();
            // Each kind of fault is noted once, at its first piece. `Fault` keeps the text of the
            // kind noted last.
            if (!IsInsidePitch(*pieces[i]) && !outcome.Escaped) {
                outcome.Escaped = true;
                outcome.Fault = pieces[i]->GetGameObject().Name() + " left the pitch";
            }
            if (std::fabs(now.z - PieceZ) > 0.01f && !outcome.LeftZ) {
                outcome.LeftZ = true;
                outcome.Fault = pieces[i]->GetGameObject().Name() + " left its height";
            }
            for (Vector3 post : posts) {
                // Overlap of the two circles at the closest point of the frame's path, negative
                // while they are apart: with radii adding up to 1.2 and a path passing 1.0 from
                // the post, it is 0.2. Measuring the path and not just its end catches a piece
                // that jumps over a post within one frame.
                float depth = RadiusOf(*pieces[i]) + PostRadius - SegmentDistance(last[i], now, post);
                outcome.DeepestPostPenetration = std::fmax(outcome.DeepestPostPenetration, depth);
                if (depth > MaxPostPenetration && !outcome.ThroughPost) {
                    outcome.ThroughPost = true;
                    outcome.Fault = pieces[i]->GetGameObject().Name() + " went into a post";
                }
            }
            last[i] = now;
        }
        // Checked after the pieces, so the frame in which they stop is measured as well.
        if (!players.IsGameMoved()) {
            outcome.Still = true;
            break;
        }
    }
    outcome.SecondsToStill = t;
    return outcome;
}

} // namespace Zolt::UI::Game::FlickDriver

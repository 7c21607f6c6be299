// HARD: the computer's flick chosen by trying candidates in a copy of the physics world.
#include "match/scene/AIPlayerComponent.h"

#include "match/PitchLayout.h"
#include "match/PlayerComponent.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace Zolt::UI::Game::Components {

using Engine::Vector3;

namespace {

/// How far the ball's centre must be past a goal line to count as in.
constexpr float InGoal = PitchLayout::BallRadius;

// Distance in the pitch plane; z is ignored.
float Dist(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// An own goal is tested first and scores lowest of the fixed results. Otherwise, short of the goal
// line, each unit the ball gains toward the goal is worth 6: 4 for progress and 2 for the shorter
// way left.
float AIPlayerComponent::ScoreOutcome(Vector3 ballStart, Vector3 ballEnd, bool goal, bool ownGoal,
                                      float nearestOpponent) const {
    // An unset KickOffMove counts as no kick-off.
    bool kickOff = KickOffMove && KickOffMove();
    if (ownGoal) return -2000;
    if (goal) return kickOff ? -150 : 1000;
    // Where the ball ends: nearer the goal attacked is better; beside an opponent's disc worse (it
    // is left to him).
    float progress = (ballEnd.x - ballStart.x) * AttackDirection;
    float toGoal = std::fabs(ballEnd.x - AttackDirection * PitchLayout::HalfLength);
    // An opponent 1 away from the ball costs (3 - 1) × 6 = 12; from 3 on there is no cost.
    float left = nearestOpponent < SearchCloseOpponent ? (SearchCloseOpponent - nearestOpponent) * 6 : 0;
    return progress * 4 - toGoal * 2 - std::fabs(ballEnd.y) * 0.5f - left;
}

Vector3 AIPlayerComponent::SearchShot(Engine::GameObject& fallbackShooter, float power,
                                      Engine::GameObject*& shooter) {
    // Set before the early returns, so that the returned impulse and `shooter` belong together on
    // every path. Those returns leave LastCandidates and LastScore as the previous search set
    // them.
    shooter = &fallbackShooter;
    Vector3 fallback = ShotImpulse(fallbackShooter, power);
    Engine::PhysicsSystem* physics = Engine::PhysicsSystem::Find();
    Engine::GameObject* ball = target.Get();
    if (!physics || !ball) return fallback;
    Engine::Rigidbody* ballBody = ball->GetComponent<Engine::Rigidbody>();
    if (!ballBody) return fallback;
    Vector3 b = ball->GetTransform().Position();
    float strength = ShotStrength(power, shootPower);
    // Far below even an own goal's -2000, so the first candidate tried always replaces it.
    float bestScore = -1e9f;
    Vector3 best = fallback;
    LastCandidates = 0;
    // The other side's discs: every active disc of the pitch that is not one of ours.
    std::vector<Engine::Rigidbody*> opponents;
    for (PlayerComponent* disc : Engine::FindObjectsOfType<PlayerComponent>()) {
        Engine::GameObject& o = disc->GetGameObject();
        bool ours = false;
        for (auto& ref : myTeam)
            ours = ours || ref.Get() == &o;
        if (!ours && o.ActiveInHierarchy())
            if (auto* body = o.GetComponent<Engine::Rigidbody>()) opponents.push_back(body);
    }
    // Each candidate runs in a fresh copy, so it affects neither the match nor the next candidate.
    // A disc yields 4 offsets × 2 strengths = 8 flicks; with the computer's own shot, five discs
    // make 41, and the limit of 40 drops the last one.
    auto tryShot = [&](Engine::GameObject& disc, Vector3 impulse) {
        Engine::Rigidbody* body = disc.GetComponent<Engine::Rigidbody>();
        if (!body || LastCandidates >= SearchCandidates) return;
        ++LastCandidates;
        auto copy = physics->Copy();
        copy->SetSpeedDrag(*ballBody, PitchLayout::BallFallSpeed, PitchLayout::BallFallDeceleration,
                           PitchLayout::BallNormalDeceleration);
        copy->AddImpulse(*body, impulse);
        bool goal = false, ownGoal = false;
        Vector3 end = b;
        // At most 150 / 5 = 30 looks at the ball.
        for (int s = 0; s < SearchSteps; s += SearchStride) {
            copy->Step(SearchStride);
            end = copy->Position(*ballBody);
            float line = PitchLayout::HalfLength + InGoal;
            if (std::fabs(end.y) < PitchLayout::GoalHalfWidth && std::fabs(end.x) > line) {
                // The product is positive at the attacked end: x beyond the line at the negative
                // end times -1 is a goal for a side attacking toward -x.
                bool attacked = end.x * AttackDirection > 0;
                goal = attacked;
                ownGoal = !attacked;
                break;
            }
            // Ends the run early once the pieces have slowed down; `end` already holds the ball's
            // latest place.
            if (!copy->AnyFasterThan(0.3f)) break;
        }
        // Stays huge when there are no opponents, so ScoreOutcome subtracts nothing for them.
        float nearest = 1e6f;
        for (Engine::Rigidbody* other : opponents)
            nearest = std::min(nearest, Dist(copy->Position(*other), end));
        float score = ScoreOutcome(b, end, goal, ownGoal, nearest);
        // A tie keeps the earlier candidate, which favours the computer's own shot. Impulse and
        // disc are replaced together.
        if (score > bestScore) {
            bestScore = score;
            best = impulse;
            shooter = &disc;
        }
    };
    // The computer's own shot first, then every disc struck at points around the ball, at two
    // strengths.
    tryShot(fallbackShooter, fallback);
    for (auto& ref : myTeam) {
        Engine::GameObject* disc = ref.Get();
        if (!disc || !disc->ActiveInHierarchy()) continue;
        Vector3 p = disc->GetTransform().Position();
        Vector3 to{b.x - p.x, b.y - p.y, 0};
        float len = std::hypot(to.x, to.y);
        // A disc right on the ball has no direction to aim along.
        if (len < 1e-4f) continue;
        // Unit vector at right angles to the line from disc to ball. For a disc at (0, 0) and the
        // ball at (4, 0) it is (0, 1), and offset 0.45 aims at (4, 0.45).
        Vector3 side{-to.y / len, to.x / len, 0};
        for (float offset : SearchOffsets)
            for (float share : SearchStrengths) {
                Vector3 aim{b.x + side.x * offset - p.x, b.y + side.y * offset - p.y, 0};
                // Never shorter than `len`, because the offset is perpendicular to that line, so
                // the division below cannot hit zero.
                float l = std::hypot(aim.x, aim.y);
                float f = strength * share;
                tryShot(*disc, {aim.x / l * f, aim.y / l * f, 0});
            }
    }
    // Remains -1e9 if no candidate could be tried; the fallback impulse is then returned.
    LastScore = bestScore;
    return best;
}

} // namespace Zolt::UI::Game::Components

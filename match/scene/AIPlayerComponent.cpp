/*
 * Plays the computer's flick, at once through Shoot or after a random pause through StartShoot,
 * which StopAIShoot can cancel. Shoot picks a disc with ChooseShooter and gets an impulse from
 * ShotImpulse; the Easy level then distorts that impulse, while Hard replaces it and possibly the
 * disc. The result goes to the disc's body and is reported through OnMoveFinished.
 */
#include "match/scene/AIPlayerComponent.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameRandom.h"
#include "match/MatchLog.h"

#include <cmath>
#include <string>

namespace Zolt::UI::Game::Components {

using Engine::Vector3;

namespace {
float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float Distance(Vector3 a, Vector3 b) {
    return Length({a.x - b.x, a.y - b.y, a.z - b.z});
}
Vector3 Sub(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float AngleDegrees(Vector3 a, Vector3 b) {
    float la = Length(a), lb = Length(b);
    // A vector of almost no length has no direction and would divide by zero, so the angle counts
    // as 0.
    if (la < 1e-6f || lb < 1e-6f) return 0;
    float c = (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
    // Rounding can push the cosine just past 1, for which acos returns NaN.
    c = std::fmax(-1.0f, std::fmin(1.0f, c));
    return std::acos(c) * 57.29578f;
}
} // namespace

void AIPlayerComponent::StartShoot(float power) {
    _routines.push_back(StartRoutine(ShotRoutine(power)));
}

void AIPlayerComponent::StopAIShoot() {
    for (Engine::RoutineId id : _routines)
        StopRoutine(id);
    _routines.clear();
}

// Leaves a team of one, or an empty team for null, in which case Shoot does nothing.
void AIPlayerComponent::SetPenaltyShoter(Engine::GameObject* shooter) {
    myTeam.clear();
    if (shooter) myTeam.emplace_back(shooter);
}

Engine::Routine AIPlayerComponent::ShotRoutine(float power) {
    co_await Engine::WaitForSeconds{GameRandom::Range(1, 5)};
    Shoot(power);
}

Engine::GameObject* AIPlayerComponent::ChooseShooter() {
    bestShooter.Reset();
    Engine::GameObject* ball = target.Get();
    if (!ball) return nullptr;
    Vector3 b = ball->GetTransform().Position();
    float minDistance = 1000;
    Engine::GameObject* best = nullptr;
    std::vector<Engine::GameObject*> team;
    for (auto& d : myTeam)
        if (Engine::GameObject* o = d.Get(); o && o->ActiveInHierarchy()) team.push_back(o);
    if (team.empty()) return nullptr;
    for (Engine::GameObject* o : team) {
        Vector3 p = o->GetTransform().Position();
        // With the ball at x = 2, a side attacking toward -x needs a disc beyond x = 3.5, and one
        // attacking toward +x a disc below x = 0.5.
        bool behind = AttackDirection < 0 ? p.x > b.x + BehindBall : p.x < b.x - BehindBall;
        if (!behind) continue;
        float d = Distance(p, b);
        // On equal distances the later disc of the list wins.
        if (d <= minDistance) {
            minDistance = d;
            best = o;
        }
    }
    // No disc is behind the ball, so a random active one shoots.
    if (!best) best = team[static_cast<size_t>(GameRandom::RangeInt(0, static_cast<int>(team.size()) - 1))];
    float coef = minDistance >= 0 && minDistance <= 5 ? GameRandom::Range(1, 2.5f) : GameRandom::Range(2, 4);
    DebugLog("distanceCoef: " + std::to_string(coef));
    bestShooter = best;
    return best;
}

Vector3 AIPlayerComponent::ShotImpulse(Engine::GameObject& shooter, float power) {
    Vector3 s = shooter.GetTransform().Position();
    // Without a ball the aim is the shooter's own place and the impulse ends up zero; without a
    // goal object the angle is 0 and the shot goes straight at the ball.
    Vector3 ball = target ? target->GetTransform().Position() : s;
    Vector3 gate = PlayerBasketCenter ? PlayerBasketCenter->GetTransform().Position() : ball;
    Vector3 toGate = Sub(gate, s);
    Vector3 toBall = Sub(ball, s);
    float angle = AngleDegrees(toGate, toBall);
    DebugLog("straightAngleDifferential: " + std::to_string(angle));
    float d = s.y - ball.y;
    DebugLog("Y differential for shooter is: " + std::to_string(d));
    Vector3 aim = ball;
    float ad = std::fabs(d);
    // A disc out of line with the goal aims past the ball's centre, at the side away from itself.
    // With scale 2 and the disc 1.5 above the ball, u is 1 and the aim lies 1 below the centre.
    if (!(angle <= 10 || ad <= 0.5f)) {
        float scale = shooter.GetTransform().LocalScale().z;
        float u = ad <= 1 ? scale / 2.5f : ad <= 2 ? scale * 0.5f : ad <= 3 ? scale / 1.6f : scale / 1.25f;
        aim.y += d > 0 ? -u : u;
    }
    directionToTarget = Sub(aim, s);
    float len = Length(directionToTarget);
    if (len < 1e-6f) return {};
    float strength = ShotStrength(power, shootPower);
    return {directionToTarget.x / len * strength, directionToTarget.y / len * strength,
            directionToTarget.z / len * strength};
}

// The sign of the power is dropped. With base 40, power 0.9 gives 36, while power 1 reaches the
// threshold and gives 40 × 0.82 = 32.8.
float AIPlayerComponent::ShotStrength(float power, float basePower) {
    float f = std::fabs(basePower * power);
    return f >= DampingThreshold ? f * DampingFactor : f;
}

void AIPlayerComponent::Shoot(float power) {
    Engine::GameObject* shooter = ChooseShooter();
    // With no ball or no active disc nothing is flicked and no move is reported.
    if (!shooter) return;
    Vector3 force = ShotImpulse(*shooter, power);
    if (Level == ComputerLevel::Easy) {
        float error = GameRandom::Range(-EasyAimError, EasyAimError) * 0.0174533f;
        float share = GameRandom::Range(EasyMinStrength, EasyMaxStrength);
        float c = std::cos(error), s = std::sin(error);
        // Turns the impulse in the x-y plane and weakens it: (32.8, 0) with an error of 14 degrees
        // and a share of 0.5 becomes about (15.9, 4.0).
        force = {(force.x * c - force.y * s) * share, (force.x * s + force.y * c) * share, force.z * share};
    } else if (Level == ComputerLevel::Hard) {
        // May point `shooter` at another disc, so the body is looked up only afterwards.
        force = SearchShot(*shooter, power, shooter);
    }
    if (auto* body = shooter->GetComponent<Engine::Rigidbody>()) {
        body->WakeUp();
        body->AddForce(force, Engine::ForceMode::Impulse);
    }
    DebugLog(shooter->Name() + " shot the ball with a power of " + std::to_string(Length(force)));
    if (!OnMoveFinished.Empty()) OnMoveFinished.Invoke(Domain::MoveData(0, force));
}

} // namespace Zolt::UI::Game::Components

// Soak and feel figures of the pitch: the reach of a full flick, the ball's reach from the
// halfway line, the time until the pitch is still, and thousands of random flicks that must keep
// every piece on the pitch, out of the posts and at its height.
// Usage: flick_soak [FLICKS] [SEED]
#include "app/AppStyleController.h"
#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "match/GameView.h"
#include "match/PitchLayout.h"
#include "tools/drivers/FlickDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

using namespace Zolt::UI::Game;
using Zolt::Enums::PhysicsType;

namespace {

// A pitch in a world of its own with both teams laid out. Each measurement builds a new one, so
// nothing carries over from the run before. `view` is borrowed, while the world is owned.
struct Pitch {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    GameView* view = nullptr;
    explicit Pitch(PhysicsType type) {
        Engine::PhysicsSystem::Install(*world);
        Engine::GameObject* root = Engine::GameObject::Create("Pitch");
        view = &PitchLayout::Build(*root);
        world->Step(0.02f);
        FlickDriver::SetUp(*view, type, FlickDriver::MakeTeam("tovo_flag_Home", 5),
                           FlickDriver::MakeTeam("tovo_flag_Away", 5));
        world->Step(0.02f);
    }
    // Clears the way for one piece by switching off the others. When a disc is kept the ball goes
    // too, so a run that needs both must switch the ball on again.
    void Only(Components::GameComponent* keep) {
        PlayersController& p = *view->Players;
        for (auto* list : {&p._localPlayers, &p._remotePlayers})
            for (auto& d : *list)
                if (d.Get() != keep) d->GetGameObject().SetActive(false);
        if (p.Ball() != keep) p.Ball()->GetGameObject().SetActive(false);
    }
};

// The order sets the rows of the table and also which random flicks fall to which surface, as one
// generator serves them all.
const PhysicsType Types[] = {PhysicsType::Regular, PhysicsType::Mud, PhysicsType::Sand, PhysicsType::Neon};
const char* Name(PhysicsType t) {
    switch (t) {
    case PhysicsType::Regular:
        return "Regular";
    case PhysicsType::Mud:
        return "Mud";
    case PhysicsType::Sand:
        return "Sand";
    default:
        return "Neon";
    }
}

} // namespace

int main(int argc, char** argv) {
    long flicks = argc > 1 ? std::atol(argv[1]) : 10000;
    // The default seed is fixed, so runs without arguments draw from the same random sequence.
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20240611u;
    Engine::LogStream::SetStderrEnabled(false);
    bool ok = true;

    std::printf(
        "surface   disc from -15   disc from -10   ball from 0 (max x)   strongest flick still after\n");
    for (PhysicsType type : Types) {
        float reach[2];
        float starts[] = {-15, -10};
        for (int k = 0; k < 2; ++k) {
            Pitch pitch(type);
            auto* disc = pitch.view->Players->_localPlayers[0].Get();
            pitch.Only(disc);
            disc->GetTransform().SetPosition({starts[k], 0, PitchLayout::PieceZ});
            pitch.world->Step(0.02f);
            FlickDriver::Flick(*disc, {1, 0, 0}, 3);
            // Starts far to the left of both starting places, so the first frame replaces it.
            float maxX = -100;
            // 600 steps of 0.02 s are 12 s of game time. The largest x is kept and not the last
            // one, because the disc may bounce back from the far wall.
            for (int i = 0; i < 600; ++i) {
                pitch.world->Step(0.02f);
                maxX = std::max(maxX, disc->GetTransform().Position().x);
            }
            reach[k] = maxX;
        }
        float ballReach;
        {
            Pitch pitch(type);
            auto* disc = pitch.view->Players->_localPlayers[0].Get();
            auto* ball = pitch.view->Players->Ball();
            pitch.Only(disc);
            // `Only` has just switched the ball off along with the other discs.
            ball->GetGameObject().SetActive(true);
            ball->GetTransform().SetPosition({0, 0, PitchLayout::PieceZ});
            // Same y as the ball and 2.2 units behind it, so the flick along x hits it straight
            // on.
            disc->GetTransform().SetPosition({-2.2f, 0, PitchLayout::PieceZ});
            pitch.world->Step(0.02f);
            FlickDriver::Flick(*disc, {1, 0, 0}, 3);
            float maxX = -100;
            for (int i = 0; i < 600; ++i) {
                pitch.world->Step(0.02f);
                maxX = std::max(maxX, ball->GetTransform().Position().x);
            }
            ballReach = maxX;
        }
        float still;
        {
            Pitch pitch(type);
            auto* disc = pitch.view->Players->_localPlayers[3].Get();
            disc->SetTeamPower(2);
            // All pieces stay on the pitch here, and the direction is about 8.5 degrees off the
            // long axis.
            FlickDriver::Flick(*disc, {1, 0.15f, 0}, 3);
            // The limit lies well above the 8 s allowed below, so a slow surface shows its real
            // time in the table.
            still = FlickDriver::StepUntilStill(*pitch.view, 30);
        }
        // The disc from -15 must cross the halfway line, the ball's centre must get more than a
        // radius past the goal line, and the pitch must be still within 8 s. The reach from -10 is
        // printed but not judged.
        bool pass =
            reach[0] > 0 && ballReach > PitchLayout::HalfLength + PitchLayout::BallRadius && still <= 8;
        // One failed surface fails the run, yet the others are still measured.
        ok &= pass;
        std::printf("%-8s  %13.2f   %13.2f   %19.2f   %8.2f s  %s\n", Name(type), reach[0], reach[1],
                    ballReach, still, pass ? "ok" : "FAIL");
    }

    std::mt19937 random(seed);
    long faults = 0, notStill = 0;
    float worstStill = 0, strongest = 0, deepest = 0;
    double totalStill = 0;
    for (PhysicsType type : Types) {
        Pitch pitch(type);
        // Every surface gets a quarter, rounded down: 10 flicks give 2 each, 8 in all, which is
        // the count reported as `done`.
        long share = flicks / 4;
        for (long i = 0; i < share; ++i) {
            // The pitch is reused for the whole share, so the pieces are put at rest in new places
            // before each flick.
            FlickDriver::PlaceAtRandom(*pitch.view, random);
            FlickDriver::FlickOutcome o = FlickDriver::RandomFlick(*pitch.view, random, 12);
            strongest = std::max(strongest, o.Impulse);
            deepest = std::max(deepest, o.DeepestPostPenetration);
            worstStill = std::max(worstStill, o.SecondsToStill);
            totalStill += o.SecondsToStill;
            // Counts both a flick that ran into the 12 s limit and one that stopped, but after
            // more than 8 s.
            if (!o.Still || o.SecondsToStill > 8) ++notStill;
            if (o.Escaped || o.ThroughPost || o.LeftZ) {
                // Prints the first ten faults to keep the output short; the count goes on. The
                // flick number starts from 0 on each surface.
                if (faults < 10) std::printf("fault on %s, flick %ld: %s\n", Name(type), i, o.Fault.c_str());
                ++faults;
            }
        }
    }
    // Below 4 flicks this is 0, and the mean is then printed as 0 instead of dividing by it.
    long done = flicks / 4 * 4;
    std::printf("%ld random flicks: strongest impulse %.2f, faults %ld, not still within 8 s %ld, "
                "slowest %.2f s, mean %.2f s, deepest into a post %.3f\n",
                done, strongest, faults, notStill, worstStill,
                done ? totalStill / static_cast<double>(done) : 0.0, deepest);
    // Joins the table's verdict with the soak's, so either one can turn the exit status to 1.
    ok &= faults == 0 && notStill == 0;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}

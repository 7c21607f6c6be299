/*
 * Builds a pitch in a test world and gives tests short ways to fill it, reach its pieces and step
 * it. SetUp installs physics before the pitch is built, then runs one step. LayOut brings in the
 * two teams, and the accessors read the controller's current lists at each call, so what they
 * return follows later changes to those lists.
 */
#pragma once

#include "support/RenderTest.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "match/GameView.h"
#include "match/PitchLayout.h"
#include "match/PlayerComponent.h"
#include "tools/drivers/FlickDriver.h"

namespace ZoltTest {

/// The match scene's pitch, stepped in 0.02 s frames (one
/// physics step each), with both teams laid out in "1-2-2".
template <class Base> class MatchTestOn : public Base {
protected:
    static constexpr float StepDt = 0.02f;

    void SetUp() override {
        Base::SetUp();
        // The base class depends on the template parameter, so its members are found only through
        // `this->`.
        Engine::PhysicsSystem::Install(*this->world);
        root = Engine::GameObject::Create("Pitch");
        view = &Zolt::UI::Game::PitchLayout::Build(*root);
        Steps(1);
    }
    void Steps(int n) { this->Step(n, StepDt); }
    void LayOut(Zolt::Enums::PhysicsType type = Zolt::Enums::PhysicsType::Regular, int localPower = 5,
                int remotePower = 5) {
        namespace D = Zolt::UI::Game::FlickDriver;
        D::SetUp(*view, type, D::MakeTeam("tovo_flag_Japan", localPower),
                 D::MakeTeam("tovo_club_Milan", remotePower));
        Steps(1);
    }
    Zolt::UI::Game::PlayersController& Players() { return *view->Players; }
    // InitPenalty empties the local list, so a test that needs a disc after it must take the
    // reference before.
    Zolt::UI::Game::Components::PlayerComponent& Local(int i) {
        return *Players()._localPlayers[static_cast<size_t>(i)];
    }
    Zolt::UI::Game::Components::PlayerComponent& Remote(int i) {
        return *Players()._remotePlayers[static_cast<size_t>(i)];
    }
    Zolt::UI::Game::Components::BallComponent& Ball() { return *Players().Ball(); }
    /// Leaves only these pieces on the pitch.
    void Only(std::initializer_list<Zolt::UI::Game::Components::GameComponent*> keep) {
        // Pieces are matched by address and switched off, not removed from the lists, so Local and
        // Remote keep their indexes.
        auto kept = [&](Zolt::UI::Game::Components::GameComponent* p) {
            for (auto* k : keep)
                if (k == p) return true;
            return false;
        };
        for (auto* list : {&Players()._localPlayers, &Players()._remotePlayers})
            for (auto& d : *list)
                if (!kept(d.Get())) d->GetGameObject().SetActive(false);
        if (!kept(&Ball())) Ball().GetGameObject().SetActive(false);
    }
    // Only x and y of `at` count. The speed is left alone, so a moving piece must be stopped
    // separately.
    static void Place(Zolt::UI::Game::Components::GameComponent& piece, Engine::Vector3 at) {
        piece.GetTransform().SetPosition({at.x, at.y, Zolt::UI::Game::PitchLayout::PieceZ});
    }

    Engine::GameObject* root = nullptr;
    Zolt::UI::Game::GameView* view = nullptr;
};

/// Without a display: physics and pieces only, fast.
using MatchTest = MatchTestOn<TestWorld>;
/// With the offscreen display, its drawing and pointer input.
using DisplayMatchTest = MatchTestOn<RenderTest>;

} // namespace ZoltTest

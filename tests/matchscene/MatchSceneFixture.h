/*
 * Loads the match scene into a test world and plays it in fixed frames, so that a test can wait
 * for a state, reach the pieces and flick them. SetUp makes the registrations, then Start or
 * StartWith loads the scene and waits for its model. The accessors go through the controller to
 * its view or model without checking for null, so they need a start that succeeded. The base class
 * given to the template decides whether the scene runs in a plain world or with a display.
 */
#pragma once

#include "support/RenderTest.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameRandom.h"
#include "match/GameTime.h"
#include "match/PitchLayout.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/GameScene.h"
#include "match/scene/GameSceneController.h"
#include "match/scene/GameStates.h"
#include "match/scene/TopPanelPopupController.h"
#include "modes/GameStrategyFactory.h"
#include "screens/MenuSceneController.h"
#include "screens/ScreenScenes.h"
#include "tools/drivers/FlickDriver.h"
#include "ui/FrameworkTemplates.h"
#include "ui/UIManager.h"

#include <functional>

namespace ZoltTest {

namespace G = Zolt::UI::Game;

/// The match scene loaded with default teams on the regular pitch, stepped in 0.02 s frames.
template <class Base> class MatchSceneTestOn : public Base {
protected:
    using Base::Step;
    using Base::world;

    static constexpr float Dt = 0.02f;

    void SetUp() override {
        Base::SetUp();
        // The user model (totals, the cup under way) lives in a folder of the test's own.
        Engine::Application::SetPersistentDataPath(dataFolder.Path());
        // The base may have brought physics with it; a second system is not installed.
        if (!world->template GetSystem<Engine::PhysicsSystem>()) Engine::PhysicsSystem::Install(*world);
        Quarnix::UI::UIManager::Reset();
        Zolt::UI::UIProjectController::InitializeHook = nullptr;
        Quarnix::UI::RegisterFrameworkTemplates();
        Zolt::UI::RegisterScreens();
        G::RegisterGameScene();
        G::Strategy::GameStrategyFactory::Register();
        // A fixed seed starts the match's random numbers at the same point in each test, so a
        // result can be repeated.
        G::GameRandom::Seed(11);
    }
    void TearDown() override {
        // The time scale is global and a test may end inside a pause, with the scale at 0; the
        // next test would then stand still.
        Engine::Time::SetTimeScale(1);
        Quarnix::UI::UIManager::Reset();
        Base::TearDown();
        // Cleared only after the base is torn down, so the path still names the test's folder
        // while the world goes.
        Engine::Application::SetPersistentDataPath({});
    }

    void Start(Zolt::Enums::GameType type = Zolt::Enums::GameType::Single, int minutes = 3) {
        auto args = G::DefaultInitArgs(type);
        args.Duration = Zolt::Domain::Duration(minutes);
        args.PhisicsType = Zolt::Enums::PhysicsType::Regular;
        StartWith(args);
    }
    // Waits up to 2 s for both the controller and its model, since the accessors below dereference
    // them. A failed ASSERT leaves only this helper; the calling test runs on unless it checks for
    // the failure itself.
    void StartWith(const G::GameSceneController::InitArgs& args) {
        Quarnix::UI::UIManager::Load<G::GameSceneController>({args});
        ASSERT_TRUE(StepUntil([&] { return Controller() && Controller()->Model; }, 2));
        Steps(2);
    }
    // Lives as long as the fixture object, so a test that calls TearDown and SetUp by hand gets
    // the same folder again.
    TempFolder dataFolder;

    void Steps(int n) { Step(n, Dt); }
    /// Steps until `done` holds, at most `seconds` of game time; whether it held.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // One second makes 50 frames. The condition is asked before each frame, so one that
        // already holds costs no step.
        for (int i = 0; i < static_cast<int>(seconds / Dt); ++i) {
            if (done()) return true;
            Step(1, Dt);
        }
        // Asked once more, because the last step may have been the one that fulfilled it.
        return done();
    }
    // A state derived from S counts as S. False, not a crash, while there is no controller yet.
    template <class S> bool In() {
        auto* c = Controller();
        return c && dynamic_cast<S*>(c->StateMachine.State()) != nullptr;
    }
    template <class S> bool StepUntilIn(float seconds) {
        return StepUntil([&] { return In<S>(); }, seconds);
    }

    // Looked up at each call, so no pointer to an earlier scene is kept; null before the scene is
    // loaded.
    G::GameSceneController* Controller() { return Engine::FindObjectOfType<G::GameSceneController>(); }
    G::GameModel& Model() { return *Controller()->Model; }
    G::PlayersController& Players() { return *Controller()->View->Players; }
    G::Components::PlayerComponent& Local(int i) { return *Players()._localPlayers[static_cast<size_t>(i)]; }
    G::Components::PlayerComponent& Remote(int i) {
        return *Players()._remotePlayers[static_cast<size_t>(i)];
    }
    G::Components::BallComponent& Ball() { return *Players().Ball(); }
    G::PopUps::TopPanelPopupController& Panel() { return *Controller()->TopPanel; }
    G::PopUps::GameNotificationPopupController* Notification() {
        return Engine::FindObjectOfType<G::PopUps::GameNotificationPopupController>();
    }
    /// The word on the open notification, or "".
    std::string NotificationText() {
        auto* n = Notification();
        return n && n->Shown() ? n->Shown()->GetText() : "";
    }

    // The z of `at` is ignored, as pieces stay at their own depth. The velocity is cleared so that
    // the piece does not carry on with its earlier motion.
    static void Place(G::Components::GameComponent& piece, Engine::Vector3 at) {
        piece.GetTransform().SetPosition({at.x, at.y, G::PitchLayout::PieceZ});
        if (auto* body = piece.GetBody()) body->SetVelocity({});
    }
    /// Lines the local disc 0 up behind the ball at `ball` and flicks it along `direction`.
    void FlickBallInto(Engine::Vector3 ball, Engine::Vector3 direction, float drag = 2.5f) {
        Steps(2); // the turn command starts on the frame after the turn state
        // Glides are ended before the placing, so that none moves a piece off its new spot.
        G::FlickDriver::FinishGlides(*Controller()->View);
        Place(Ball(), ball);
        // `direction` must have length 1 for the gap to be 2.2 units: a ball at (14, -3) flicked
        // along +x puts the disc at (11.8, -3).
        Place(Local(0), {ball.x - 2.2f * direction.x, ball.y - 2.2f * direction.y, 0});
        Steps(1);
        G::FlickDriver::Flick(Local(0), direction, drag);
    }
};

using MatchSceneTest = MatchSceneTestOn<TestWorld>;
/// The same with the offscreen display, drawing and pointer input.
using DrawnMatchSceneTest = MatchSceneTestOn<RenderTest>;

} // namespace ZoltTest

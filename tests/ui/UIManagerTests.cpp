/*
 * Runs the UI manager against small controllers defined here and checks how scenes, pop-ups, the
 * blocker, the back key, scene commands, default strategies and events behave. The fixture
 * registers a builder for the scenes and a template for the pop-ups, so a test only has to load or
 * open a type, step frames and inspect the live objects. The manager, the trigger gate, the
 * strategy declarations, the initialize hook and the native plugin are reached through static
 * members. State can therefore outlive a test body, which is why the fixture resets the manager
 * before and after each test and several tests put back what they installed.
 */
#include "support/RenderTest.h"

#include "core/MonoCommand.h"
#include "core/MonoLog.h"
#include "engine/render/InputDriver.h"
#include "native/NativeServicesProxy.h"
#include "ui/DefaultStrategyAttribute.h"
#include "ui/FrameworkTemplates.h"
#include "ui/PromptDialogCommand.h"
#include "ui/TemplateFactory.h"
#include "ui/UIManager.h"
#include "ui/UIPopUpController.h"
#include "ui/UIPopUpGlass.h"
#include "ui/UIProjectController.h"
#include <SDL2/SDL_keycode.h>

#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/render/Canvas.h"
#include "engine/render/EventSystem.h"

using namespace Quarnix::UI;
using Quarnix::Core::Args;
using Quarnix::Core::TypeKey;

namespace Zolt::UI::PopUps {
// The body can stay empty because the template path comes from the namespace and the class name:
// this one becomes "PopUps/LoadingPopup". Renaming or moving the class changes the path.
class LoadingPopupController : public Quarnix::UI::UIPopUpController {};
class NoticeViewController : public Quarnix::UI::UIPopUpController {};
// The alias names the very class that declares it. A derived class inherits the alias, but there
// it still names SinglePopupController and not the derived type, so an inherited mark can be told
// from an own one.
class SinglePopupController : public Quarnix::UI::UIPopUpController {
public:
    using SingletoneClass = SinglePopupController;
};
/// Derives from a single-instance pop-up without being one itself.
class DerivedSinglePopupController : public SinglePopupController {};
} // namespace Zolt::UI::PopUps

namespace Zolt::UI::Menu {
/// A scene controller that remembers what reached it.
class FirstSceneController : public Zolt::UI::UIProjectController {
public:
    // Must equal the name this type is registered under in SetUp, because the load goes by scene
    // name and not by type.
    static constexpr const char* UISceneName = "First";
    Quarnix::Core::Args started;
    int starts = 0;
    int backs = 0;
    void OnBackClick() override { ++backs; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override {
        ++starts;
        // Keeps a copy, so a test can look at the arguments after the start has returned.
        started = args;
    }
};
class SecondSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Second";
};
// Has no UISceneName and is not registered in SetUp, so that loading it fails.
class NamelessSceneController : public Zolt::UI::UIProjectController {};

/// Holds its start until told.
class Gate : public UIControllerTriggerAttribute {
public:
    // Only counts the call. It does not call FinishTrigger, so the controller stays waiting until
    // a test does.
    void OnControllerStart(UIController&) override { ++calls; }
    int calls = 0;
};
class GatedSceneController : public FirstSceneController {
public:
    // Hides the inherited "First"; without it this class would carry the scene name of its base.
    static constexpr const char* UISceneName = "Gated";
    // Static because the scene builder creates the controller, which leaves the test no instance
    // to hand the gate to. It has to be set before the scene is loaded.
    static inline std::shared_ptr<Gate> gate;

protected:
    std::vector<std::shared_ptr<UIControllerTriggerAttribute>> ControllerTriggers() const override {
        return {gate};
    }
};
} // namespace Zolt::UI::Menu

namespace {

using Zolt::UI::Menu::FirstSceneController;
using Zolt::UI::PopUps::DerivedSinglePopupController;
using Zolt::UI::PopUps::LoadingPopupController;
using Zolt::UI::PopUps::NoticeViewController;
using Zolt::UI::PopUps::SinglePopupController;

template <class T> void RegisterScene(const std::string& name) {
    // The lambda runs when the scene is built, not at registration, so every load gets fresh
    // objects.
    Engine::SceneManager::Register(name, [](Engine::Scene&) {
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject::Create("Controller")->AddComponent<T>();
    });
    // Ties the type to its name, so that Load can be called with the type alone.
    UIManager::RegisterSceneName<T>();
}

/// A pop-up template: a canvas with a sorting order of 1 under the controller.
template <class T> void RegisterPopUp() {
    // The key is derived from the type in the same way as the lookup, so opening a pop-up by type
    // finds this template. The canvas is made before the controller component and so already
    // exists when the controller is attached.
    Engine::Templates::Register(TemplateFactory::PathByType(TypeKey::Of<T>()), [](Engine::GameObject& root) {
        Engine::GameObject::Create("Canvas", &root)->AddComponent<Engine::Canvas>()->SortingOrder = 1;
        root.AddComponent<T>();
    });
}

/// A scene asked for is built on the next frame and its controller starts on the one after,
/// hence the two steps after each Load.
class UIManagerTest : public ZoltTest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UIManager::Reset();
        RegisterScene<FirstSceneController>("First");
        RegisterScene<Zolt::UI::Menu::SecondSceneController>("Second");
        RegisterScene<Zolt::UI::Menu::GatedSceneController>("Gated");
        RegisterPopUp<LoadingPopupController>();
        RegisterPopUp<NoticeViewController>();
        RegisterPopUp<SinglePopupController>();
        RegisterPopUp<DerivedSinglePopupController>();
    }
    void TearDown() override {
        // The reverse order of SetUp: the manager lets go of its state while the base fixture is
        // still up.
        UIManager::Reset();
        RenderTest::TearDown();
    }
    static int CanvasOrder(UIPopUpController* p) {
        // Relies on the child name "Canvas" given in RegisterPopUp. Nothing is checked for null,
        // so the pop-up must be open and come from such a template.
        return p->GetGameObject().FindChild("Canvas")->GetComponent<Engine::Canvas>()->SortingOrder;
    }
};

TEST_F(UIManagerTest, TemplatePathsFollowNamespaceAndName) {
    struct Case {
        std::string fullName, path;
    };
    // The cases pin these rules: a leading "Zolt.UI." is dropped while a "Quarnix.UI." name keeps
    // its full path; with a second "UI" segment only what follows it counts, so
    // "Zolt.UI.Game.UI.PopUps.PausePopupController" gives "PopUps/PausePopup"; and a "Controller"
    // or "ViewController" ending is cut, which turns NoticeViewController into "Notice".
    for (auto& c : std::vector<Case>{
             {"Zolt.UI.PopUps.LoadingPopupController", "PopUps/LoadingPopup"},
             {"Quarnix.UI.UILicenseKey", "Quarnix/UI/UILicenseKey"},
             {"Zolt.UI.PopUps.NoticeViewController", "PopUps/Notice"},
             {"Zolt.UI.Game.UI.PopUps.PausePopupController", "PopUps/PausePopup"},
             {"Zolt.UI.Game.GameSceneController", "Game/GameScene"},
             {"Quarnix.UI.PopUpCamera", "Quarnix/UI/PopUpCamera"},
             {"Quarnix.UI.UIPopUpGlass", "Quarnix/UI/UIPopUpGlass"},
         })
        EXPECT_EQ(TemplateFactory::PathByName(c.fullName), c.path) << c.fullName;
    EXPECT_EQ(TemplateFactory::PathByType(TypeKey::Of<LoadingPopupController>()), "PopUps/LoadingPopup");
}

TEST_F(UIManagerTest, MissingTemplateWarnsWithItsPath) {
    EXPECT_EQ(TemplateFactory::InstantiateTemplate("PopUps/Nowhere"), nullptr);
    EXPECT_TRUE(Logged("PopUps/Nowhere"));
}

TEST_F(UIManagerTest, ArgumentsReachTheNextSceneController) {
    // Load returns before the controller exists, so the manager has to hold the two arguments
    // until the controller starts.
    UIManager::Load<FirstSceneController>({std::string("hello"), 3});
    EXPECT_EQ(UIManager::CurrentSceneController(), nullptr);
    Step(2);
    auto* c = Engine::FindObjectOfType<FirstSceneController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(UIManager::CurrentSceneController(), c);
    // A fatal check, because the next line indexes into the list.
    ASSERT_EQ(c->started.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(c->started[0]), "hello");
    EXPECT_EQ(c->Args().size(), 2u);

    UIManager::Load<Zolt::UI::Menu::SecondSceneController>();
    EXPECT_EQ(UIManager::CurrentSceneController(), nullptr); // cleared at once
    Step(2);
    EXPECT_NE(dynamic_cast<Zolt::UI::Menu::SecondSceneController*>(UIManager::CurrentSceneController()),
              nullptr);
}

TEST_F(UIManagerTest, ControllerWithoutPendingArgumentsGetsNone) {
    // Added by hand instead of through Load. No scene has to be built first, so a single step is
    // enough for the start.
    Engine::GameObject::Create("c")->AddComponent<FirstSceneController>();
    Step();
    auto* c = Engine::FindObjectOfType<FirstSceneController>();
    EXPECT_TRUE(c->started.empty());
    EXPECT_EQ(c->starts, 1);
}

TEST_F(UIManagerTest, LoadWithoutSceneNameIsAnError) {
    try {
        UIManager::Load<Zolt::UI::Menu::NamelessSceneController>();
        // Reached only when Load returns normally, which would mean the missing name went
        // unnoticed.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "Scene name for type Zolt.UI.Menu.NamelessSceneController not defined. Use UISceneNameAttribute");
    }
}

TEST_F(UIManagerTest, TriggerThatNeverFinishesHoldsTheStart) {
    auto gate = std::make_shared<Zolt::UI::Menu::Gate>();
    Zolt::UI::Menu::GatedSceneController::gate = gate;
    UIManager::Load<Zolt::UI::Menu::GatedSceneController>();
    // Far more than the two frames a start normally takes, so passing time alone is shown not to
    // release it.
    Step(10);
    auto* c = Engine::FindObjectOfType<Zolt::UI::Menu::GatedSceneController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(gate->calls, 1);
    EXPECT_EQ(c->starts, 0);
    // The start happens inside this call; no frame is stepped before the next check.
    gate->FinishTrigger();
    EXPECT_EQ(c->starts, 1);
    // The static would otherwise keep the gate alive after the test.
    Zolt::UI::Menu::GatedSceneController::gate.reset();
}

TEST_F(UIManagerTest, PopUpSortingOffsetsCountTheOpenPopUps) {
    UIManager::Load<FirstSceneController>();
    Step(2);
    auto* first = UIManager::OpenPopUp<LoadingPopupController>();
    auto* second = UIManager::OpenPopUp<NoticeViewController>();
    ASSERT_TRUE(first && second);
    // The order is the template's own 1 plus 10 for each open pop-up, the new one included: 1 + 10
    // = 11 for the first and 1 + 20 = 21 for the second.
    EXPECT_EQ(CanvasOrder(first), 11);
    EXPECT_EQ(CanvasOrder(second), 21);
    auto* canvas = second->GetGameObject().FindChild("Canvas")->GetComponent<Engine::Canvas>();
    // The distance falls as the order rises, here to 79, which brings later pop-ups nearer to the
    // camera.
    EXPECT_FLOAT_EQ(canvas->PlaneDistance, 100 - 21);
    first->Close();
    EXPECT_EQ(CanvasOrder(second), 21);
    auto* third = UIManager::OpenPopUp<LoadingPopupController>();
    // The offset comes from the number open at that moment and not from a running counter. After
    // the close one is left, the third makes two, and it gets 1 + 20 = 21, the same as the second,
    // whose order was not changed by the close.
    EXPECT_EQ(CanvasOrder(third), 21);
    EXPECT_EQ(UIManager::Instance().PopUps().size(), 2u);
}

TEST_F(UIManagerTest, PopUpArgumentsClosedEventAndResult) {
    UIManager::Load<FirstSceneController>();
    Step(2);
    auto* p = UIManager::OpenPopUp<LoadingPopupController>({42});
    ASSERT_EQ(p->Args().size(), 1u);
    EXPECT_EQ(std::any_cast<int>(p->Args()[0]), 42);
    std::string result = "unset";
    // A pop-up closed without a result still hands over an empty std::string. The cast would throw
    // if the result held nothing or another type.
    p->Closed().Add([&](UIPopUpController& c) { result = std::any_cast<std::string>(c.Result()); });
    // A raw pointer could not tell that the object is gone. The reference turns false once the
    // pop-up is destroyed, which has happened after one more frame, while the closed event already
    // ran within Close.
    Engine::Ref<UIPopUpController> ref(p);
    p->Close();
    EXPECT_EQ(result, "");
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(UIManagerTest, SingletonePopUpReplacesTheOpenOne) {
    auto* a = UIManager::OpenPopUp<SinglePopupController>();
    auto* b = UIManager::OpenPopUp<SinglePopupController>();
    EXPECT_NE(a, b);
    EXPECT_EQ(UIManager::Instance().PopUps().size(), 1u);
    // 11 and not 21 shows that the old pop-up is off the list before the new one is counted.
    EXPECT_EQ(CanvasOrder(b), 11);
    // Opened by its type key alone, the pop-up still replaces the open one.
    auto* c = UIManager::OpenPopUp(TypeKey::Of<SinglePopupController>());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(UIManager::Instance().PopUps().size(), 1u);
}

TEST_F(UIManagerTest, TheSingleInstanceMarkDoesNotPassToDerivedPopUps) {
    UIManager::OpenPopUp<DerivedSinglePopupController>();
    UIManager::OpenPopUp<DerivedSinglePopupController>();
    EXPECT_EQ(UIManager::Instance().PopUps().size(), 2u);
}

TEST_F(UIManagerTest, PopUpWithoutTemplateKeepsArgumentsForNobody) {
    // No template is registered for the base class, so opening it yields null. The controller
    // started next must not receive the 1 and 2 that were meant for the pop-up.
    EXPECT_EQ(UIManager::OpenPopUp(TypeKey::Of<UIPopUpController>(), {1, 2}), nullptr);
    Engine::GameObject::Create("c")->AddComponent<FirstSceneController>();
    Step();
    EXPECT_TRUE(Engine::FindObjectOfType<FirstSceneController>()->started.empty());
}

/// Counts the native calls the UI makes.
class CountingPlugin : public Quarnix::NativeServices::NativeServicesPlugin {
public:
    // The proxy takes ownership of the plugin, so the counts go to variables of the test. Those
    // must outlive the plugin's use.
    explicit CountingPlugin(int& progress, int* hides = nullptr) : _progress(progress), _hides(hides) {}
    void showAlert(const std::string&, const std::string&, const std::vector<std::string>&) override {}
    void showProgressDialog(const std::string&, const std::string&) override { ++_progress; }
    void hideProgressDialog() override {
        // Without a counter, hides are accepted and not counted.
        if (_hides) ++*_hides;
    }

private:
    int& _progress;
    int* _hides;
};

TEST_F(UIManagerTest, BlockerIsShownOnTheCurrentScene) {
    int progressDialogs = 0;
    Quarnix::NativeServices::NativeServicesProxy::SetPlugin(
        std::make_unique<CountingPlugin>(progressDialogs));
    UIManager::ShowBlocker(true); // no scene controller: nothing happens
    EXPECT_EQ(progressDialogs, 0);
    UIManager::Load<FirstSceneController>();
    Step(2);
    UIManager::ShowBlocker(true);
    // The blocker is already up, so the repeated call must not open a second native dialog: the
    // count stays at 1.
    UIManager::ShowBlocker(true);
    EXPECT_EQ(progressDialogs, 1);
    auto* scene = UIManager::CurrentSceneController();
    EXPECT_TRUE(scene->IsShowedBlocker());
    UIManager::HideBlocker();
    EXPECT_FALSE(scene->IsShowedBlocker());
    Quarnix::NativeServices::NativeServicesProxy::FindPlugins();
}

TEST_F(UIManagerTest, TheNextSceneClosesTheProgressDialogOfTheLastOnesBlocker) {
    // A scene that shows its blocker and loads the next one never hides it itself: the progress
    // dialog, drawn over every scene, must not stay up over the new one.
    int shown = 0, hidden = 0;
    Quarnix::NativeServices::NativeServicesProxy::SetPlugin(std::make_unique<CountingPlugin>(shown, &hidden));
    UIManager::Load<FirstSceneController>();
    Step(2);
    UIManager::ShowBlocker(true);
    ASSERT_EQ(shown, 1);
    // The test never calls HideBlocker, so the one hide counted below can only come from the
    // change of scene.
    UIManager::Load<Zolt::UI::Menu::SecondSceneController>();
    Step(2);
    EXPECT_EQ(hidden, 1);
    UIManager::ShowBlocker(true); // the new scene's own blocker shows the dialog again
    EXPECT_EQ(shown, 2);
    Quarnix::NativeServices::NativeServicesProxy::FindPlugins();
}

TEST_F(UIManagerTest, BackKeyReachesTheCurrentScene) {
    UIManager::Load<FirstSceneController>();
    Step(2);
    Engine::InputDriver::Key(SDLK_ESCAPE);
    // The key press is only queued above; the frame delivers it.
    Step();
    EXPECT_EQ(Engine::FindObjectOfType<FirstSceneController>()->backs, 1);
    UIManager::Load<Zolt::UI::Menu::SecondSceneController>(); // does not override OnBackClick
    Step(2);
    auto* second = UIManager::CurrentSceneController();
    ASSERT_NE(dynamic_cast<Zolt::UI::Menu::SecondSceneController*>(second), nullptr);
    // Drops the lines logged by the loads, so that the final check sees only what the key press
    // caused.
    ClearLog();
    Engine::InputDriver::Key(SDLK_ESCAPE);
    Step(3);
    // Nothing happens: the scene stays, nothing is loaded or logged.
    EXPECT_EQ(UIManager::CurrentSceneController(), second);
    EXPECT_EQ(Engine::FindObjectOfType<FirstSceneController>(), nullptr);
    EXPECT_TRUE(AllLines().empty());
}

/// A scene-scoped command and the strategies controllers declare.
class SceneCommand : public Quarnix::Core::MonoCommand {
public:
    // False places the command on the current scene controller's object, so it needs both a scene
    // and the installed lookup.
    static constexpr bool MonoCommandScopeApplication = false;
};

TEST_F(UIManagerTest, SceneScopedCommandsLiveOnTheCurrentSceneController) {
    UIManager::InstallSceneCommandLookup();
    EXPECT_EQ(Quarnix::Core::MonoCommand::Execute<SceneCommand>(), nullptr); // no scene yet
    UIManager::Load<FirstSceneController>();
    Step(2);
    auto* command = Quarnix::Core::MonoCommand::Execute<SceneCommand>();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(&command->GetGameObject(), &UIManager::CurrentSceneController()->GetGameObject());
}

TEST_F(UIManagerTest, WithoutTheSceneLookupASceneCommandIsNotCreatedAndAWarningSaysWhy) {
    // The lookup is static and another test may have installed it, so it is cleared here to make
    // the result independent of test order.
    Quarnix::Core::MonoCommand::SceneControllerObject() = nullptr; // start-up did not install it
    UIManager::Load<FirstSceneController>();
    Step(2);
    // Collects warnings only, despite its name; the listener skips other log types.
    std::vector<std::string> errors;
    int listener = Engine::LogStream::AddListener([&](Engine::LogType type, const std::string& line) {
        if (type == Engine::LogType::Warning) errors.push_back(line);
    });
    EXPECT_EQ(Quarnix::Core::MonoCommand::Execute<SceneCommand>(), nullptr);
    // The listener refers to a local vector. It is removed before the fatal check below, which
    // leaves the function at once when it fails.
    Engine::LogStream::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SceneCommand"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("InstallSceneCommandLookup"), std::string::npos) << errors[0];
}

class FirstStrategy : public Quarnix::UI::UIControllerStrategy {
protected:
    void OnInitialize() override {
        ++initialised;
        // Recorded during initialization, which shows that the controller is bound before
        // OnInitialize runs.
        boundTo = _controller;
    }

public:
    // Static because the strategy objects are created out of the test's reach. A test has to zero
    // the count before relying on it.
    static inline int initialised = 0;
    static inline Quarnix::UI::UIController* boundTo = nullptr;
};
class GatedStrategy : public Quarnix::UI::UIControllerStrategy {};

TEST_F(UIManagerTest, ControllersGetTheirDeclaredDefaultStrategy) {
    DefaultStrategyAttribute::Clear();
    DefaultStrategyAttribute::Declare<FirstSceneController, FirstStrategy>();
    DefaultStrategyAttribute::Declare<Zolt::UI::Menu::GatedSceneController, GatedStrategy>();
    // The hook asks each project controller to apply its declared strategy. No frame is stepped
    // before the checks, so the strategy must be in place by the time they run.
    Zolt::UI::UIProjectController::InitializeHook = [](Zolt::UI::UIProjectController& c) {
        c.ApplyDefaultStrategy();
    };
    FirstStrategy::initialised = 0;
    auto* first = Engine::GameObject::Create("a")->AddComponent<FirstSceneController>();
    auto* gated = Engine::GameObject::Create("b")->AddComponent<Zolt::UI::Menu::GatedSceneController>();
    auto* second = Engine::GameObject::Create("c")->AddComponent<Zolt::UI::Menu::SecondSceneController>();
    ASSERT_NE(first->Strategy(), nullptr);
    EXPECT_EQ(typeid(*first->Strategy()), typeid(FirstStrategy));
    EXPECT_EQ(FirstStrategy::boundTo, first);
    ASSERT_NE(gated->Strategy(), nullptr); // its own declaration wins over its base's
    EXPECT_EQ(typeid(*gated->Strategy()), typeid(GatedStrategy));
    EXPECT_EQ(second->Strategy(), nullptr);
    // The gated controller derives from FirstSceneController, yet only its own strategy is
    // applied. A count of 2 would mean the base's declaration had been used for it as well.
    EXPECT_EQ(FirstStrategy::initialised, 1);
    // The hook and the declarations are static and would otherwise affect controllers created in
    // later tests.
    Zolt::UI::UIProjectController::InitializeHook = nullptr;
    DefaultStrategyAttribute::Clear();
}

TEST_F(UIManagerTest, PopUpsGetTheirGlassBehindTheContent) {
    // The fixture does not register these templates, and this test needs them for the glass.
    RegisterFrameworkTemplates();
    auto* p = UIManager::OpenPopUp<LoadingPopupController>();
    ASSERT_NE(p, nullptr);
    Engine::GameObject* host = p->GetGameObject().FindChild("Canvas");
    ASSERT_GT(host->ChildCount(), 0u);
    // The canvas from RegisterPopUp starts without children, so the glass is added on opening. As
    // child 0 it comes before any content added later and is drawn behind it.
    EXPECT_NE(host->Child(0)->GetComponent<UIPopUpGlass>(), nullptr);
    EXPECT_EQ(p->Glass(), host->Child(0)->GetComponent<UIPopUpGlass>());
}

TEST_F(UIManagerTest, SceneEventsFollowRegistration) {
    int loaded = 0, unloaded = 0;
    UIManager::SceneLoaded().Add([&] { ++loaded; });
    UIManager::SceneUnloaded().Add([&](UISceneController&) { ++unloaded; });
    UIManager::Load<FirstSceneController>();
    Step(2);
    UIManager::Load<Zolt::UI::Menu::SecondSceneController>();
    Step(2);
    // Two scenes came up, but only the first has been left; the second is still open.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(unloaded, 1);
}

TEST_F(UIManagerTest, ResetForgetsTheSceneAndPopUpListeners) {
    int heard = 0;
    UIManager::SceneLoaded().Add([&] { ++heard; });
    UIManager::SceneUnloaded().Add([&](UISceneController&) { ++heard; });
    UIManager::PopUpIsOpen().Add([&](UIPopUpController&) { ++heard; });
    // The listeners are added before the reset on purpose. The loads and the pop-up below give
    // each of the three events an occasion to fire, so one surviving listener would make the count
    // non-zero.
    UIManager::Reset();
    UIManager::Load<FirstSceneController>();
    Step(2);
    UIManager::OpenPopUp<NoticeViewController>();
    UIManager::Load<Zolt::UI::Menu::SecondSceneController>();
    Step(2);
    EXPECT_EQ(heard, 0);
}

TEST_F(UIManagerTest, QuitEndsTheStateThenLoads) {
    UIManager::Load<FirstSceneController>();
    Step(2);
    auto* c = Engine::FindObjectOfType<FirstSceneController>();
    auto* state = c->StateMachine.ApplyState<Quarnix::Core::StateCommand>();
    bool faulted = false;
    // The second callback is the one for a fault; the first, for a result, is not needed here.
    state->AsyncToken.AddResponder(Quarnix::Core::Responder<Quarnix::Core::StateCommand>(
        nullptr, [&](Quarnix::Core::StateCommand*) { faulted = true; }));
    Step();
    c->Quit<Zolt::UI::Menu::SecondSceneController>();
    // Checked before any step: Quit ends the running state within the call, and only the new scene
    // waits for the next frame.
    EXPECT_TRUE(faulted);
    // One step is enough, as only the existence of the controller is checked and not its start.
    Step();
    EXPECT_NE(Engine::FindObjectOfType<Zolt::UI::Menu::SecondSceneController>(), nullptr);
}

} // namespace

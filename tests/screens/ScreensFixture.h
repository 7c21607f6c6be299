#pragma once

#include "support/RenderTest.h"
#include "support/TempFolder.h"

#include "app/AppModel.h"
#include "app/LocalisationController.h"
#include "game/GameScenes.h"
#include "screens/ConfigurationInitState.h"
#include "screens/ConfigurationSceneController.h"
#include "screens/MenuInitState.h"
#include "screens/MenuSceneController.h"
#include "screens/SettingSceneController.h"
#include "ui/UIManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/InputDriver.h"
#include "engine/render/RectTransform.h"

#include <functional>
#include <map>
#include <string>

namespace ZoltTest {

/// The whole game from its first scene in a fresh data folder, worked through the real pointer:
/// clicks go to the middle of a widget as the platform would deliver them.
class ScreensTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Engine::PhysicsSystem::Install(*world);
        Engine::Application::SetPersistentDataPath(folder.Path());
        Quarnix::UI::UIManager::Reset();
        Zolt::RegisterGameScenes();
        _loadedHandler = Engine::SceneManager::AddSceneLoaded(
            [this](Engine::Scene& scene, Engine::LoadSceneMode) { ++loads[scene.Name()]; });
    }
    void TearDown() override {
        Engine::SceneManager::RemoveSceneLoaded(_loadedHandler);
        Quarnix::UI::UIManager::Reset();
        RenderTest::TearDown();
        Engine::Application::SetPersistentDataPath({});
        Engine::Application::SetAssetsPath({});
    }

    /// Starts the game with the language already chosen (English unless given), and steps until
    /// the menu runs.
    void LaunchToMenu(int languageType = 0) {
        folder.Write("Localisation.json",
                     R"({"LanguageType":)" + std::to_string(languageType) + R"(,"FirstShow":false})");
        Launch();
        ASSERT_TRUE(StepUntil([&] { return Menu() && MenuIdle(); }, 60)) << "the menu did not come";
        loads.clear();
    }
    void Launch() { Engine::SceneManager::LoadScene("Splash"); }

    /// Steps until `done` holds, at most `frames` frames; whether it held.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    template <class T> static T* Find() { return Engine::FindObjectOfType<T>(); }
    Zolt::UI::Menu::MenuSceneController* Menu() const { return Find<Zolt::UI::Menu::MenuSceneController>(); }
    Zolt::UI::Configuration::ConfigurationSceneController* Config() const {
        return Find<Zolt::UI::Configuration::ConfigurationSceneController>();
    }
    Zolt::UI::Setting::SettingSceneController* Settings() const {
        return Find<Zolt::UI::Setting::SettingSceneController>();
    }
    /// The state a scene controller's machine is in, as its class.
    template <class S, class C> static S* StateOf(C* controller) {
        return controller ? dynamic_cast<S*>(controller->StateMachine.State()) : nullptr;
    }
    bool MenuIdle() const;

    /// A click in the middle of the widget's rectangle, delivered in the next frame.
    static void ClickAt(const Engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        auto* rect = widget->GetGameObject().GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        Engine::Rect r = rect->ScreenRect();
        Engine::InputDriver::Click({r.X + r.Width / 2, r.Y + r.Height / 2}, Engine::PointSpace::Screen);
    }
    /// A click on the widget, then a few frames for what follows to run.
    void Click(const Engine::Component* widget, int frames = 3) {
        ClickAt(widget);
        Step(frames);
    }
    TempFolder folder;
    /// Completed scene loads by scene name since LaunchToMenu.
    std::map<std::string, int> loads;

private:
    int _loadedHandler = 0;
};

inline bool ScreensTest::MenuIdle() const {
    return StateOf<Zolt::UI::Menu::States::MenuInitState>(Menu()) != nullptr &&
           Menu()->StateMachine.State()->IsRunning();
}

} // namespace ZoltTest

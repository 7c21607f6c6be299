#pragma once

#include "core/Args.h"
#include "core/Event.h"
#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "core/TypeKey.h"

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <typeindex>
#include <vector>

namespace Quarnix::UI::Commands {
class PromptDialogCommand;
}

namespace Quarnix::UI {

class UIController;
class UISceneController;
class UIPopUpController;

/// The scene a controller class belongs to. A controller declares it as
///   static constexpr const char* UISceneName = "Menu";  (optionally UISceneIsAdditive = true)
struct UISceneNameAttribute {
    std::string Name;
    bool IsAdditive = false;
};

template <class T>
concept HasUISceneName = requires {
    { T::UISceneName } -> std::convertible_to<const char*>;
};

/// Loads scenes by controller class, hands arguments to the next controller created, keeps the
/// current scene controller and the open pop-ups, and blocks input.
class UIManager {
public:
    static inline std::string TitleText = "Title";
    static inline std::string LoadingText = "Loading...";
    static inline int StartingSortingOrder = 100;

    static UIManager& Instance();

    std::vector<Engine::Ref<UIPopUpController>>& PopUps() { return _popUps; }
    Engine::Ref<Engine::Camera> PopUpCamera;

    static UISceneController* CurrentSceneController();
    /// Makes scene-scoped commands live on the current scene controller's object. Start-up calls
    /// it once, before the first scene; until then such a command is not created (and says so).
    static void InstallSceneCommandLookup();

    /// Registers the scene name of a controller class so that Load can find it by class.
    template <class T> static void RegisterSceneName() {
        if constexpr (HasUISceneName<T>) {
            bool additive = false;
            if constexpr (requires { T::UISceneIsAdditive; }) additive = T::UISceneIsAdditive;
            SceneNames()[std::type_index(typeid(T))] = UISceneNameAttribute{T::UISceneName, additive};
            SceneControllers()[T::UISceneName] = Core::TypeKey::Of<T>();
        }
    }
    static std::optional<UISceneNameAttribute> GetSceneNameAttribute(const Core::TypeKey& type);
    /// The controller class registered for the scene `sceneName` ("Menu", "Tournament"…): how a
    /// lower layer loads a scene of a higher one. An empty key, with a warning, when none is.
    static Core::TypeKey SceneControllerOf(const std::string& sceneName);

    template <class T> static std::shared_ptr<Engine::SceneLoadOperation> Load(Core::Args args = {}) {
        RegisterSceneName<T>();
        return Load(Core::TypeKey::Of<T>(), std::move(args));
    }
    static std::shared_ptr<Engine::SceneLoadOperation> Load(const Core::TypeKey& type, Core::Args args = {});

    static void PushArgs(Core::Args args);
    static Core::Args PollArgs(UIController& controller);

    /// A pop-up class marked `using SingletoneClass = <the class>;` closes its open instance first.
    template <class T> static T* OpenPopUp(Core::Args args = {}) {
        static_assert(
            !requires { T::Singletone; },
            "a pop-up is marked single-instance with `using SingletoneClass = <its class>;`");
        return dynamic_cast<T*>(OpenPopUp(Core::TypeKey::Of<T>(), std::move(args)));
    }
    static UIPopUpController* OpenPopUp(const Core::TypeKey& type, Core::Args args = {});
    static void ClosePopUp(UIPopUpController& controller);

    static void ShowBlocker(bool withLoadingMessage);
    static void HideBlocker();

    static Commands::PromptDialogCommand* ShowWarningDialog(const std::string& message);
    static Commands::PromptDialogCommand*
    ShowWarningDialog(const std::string& message,
                      std::function<void(Commands::PromptDialogCommand*)> onPromtDialogClose);

    static Core::Event<>& SceneLoaded() { return Instance()._sceneLoaded; }
    static Core::Event<UISceneController&>& SceneUnloaded() { return Instance()._sceneUnloaded; }
    static Core::Event<UIPopUpController&>& PopUpIsOpen() { return Instance()._popUpIsOpen; }

    // Called by controllers.
    static void RegisterController(UIController& controller);
    static void UnregisterController();

    /// Forgets every controller, argument, pop-up and scene or pop-up listener (a new engine world
    /// starts).
    static void Reset();

private:
    static std::map<std::type_index, UISceneNameAttribute>& SceneNames();
    static std::map<std::string, Core::TypeKey>& SceneControllers();

    std::vector<Engine::Ref<UIPopUpController>> _popUps;
    Engine::Ref<UISceneController> _currentSceneController;
    std::vector<Engine::Ref<UIController>> _controllers;
    std::vector<Core::Args> _args;
    Core::TypeKey _currentSceneType;
    Core::Event<> _sceneLoaded;
    Core::Event<UISceneController&> _sceneUnloaded;
    Core::Event<UIPopUpController&> _popUpIsOpen;
    bool _nativeProgressShown = false;
};

} // namespace Quarnix::UI

#include "ui/UIController.h"

namespace Quarnix::UI {
template <class T> void UIController::LoadScene(Core::Args args) {
    Core::MonoLog::LogFormat(Core::MonoLogChannel::UI, "Loading scene {0}", {Core::TypeKey::Of<T>().Name()});
    UIManager::Load<T>(std::move(args));
}
template <class T> T* UIController::OpenPopUp(Core::Args args) {
    return UIManager::OpenPopUp<T>(std::move(args));
}
} // namespace Quarnix::UI

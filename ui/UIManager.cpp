/*
 * Keeps the state shared by scene and pop-up controllers in one instance reached through static
 * methods. Load and OpenPopUp push arguments on a stack before the scene or template is created,
 * and the new controller takes them off with PollArgs. A scene controller becomes current in
 * PollArgs and again in RegisterController, which then tells the SceneLoaded listeners.
 * UnregisterController takes the last registration off and, when a scene controller is then on
 * top, makes that one current. The blocker calls act on whichever scene controller is current at
 * that moment.
 */
#include "ui/UIManager.h"

#include "ui/EngineSeams.h"
#include "ui/PromptDialogCommand.h"
#include "ui/TemplateFactory.h"
#include "ui/UIPopUpController.h"
#include "ui/UISceneController.h"

#include "core/MonoCommand.h"

#include "native/NativeServicesProxy.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace Quarnix::UI {

using Core::MonoLog;
using Core::MonoLogChannel;

UIManager& UIManager::Instance() {
    static UIManager instance;
    return instance;
}

void UIManager::InstallSceneCommandLookup() {
    // The controller is looked up on each call, not captured, so commands follow scene changes.
    // Between Load and the next scene controller the result is null.
    Core::MonoCommand::SceneControllerObject() = []() -> Engine::GameObject* {
        UISceneController* controller = CurrentSceneController();
        return controller ? &controller->GetGameObject() : nullptr;
    };
}

// Filled by RegisterSceneName and left alone by Reset, so registrations outlast an engine world.
std::map<std::type_index, UISceneNameAttribute>& UIManager::SceneNames() {
    static std::map<std::type_index, UISceneNameAttribute> names;
    return names;
}

std::map<std::string, Core::TypeKey>& UIManager::SceneControllers() {
    static std::map<std::string, Core::TypeKey> controllers;
    return controllers;
}

// Test the result before passing it on: Load finds no scene name for an empty key and throws.
Core::TypeKey UIManager::SceneControllerOf(const std::string& sceneName) {
    auto it = SceneControllers().find(sceneName);
    if (it != SceneControllers().end()) return it->second;
    MonoLog::LogWarning(MonoLogChannel::UI, "No controller is registered for the scene " + sceneName);
    return {};
}

void UIManager::Reset() {
    UIManager& m = Instance();
    m._popUps.clear();
    m._currentSceneController.Reset();
    m._controllers.clear();
    m._args.clear();
    m._currentSceneType = {};
    m._nativeProgressShown = false;
    m.PopUpCamera.Reset();
    // Listeners of the world that ended would otherwise hear the next one's scenes.
    m._sceneLoaded.Clear();
    m._sceneUnloaded.Clear();
    m._popUpIsOpen.Clear();
}

UISceneController* UIManager::CurrentSceneController() {
    return Instance()._currentSceneController.Get();
}

std::optional<UISceneNameAttribute> UIManager::GetSceneNameAttribute(const Core::TypeKey& type) {
    if (type.IsNull()) return std::nullopt;
    auto it = SceneNames().find(std::type_index(type.Info()));
    if (it == SceneNames().end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<Engine::SceneLoadOperation> UIManager::Load(const Core::TypeKey& type, Core::Args args) {
    UIManager& m = Instance();
    // From here until the new scene's controller polls its arguments there is no current
    // controller, and ShowBlocker does nothing.
    m._currentSceneController.Reset();
    m._currentSceneType = type;
    // Pushed even when empty, so that the new controller takes its own entry and not one left
    // waiting below it.
    m._args.push_back(std::move(args));
    auto attribute = GetSceneNameAttribute(type);
    if (!attribute)
        throw std::runtime_error(Core::CompositeFormat(
            "Scene name for type {0} not defined. Use UISceneNameAttribute", {type.FullName()}));
    MonoLog::Log(MonoLogChannel::Scene, "Load scene " + attribute->Name);
    return Engine::SceneManager::LoadScene(attribute->Name, attribute->IsAdditive
                                                                ? Engine::LoadSceneMode::Additive
                                                                : Engine::LoadSceneMode::Single);
}

void UIManager::PushArgs(Core::Args args) {
    Instance()._args.push_back(std::move(args));
}

// Entries are not matched to controllers: the last one pushed goes to the next controller that
// polls. If a pop-up is opened while a scene's arguments still wait, the pop-up takes its own from
// the top and the scene's stay below.
Core::Args UIManager::PollArgs(UIController& controller) {
    UIManager& m = Instance();
    if (auto* scene = dynamic_cast<UISceneController*>(&controller)) m._currentSceneController = scene;
    if (m._args.empty()) return {};
    Core::Args top = std::move(m._args.back());
    m._args.pop_back();
    return top;
}

UIPopUpController* UIManager::OpenPopUp(const Core::TypeKey& type, Core::Args args) {
    UIManager& m = Instance();
    if (type.IsSingletoneClass()) {
        // Loops over a copy, because ClosePopUp erases from _popUps and would invalidate the
        // iterators of a loop over the list itself.
        for (auto& p : std::vector<Engine::Ref<UIPopUpController>>(m._popUps))
            if (p && type.IsExactly(*p.Get())) {
                ClosePopUp(*p.Get());
                break;
            }
    }
    // Must come before CreateInstance, since the controller polls its arguments while it is being
    // created.
    m._args.push_back(std::move(args));
    auto* popUp = dynamic_cast<UIPopUpController*>(TemplateFactory::CreateInstance(type));
    if (!popUp) {
        // No template: the arguments would otherwise reach an unrelated controller.
        if (!m._args.empty()) m._args.pop_back();
        return nullptr;
    }
    // Listeners hear of the pop-up before it is in PopUps() and before its sorting order is set.
    m._popUpIsOpen.Invoke(*popUp);
    m._popUps.emplace_back(popUp);
    // The count includes the new pop-up, so the first gets 10 and the third 30, leaving room
    // between them for layers of their own.
    popUp->SetSortingOrder(10 * static_cast<int>(m._popUps.size()));
    return popUp;
}

// A pop-up that is not in the list is still destroyed; the list entry goes first, so PopUps() no
// longer holds it by then.
void UIManager::ClosePopUp(UIPopUpController& controller) {
    auto& list = Instance()._popUps;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.Get() == &controller; });
    if (it != list.end()) list.erase(it);
    Engine::Destroy(&controller.GetGameObject());
}

void UIManager::ShowBlocker(bool withLoadingMessage) {
    UISceneController* scene = CurrentSceneController();
    if (!scene) return;
    UIManager& m = Instance();
    // Asked before scene->ShowBlocker() below, which would change the answer. A blocker already
    // up, or a progress dialog already shown, brings no second dialog.
    if (withLoadingMessage && !scene->IsShowedBlocker() && !m._nativeProgressShown) {
        NativeServices::NativeServicesProxy::showProgressDialog(TitleText, LoadingText);
        m._nativeProgressShown = true;
    }
    scene->ShowBlocker();
}

// Works without a current scene too, for instance during a load: the progress dialog is hidden and
// its flag cleared all the same.
void UIManager::HideBlocker() {
    if (UISceneController* scene = CurrentSceneController()) scene->HideBlocker();
    NativeServices::NativeServicesProxy::hideProgressDialog();
    Instance()._nativeProgressShown = false;
}

Commands::PromptDialogCommand* UIManager::ShowWarningDialog(const std::string& message) {
    return ShowWarningDialog(message, nullptr);
}

Commands::PromptDialogCommand*
UIManager::ShowWarningDialog(const std::string& message,
                             std::function<void(Commands::PromptDialogCommand*)> onPromtDialogClose) {
    MonoLog::LogWarning(MonoLogChannel::UI, message);
    auto* command = Core::MonoCommand::Execute<Commands::PromptDialogCommand>(
        {Commands::PromptDialogCommand::Parameters(message)});
    // An empty function adds no responder; the caller can still use the returned command.
    if (onPromtDialogClose)
        command->AsyncToken.AddResponder(
            Core::Responder<Commands::PromptDialogCommand>(std::move(onPromtDialogClose)));
    return command;
}

void UIManager::RegisterController(UIController& controller) {
    UIManager& m = Instance();
    m._controllers.emplace_back(&controller);
    if (auto* scene = dynamic_cast<UISceneController*>(&controller)) {
        m._currentSceneController = scene;
        // The last scene's blocker went with it; its progress dialog, drawn over every scene, goes too.
        if (m._nativeProgressShown) {
            NativeServices::NativeServicesProxy::hideProgressDialog();
            m._nativeProgressShown = false;
        }
        // Raised last, so listeners already find this controller through CurrentSceneController().
        m._sceneLoaded.Invoke();
    }
}

// Takes no controller: it removes the one registered last, so it relies on controllers leaving in
// the reverse order of their arrival.
void UIManager::UnregisterController() {
    UIManager& m = Instance();
    if (!m._controllers.empty()) {
        // Copied before pop_back, which destroys the element.
        Engine::Ref<UIController> top = m._controllers.back();
        m._controllers.pop_back();
        if (auto* scene = dynamic_cast<UISceneController*>(top.Get()); scene && !m._sceneUnloaded.Empty())
            m._sceneUnloaded.Invoke(*scene);
    }
    // With an additive scene B over scene A, removing B makes A current again. If a pop-up
    // controller is on top instead, the current scene controller is left as it was.
    if (!m._controllers.empty())
        if (auto* scene = dynamic_cast<UISceneController*>(m._controllers.back().Get()))
            m._currentSceneController = scene;
}

} // namespace Quarnix::UI

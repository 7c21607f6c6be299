#pragma once

#include "engine/EngineSystem.h"
#include "engine/Picking.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/TypeCast.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class GameObject;

/// The engine's one world: scenes, the frame loop, time, templates and systems.
/// Exactly one exists at a time; the static facades (Time, SceneManager, Templates, ...)
/// act on it. Tests make a fresh world per case.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    /// One frame lasting `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    /// A frame in which no time passes and nothing of the scenes runs: only input reaches the
    /// widgets and the frame is drawn (a paused replay's viewer, which must leave the match exactly
    /// where it stood).
    void StepStill();
    /// Runs the quit hooks of every component (once).
    void RunQuit();
    /// Tells every live component that the application went to the background or came back.
    void RunApplicationPause(bool paused);
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    /// Quits with a non-zero exit code: the run could not go on (the first code asked for stays).
    void RequestQuit(int exitCode) {
        if (!_quitRequested || _exitCode == 0) _exitCode = exitCode;
        _quitRequested = true;
    }
    /// Whether components attached so far wait for the next frame's start pass (a command executed
    /// this frame starts then).
    bool StartsPending() const { return !_pendingStarts.empty(); }
    /// What the process should return: 0 unless a quit asked for another code.
    int ExitCode() const { return _exitCode; }

    TimeState& GetTime() { return _time; }
    /// From the next frame on, the duration each frame lasts is `source(the duration given to
    /// Step)`: a replay feeds the frames it recorded. An empty source gives the duration back.
    void SetFrameTimeSource(std::function<float(float)> source) { _frameTimeSource = std::move(source); }
    /// In a scene-loaded callback: the scene was loaded at game time `time` in a frame lasting
    /// `deltaTime` (scaled). A replay puts the clock where it stood when its match was recorded.
    void RestartClockAt(float time, float deltaTime) {
        _time.time = _time.levelLoadTime = time;
        _time.deltaTime = deltaTime;
    }

    /// Systems take part in every frame, in the order added.
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T> T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = CastTo<T>(s.get())) return t;
        return nullptr;
    }

    // Scenes.
    Scene& ActiveScene();
    Scene& DontDestroyScene() { return *_dontDestroy; }
    std::vector<Scene*> LoadedScenes() const;
    /// Every object of every loaded scene (survivors included), roots first then descendants.
    std::vector<GameObject*> AllObjects() const;
    std::shared_ptr<SceneLoadOperation> RequestSceneLoad(const std::string& name, LoadSceneMode mode);
    void RegisterScene(const std::string& name, SceneBuilder builder) {
        _sceneBuilders[name] = std::move(builder);
    }
    bool IsSceneRegistered(const std::string& name) const { return _sceneBuilders.count(name) > 0; }
    int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback);
    void RemoveSceneLoaded(int id);

    // Templates.
    void RegisterTemplate(const std::string& path, TemplateBuilder builder) {
        _templates[path] = std::move(builder);
    }
    const TemplateBuilder* FindTemplate(const std::string& path) const;

    // Object life.
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component, float delay);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    void SetPicker(Picking::Picker picker) { _picker = std::move(picker); }
    const Picking::Picker& GetPicker() const { return _picker; }

    /// Objects or components were added, removed, (de)activated, enabled or moved.
    void MarkStructureChanged() { ++_structureVersion; }

    /// The components of type T in hierarchy order (as FindObjectsOfType returns them). The
    /// answer is kept and the world walked again only after the scene graph changed, so frame
    /// hooks and drawing may ask every frame.
    template <class T> const std::vector<T*>& ComponentsOfType(bool includeInactive = false);

    // Called by components.
    void QueueStart(Component* component);
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component* owner);

private:
    struct PendingDestroy {
        Ref<Object> target;
        GameObject* object = nullptr;
        Component* component = nullptr;
        float at = 0;
    };
    struct RunningRoutine {
        RoutineId id;
        Ref<Component> owner;
        std::unique_ptr<Routine> routine;
    };

    struct TypeScan {
        unsigned long Version = ~0ul;
        std::shared_ptr<void> Found; // a std::vector<T*> of the scanned type
    };

    void CompleteSceneLoads();
    void RunStarts(std::vector<Ref<Component>>& batch);
    void RunUpdates(bool late);
    void RunRoutines();
    void RunDelayedDestroys(bool all);
    void Collect(std::vector<Component*>& out) const;
    void UnloadNonSurvivors();
    void BuildScene(const std::string& name, LoadSceneMode mode, SceneLoadOperation& op);
    void ReportException(const char* where, const std::exception_ptr& e);

    TimeState _time;
    std::function<float(float)> _frameTimeSource;
    Picking::Picker _picker;
    bool _quitRequested = false;
    int _exitCode = 0;
    bool _quitRan = false;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unique_ptr<Scene> _dontDestroy;
    std::vector<std::unique_ptr<Scene>> _scenes; // the active scene is the last single-loaded one
    Scene* _active = nullptr;
    Scene* _building = nullptr; // the scene a builder is filling
    std::map<std::string, SceneBuilder> _sceneBuilders;
    std::map<std::string, TemplateBuilder> _templates;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pendingLoads;
    std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> _sceneLoaded;
    int _nextCallbackId = 1;
    std::vector<Ref<Component>> _pendingStarts;
    // Components whose frame hooks run, rebuilt when the scene graph changes.
    std::vector<Component*> _updateList;
    unsigned long _structureVersion = 0;
    unsigned long _updateListVersion = ~0ul;
    std::unordered_map<std::type_index, TypeScan> _typeScans[2]; // by includeInactive
    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<RunningRoutine> _routines;
    RoutineId _nextRoutineId = 1;
    // Objects and components already destroyed, freed at the end of the frame so that
    // loops over a snapshot never touch freed memory.
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;

    friend class GameObject;
    friend class Component;
    friend class Scene;
};

/// Destroy at the end of this frame, or `delay` seconds of game time later.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
/// The object (a root) survives scene loads.
void DontDestroyOnLoad(GameObject* object);

/// First object with that name in the loaded scenes, active ones only; nullptr if none.
GameObject* FindObject(const std::string& name, bool includeInactive = false);
GameObject* FindWithTag(const std::string& tag);

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace Engine

#include "engine/GameObject.h"

namespace Engine {
template <class T> const std::vector<T*>& World::ComponentsOfType(bool includeInactive) {
    TypeScan& scan = _typeScans[includeInactive ? 1 : 0][std::type_index(typeid(T))];
    if (!scan.Found) scan.Found = std::make_shared<std::vector<T*>>();
    auto& found = *static_cast<std::vector<T*>*>(scan.Found.get());
    if (scan.Version != _structureVersion) {
        found.clear();
        for (GameObject* o : AllObjects())
            if (includeInactive || o->ActiveInHierarchy())
                for (T* t : o->GetComponents<T>())
                    found.push_back(t);
        scan.Version = _structureVersion;
    }
    return found;
}
template <class T> T* FindObjectOfType(bool includeInactive) {
    const std::vector<T*>& all = World::Current().ComponentsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    return World::Current().ComponentsOfType<T>(includeInactive);
}
} // namespace Engine

/*
 * Runs the frame loop and owns what takes part in it: scenes, systems, routines and the queues
 * between them. Loads, starts and destroys are requested at one point and carried out at a fixed
 * place in Step, so hooks can ask for them while lists are being walked. Destroyed objects and
 * components move to a graveyard that Step empties near its end. A structure version, raised on
 * changes to the scene graph, tells cached component lists when to rebuild. Exceptions from
 * component hooks, routines, scene builders and load callbacks are logged, and the frame goes on.
 */
#include "engine/World.h"

#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/TypeName.h"
#include "engine/WebRequest.h"

#include <algorithm>
#include <exception>

namespace Engine {

namespace {
World* s_current = nullptr;
}

// The surviving scene is kept outside _scenes, which is why single loads spare it and LoadedScenes
// omits it. "Untitled" gives ActiveScene something to return before the first load.
World::World() {
    _dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad");
    _dontDestroy->_loaded = true;
    auto first = std::make_unique<Scene>("Untitled");
    first->_loaded = true;
    _active = first.get();
    _scenes.push_back(std::move(first));
    s_current = this;
    AddSystem(std::make_unique<WebRequestSystem>());
}

// Systems shut down while the objects still exist, and objects are destroyed while this world is
// still current, so their hooks can reach it. The graveyard goes before the scenes, and the
// systems are freed last.
World::~World() {
    for (auto& s : _systems)
        s->OnShutdown();
    for (auto& scene : _scenes)
        for (GameObject* root : scene->Roots())
            DestroyImmediate(root);
    for (GameObject* root : _dontDestroy->Roots())
        DestroyImmediate(root);
    _routines.clear();
    _deadComponents.clear();
    _deadObjects.clear();
    _scenes.clear();
    _dontDestroy.reset();
    _systems.clear();
    if (s_current == this) s_current = nullptr;
}

World& World::Current() {
    if (!s_current) throw std::logic_error("No engine world exists");
    return *s_current;
}

World* World::TryCurrent() {
    return s_current;
}

// The reference stays valid as more systems are added, since the vector moves the owning pointers
// and not the systems.
EngineSystem& World::AddSystem(std::unique_ptr<EngineSystem> system) {
    _systems.push_back(std::move(system));
    return *_systems.back();
}

// Rethrows the exception to learn its type. A std::logic_error("x") thrown by a Start hook is
// logged as "logic_error: x (in Start)".
void World::ReportException(const char* where, const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogStream::Exception(ShortTypeName(typeid(ex)) + ": " + ex.what() + " (in " + where + ")");
    } catch (...) {
        LogStream::Exception(std::string("Unknown exception (in ") + where + ")");
    }
}

void World::Step(float unscaledDelta) {
    // The source is asked before the clamp, so a negative duration from it also becomes 0.
    if (_frameTimeSource) unscaledDelta = _frameTimeSource(unscaledDelta);
    if (unscaledDelta < 0) unscaledDelta = 0;
    _time.unscaledDeltaTime = unscaledDelta;
    _time.unscaledTime += unscaledDelta;
    // A frame of 1 s at time scale 0.5 gives min(1, 0.25) * 0.5 = 0.125 s of game time with the
    // default maximum, while unscaledTime advances by the full second.
    _time.deltaTime = std::min(unscaledDelta, _time.maximumDeltaTime) * _time.timeScale;
    _time.time += _time.deltaTime;
    ++_time.frameCount;

    // Components start on the first frame after they were attached: those attached during this
    // frame (scene loads included) wait for the next one.
    auto starting = std::move(_pendingStarts);
    _pendingStarts.clear();
    for (auto& s : _systems)
        s->OnInput();
    // Follows the input hooks, so a load requested in one is built in this same frame. A load
    // requested from Update waits for the next Step.
    CompleteSceneLoads();
    RunStarts(starting);
    for (auto& s : _systems)
        s->OnFixedUpdate(_time.deltaTime);
    RunUpdates(false);
    // Routines advance between the two passes, so LateUpdate sees what they changed.
    RunRoutines();
    RunUpdates(true);
    for (auto& s : _systems)
        s->OnDraw();
    for (auto& s : _systems)
        s->OnGui();
    // Comes after drawing, so an object destroyed without delay during Update is still drawn this
    // frame.
    RunDelayedDestroys(false);
    if (!_deadComponents.empty() || !_deadObjects.empty()) {
        // The update list and the type scans hold raw pointers to what is freed next. The new
        // version makes them rebuild before they are read again.
        MarkStructureChanged();
        _deadComponents.clear();
        _deadObjects.clear();
    }
    for (auto& s : _systems)
        s->OnEndFrame();
}

// Total times and the frame count stay as they are. Queued loads, starts and destroys, and the
// running routines, wait for the next Step.
void World::StepStill() {
    _time.unscaledDeltaTime = 0;
    _time.deltaTime = 0;
    for (auto& s : _systems)
        s->OnInput();
    for (auto& s : _systems)
        s->OnDraw();
    for (auto& s : _systems)
        s->OnGui();
    for (auto& s : _systems)
        s->OnEndFrame();
}

void World::RunQuit() {
    if (_quitRan) return;
    // Set before the hooks run, so a hook that calls back in here returns at once.
    _quitRan = true;
    std::vector<Component*> all;
    for (GameObject* o : AllObjects())
        for (auto& c : o->_components)
            if (!c->IsDestroyed() && c->_awoken) all.push_back(c.get());
    for (Component* c : all) {
        // An earlier hook may have destroyed this component. Its memory is still readable, as the
        // graveyard is emptied only in Step.
        if (c->IsDestroyed()) continue;
        try {
            c->OnApplicationQuit();
        } catch (...) {
            ReportException("OnApplicationQuit", std::current_exception());
        }
    }
}

void World::RunApplicationPause(bool paused) {
    std::vector<Ref<Component>> all;
    for (GameObject* o : AllObjects())
        for (auto& c : o->_components)
            if (!c->IsDestroyed() && c->_awoken) all.emplace_back(c.get());
    // A component destroyed by an earlier one's hook hears nothing.
    for (Ref<Component>& ref : all) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyed()) continue;
        try {
            c->OnApplicationPause(paused);
        } catch (...) {
            ReportException("OnApplicationPause", std::current_exception());
        }
    }
}

Scene& World::ActiveScene() {
    return *_active;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s->_loaded) out.push_back(s.get());
    return out;
}

// Walks depth first, survivors before the other scenes. A destroyed object hides its whole
// subtree, while inactive objects are included.
std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    // A lambda can't name itself, so it receives itself as the first argument in order to recurse.
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (o->IsDestroyed()) return;
        out.push_back(o);
        for (auto& c : o->_children)
            self(self, c.get());
    };
    for (auto& r : _dontDestroy->_roots)
        walk(walk, r.get());
    for (auto& s : _scenes)
        for (auto& r : s->_roots)
            walk(walk, r.get());
    return out;
}

// Only queues the load, so the caller still has time to set Completed on the returned operation.
// An unknown name is noticed when the queue is worked off.
std::shared_ptr<SceneLoadOperation> World::RequestSceneLoad(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->SceneName = name;
    op->Mode = mode;
    _pendingLoads.push_back(op);
    return op;
}

int World::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback) {
    int id = _nextCallbackId++;
    _sceneLoaded.emplace_back(id, std::move(callback));
    return id;
}

void World::RemoveSceneLoaded(int id) {
    std::erase_if(_sceneLoaded, [id](auto& p) { return p.first == id; });
}

// The pointer stays valid while other paths are registered, because map entries don't move.
const TemplateBuilder* World::FindTemplate(const std::string& path) const {
    auto it = _templates.find(path);
    return it == _templates.end() ? nullptr : &it->second;
}

void World::CompleteSceneLoads() {
    // Takes the whole queue first: loads requested by a builder or callback below land in the
    // emptied member and wait for the next frame.
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& op : loads) {
        if (!IsSceneRegistered(op->SceneName)) {
            LogStream::Error("Scene '" + op->SceneName + "' couldn't be loaded: no scene has that name");
            op->Failed = true;
        } else {
            BuildScene(op->SceneName, op->Mode, *op);
        }
        // Set for failed loads too, and before the callback, which therefore has to look at Failed
        // to tell the outcomes apart.
        op->IsDone = true;
        if (op->Completed) {
            try {
                op->Completed(*op);
            } catch (...) {
                ReportException("scene load completion", std::current_exception());
            }
        }
    }
}

// Works in two passes, so that the destroy hooks run while all scenes still exist. Only then do
// the remaining roots move to the graveyard and the scenes go away.
void World::UnloadNonSurvivors() {
    for (auto& scene : _scenes) {
        for (GameObject* root : scene->Roots())
            DestroyImmediate(root);
        scene->_loaded = false;
    }
    // Destroyed objects stay alive in the graveyard until the end of the frame.
    for (auto& scene : _scenes) {
        for (auto& root : scene->_roots)
            _deadObjects.push_back(std::move(root));
        scene->_roots.clear();
    }
    _scenes.clear();
    _active = nullptr;
}

void World::BuildScene(const std::string& name, LoadSceneMode mode, SceneLoadOperation&) {
    if (mode == LoadSceneMode::Single) {
        UnloadNonSurvivors();
        for (auto& s : _systems)
            s->OnScenesUnloaded();
    }
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    // An additive scene leaves the active one in place and takes over only when there is none.
    if (mode == LoadSceneMode::Single || !_active) _active = raw;
    Scene* previousBuilding = _building;
    _building = raw;
    try {
        // The caller has checked that the name is registered. For an unknown name the index
        // operator would insert an empty builder, and calling that throws.
        _sceneBuilders[name](*raw);
    } catch (...) {
        ReportException(("building scene " + name).c_str(), std::current_exception());
    }
    // Reached after a throwing builder as well, since the catch ends the exception. The scene then
    // counts as loaded with whatever was built so far.
    _building = previousBuilding;
    raw->_loaded = true;
    if (mode == LoadSceneMode::Single) _time.levelLoadTime = _time.time;
    // Iterates over a copy, so callbacks may add or remove entries. Such changes count from the
    // next load on.
    auto callbacks = _sceneLoaded;
    for (auto& [id, cb] : callbacks) {
        try {
            cb(*raw, mode);
        } catch (...) {
            ReportException("scene loaded callback", std::current_exception());
        }
    }
}

void World::QueueStart(Component* component) {
    _pendingStarts.emplace_back(component);
}

// Entries whose component is gone or already started drop out, inactive ones go back into the
// queue for the next frame, and the rest start now.
void World::RunStarts(std::vector<Ref<Component>>& batch) {
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c || c->_started) continue;
        if (!c->IsActiveAndEnabled()) {
            _pendingStarts.push_back(ref); // starts once it becomes active
            continue;
        }
        // Set before the call, so a Start that throws isn't repeated and the component still gets
        // its updates.
        c->_started = true;
        // Collect takes only started components, so the list must be rebuilt for Update to reach
        // this one in the same frame.
        MarkStructureChanged();
        try {
            c->Start();
        } catch (...) {
            ReportException("Start", std::current_exception());
        }
    }
}

// An inactive object ends the walk of its branch, so everything collected is active in the
// hierarchy without a check up the parents.
void World::Collect(std::vector<Component*>& out) const {
    out.clear();
    auto walk = [&](auto& self, GameObject* o) -> void {
        if (o->IsDestroyed() || !o->_activeSelf) return;
        for (auto& c : o->_components)
            if (c->_started && c->_enabled && !c->IsDestroyed()) out.push_back(c.get());
        for (auto& ch : o->_children)
            self(self, ch.get());
    };
    for (auto& r : _dontDestroy->_roots)
        walk(walk, r.get());
    for (auto& s : _scenes)
        for (auto& r : s->_roots)
            walk(walk, r.get());
}

void World::RunUpdates(bool late) {
    // The list of components to call is rebuilt only when the scene graph changed. It may hold
    // components destroyed since; those are skipped (their memory lives until the frame ends).
    if (_updateListVersion != _structureVersion) {
        Collect(_updateList);
        _updateListVersion = _structureVersion;
    }
    // A hook that changes the graph raises the version, and from then on each remaining entry is
    // tested on its own. Components that became eligible meanwhile wait for the rebuild at the
    // next pass, which may be this frame's LateUpdate.
    for (size_t i = 0; i < _updateList.size(); ++i) {
        Component* c = _updateList[i];
        // While the scene graph is as it was collected, every entry is live, enabled and active.
        if (_structureVersion != _updateListVersion &&
            (c->IsDestroyed() || !c->_enabled || !c->_gameObject->ActiveInHierarchy()))
            continue;
        try {
            if (late)
                c->LateUpdate();
            else
                c->Update();
        } catch (...) {
            ReportException(late ? "LateUpdate" : "Update", std::current_exception());
        }
    }
}

// Runs the routine up to its first suspension before returning. One that finishes or throws by
// then is never stored, and its id matches nothing.
RoutineId World::StartRoutine(Component* owner, Routine routine) {
    RoutineId id = _nextRoutineId++;
    auto r = std::make_unique<Routine>(std::move(routine));
    try {
        r->Advance();
    } catch (...) {
        ReportException("routine", std::current_exception());
        return id;
    }
    if (!r->Done()) _routines.push_back({id, Ref<Component>(owner), std::move(r)});
    return id;
}

// Only empties the owner; RunRoutines erases the entry later. A routine can thus stop itself
// without being freed while it runs.
void World::StopRoutine(RoutineId id) {
    for (auto& r : _routines)
        if (r.id == id) r.owner.Reset();
}

void World::StopRoutines(const Component* owner) {
    for (auto& r : _routines)
        if (r.owner.Get() == owner) r.owner.Reset();
}

void World::RunRoutines() {
    // Routines started during this pass have already made their first advance, so the fixed count
    // leaves them for the next frame.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        Component* owner = _routines[i].owner.Get();
        // A routine pauses while its object is inactive and resumes afterwards. The component's
        // own enabled flag plays no part.
        if (!owner || !owner->GetGameObject().ActiveInHierarchy()) continue;
        // Advancing may start new routines, which may move the vector: hold the routine itself.
        Routine* routine = _routines[i].routine.get();
        try {
            routine->Advance();
        } catch (...) {
            ReportException("routine", std::current_exception());
            _routines[i].owner.Reset();
        }
    }
    std::erase_if(_routines, [](const RunningRoutine& r) { return !r.owner || r.routine->Done(); });
}

// Only an undelayed request blocks further ones. At time 10, a destroy with delay 2 is due at 12;
// a second one without delay is due at 10 and takes effect first.
void World::Destroy(GameObject* object, float delay) {
    if (!object || object->IsDestroyed() || object->_destroyQueued) return;
    if (delay <= 0) object->_destroyQueued = true;
    _pendingDestroys.push_back({Ref<Object>(object), object, nullptr, _time.time + std::max(0.0f, delay)});
}

void World::Destroy(Component* component, float delay) {
    if (!component || component->IsDestroyed() || component->_destroyQueued) return;
    if (delay <= 0) component->_destroyQueued = true;
    _pendingDestroys.push_back(
        {Ref<Object>(component), nullptr, component, _time.time + std::max(0.0f, delay)});
}

void World::RunDelayedDestroys(bool all) {
    // Destroy hooks may queue more destroys; those wait for their own time.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : _pendingDestroys) {
        if (!p.target) continue;
        (all || p.at <= _time.time ? due : later).push_back(p);
    }
    _pendingDestroys = std::move(later);
    for (auto& p : due) {
        // An earlier destroy in this batch may have removed this target too, so the reference is
        // tested before the raw pointers are used.
        if (!p.target) continue;
        if (p.object)
            DestroyImmediate(p.object);
        else
            DestroyImmediate(p.component);
    }
}

// Takes effect at once for hooks and hierarchy, but the memory goes to the graveyard, so pointers
// held by loops further up the call stack stay readable until Step clears it.
void World::DestroyImmediate(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    MarkStructureChanged();
    bool wasActive = object->ActiveInHierarchy();
    if (wasActive) {
        // Disable hooks first, the whole subtree, then the destroy hooks.
        object->_activeSelf = false;
        object->OnHierarchyActivationChanged();
    }
    object->RunDestroy();
    std::unique_ptr<GameObject> owned = object->DetachSelf();
    if (owned) _deadObjects.push_back(std::move(owned));
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->IsDestroyed()) return;
    MarkStructureChanged();
    component->RunDestroy();
    auto& list = component->_gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (it != list.end()) {
        // Moves the owner out before erasing the slot; erasing alone would free the component,
        // perhaps inside its own hook.
        _deadComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

// Climbs to the root first, so passing a child keeps its whole tree. A tree already in the
// surviving scene keeps its place among the roots.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    GameObject* root = object;
    while (root->_parent)
        root = root->_parent;
    if (root->_scene == _dontDestroy.get()) return;
    MarkStructureChanged();
    std::unique_ptr<GameObject> owned = root->DetachSelf();
    if (owned) _dontDestroy->Adopt(std::move(owned));
}

void Destroy(GameObject* object, float delay) {
    World::Current().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    World::Current().Destroy(component, delay);
}
void DestroyImmediate(GameObject* object) {
    World::Current().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
    World::Current().DestroyImmediate(component);
}
void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}

// Searches in the order of AllObjects, so a surviving object wins over one of the same name in
// another scene. Each call walks the whole world.
GameObject* FindObject(const std::string& name, bool includeInactive) {
    for (GameObject* o : World::Current().AllObjects())
        if (o->Name() == name && (includeInactive || o->ActiveInHierarchy())) return o;
    return nullptr;
}

// Inactive objects are never found here, unlike in FindObject, which can be told to include them.
GameObject* FindWithTag(const std::string& tag) {
    for (GameObject* o : World::Current().AllObjects())
        if (o->CompareTag(tag) && o->ActiveInHierarchy()) return o;
    return nullptr;
}

} // namespace Engine

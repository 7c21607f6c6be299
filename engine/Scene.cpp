/*
 * Keeps the root objects of a scene and forwards the static scene calls to the current world.
 * Ownership of roots moves in and out as unique pointers. The manager calls hold no state, so each
 * throws when no world exists.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace Engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

// Defined here, where GameObject is a complete type, as deleting the owned roots requires.
Scene::~Scene() = default;

// Builds a fresh list, so a caller may destroy roots while looping over it.
std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    object->_parent = nullptr;
    _roots.push_back(std::move(object));
}

// Passes ownership to the caller, or returns nullptr when the object is no root of this scene.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& p) { return p.get() == object; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    _roots.erase(it);
    out->_scene = nullptr;
    return out;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    World::Current().RegisterScene(name, std::move(builder));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return World::Current().RequestSceneLoad(name, mode);
}

Scene* SceneManager::ActiveScene() {
    return &World::Current().ActiveScene();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    return World::Current().LoadedScenes();
}

int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback) {
    return World::Current().AddSceneLoaded(std::move(callback));
}

void SceneManager::RemoveSceneLoaded(int id) {
    World::Current().RemoveSceneLoaded(id);
}

} // namespace Engine

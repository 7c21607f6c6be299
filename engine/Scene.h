#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

/// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    std::vector<GameObject*> Roots() const;

private:
    friend class GameObject;
    friend class World;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<GameObject>> _roots; // in drawing order
};

enum class LoadSceneMode { Single, Additive };

/// A scene load in progress; it completes on a later frame.
struct SceneLoadOperation {
    std::string SceneName;
    LoadSceneMode Mode = LoadSceneMode::Single;
    bool IsDone = false;
    bool Failed = false;
    std::function<void(SceneLoadOperation&)> Completed;
};

/// Scenes are code: a builder function per scene name fills a new scene with objects.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    /// Starts loading; the scene is built at the start of the next frame. Single mode first
    /// destroys every object that does not survive scene loads.
    static std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name,
                                                         LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* ActiveScene();
    /// Loaded scenes, not counting the one that holds the objects that survive loads.
    static std::vector<Scene*> LoadedScenes();
    /// Called with every scene that finished loading. Returns an id for RemoveSceneLoaded.
    static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback);
    static void RemoveSceneLoaded(int id);
};

} // namespace Engine

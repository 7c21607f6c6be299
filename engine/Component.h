#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class World;

/// A scripted component attached to a scene object. The engine calls its hooks:
/// Awake when created (or when its object first becomes active), OnEnable and OnDisable
/// as it becomes active or inactive, Start once before its first frame, Update and
/// LateUpdate every frame while active and enabled, OnApplicationQuit when the
/// application quits and OnDestroy when it or its object is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine at once (it runs to its first wait now); it is resumed every frame
    /// after the frame hooks and stops when this component is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);

    /// Class name without namespace ("TimeCommand").
    std::string ClassName() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    /// The application went to the background (true: its window lost the focus or was minimised)
    /// or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    void RunAwake();
    void RefreshEnabledState();
    void RunDestroy();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable has not
    bool _destroyQueued = false;
};

} // namespace Engine

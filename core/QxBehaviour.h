#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"

namespace Quarnix::Core {

class ICachedTransform {
public:
    virtual ~ICachedTransform() = default;
    virtual Engine::Transform& CachedTransform() = 0;
};

/// Base of the framework's components: releases its resources exactly once, when it is
/// destroyed during play (or at quit, for classes that ask for it).
class QxBehaviour : public Engine::Component, public ICachedTransform {
public:
    Engine::Transform& CachedTransform() override {
        if (!_transform) _transform = &GetTransform();
        return *_transform;
    }
    /// True for classes that release their resources at application quit too.
    virtual bool HasReleaseAtQuitTrigger() const { return false; }

protected:
    void Start() override {}
    void OnApplicationQuit() override;
    void OnDestroy() override;
    virtual void OnReleaseResources() {}

    bool _released = false;

private:
    Engine::Transform* _transform = nullptr;
};

/// A behaviour with an interval timer: ScheduleUpdate(interval, repeat) calls
/// OnScheduledUpdate on the first frame whose game time is strictly past the interval,
/// counted from the first frame after the request.
class MonoScheduledBehaviour : public QxBehaviour {
public:
    void ScheduleUpdate(float interval, bool repeat);
    void UnscheduleUpdate() { _scheduledUpdate = false; }
    bool IsUpdateScheduled() const { return _scheduledUpdate; }

protected:
    void OnApplicationQuit() override;
    void Update() override { ScheduledUpdateStep(); }
    virtual void OnScheduledUpdate() {}
    void ScheduledUpdateStep();

    float _scheduleUpdateInterval = 0;
    float _scheduleUpdateTime = 0;
    bool _scheduledUpdate = false;
    bool _scheduleRepeat = false;
    bool _scheduleChangeRequest = false;
};

} // namespace Quarnix::Core

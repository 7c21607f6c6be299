/*
 * Handles the one-time release of a component's resources and the interval timer stepped from
 * Update.
 */
#include "core/QxBehaviour.h"

#include "engine/Time.h"

namespace Quarnix::Core {

void QxBehaviour::OnApplicationQuit() {
    // Set even when nothing is released here, so an OnDestroy after quit skips the release.
    _released = true;
    if (HasReleaseAtQuitTrigger()) OnReleaseResources();
}

void QxBehaviour::OnDestroy() {
    if (!_released) OnReleaseResources();
    _released = true;
}

void MonoScheduledBehaviour::ScheduleUpdate(float interval, bool repeat) {
    _scheduleUpdateInterval = interval;
    _scheduledUpdate = true;
    _scheduleRepeat = repeat;
    _scheduleChangeRequest = true;
}

void MonoScheduledBehaviour::OnApplicationQuit() {
    QxBehaviour::OnApplicationQuit();
    _scheduledUpdate = false;
}

void MonoScheduledBehaviour::ScheduledUpdateStep() {
    float now = Engine::Time::GetTime();
    // An interval of 2 first seen at time 10 fires on the first step later than 12.
    if (_scheduleChangeRequest) {
        _scheduleChangeRequest = false;
        _scheduleUpdateTime = now + _scheduleUpdateInterval;
    }
    if (!_scheduledUpdate) return;
    if (!(now > _scheduleUpdateTime)) return;
    // Settled before the callback, so OnScheduledUpdate may schedule anew without being
    // overwritten.
    if (_scheduleRepeat)
        _scheduleUpdateTime = now + _scheduleUpdateInterval;
    else
        _scheduledUpdate = false;
    OnScheduledUpdate();
}

} // namespace Quarnix::Core

#pragma once

#include "app/AppController.h"
#include "core/StateCommand.h"

namespace Zolt::States {

/// A state of the application's machine.
class AppState : public Quarnix::Core::StateCommand {
public:
    AppController* Controller() const { return AppController::Instance(); }
};

/// The whole start-up, in one frame: logging, the pass phrase, the user model, style, texts,
/// the balance file and the sub-models.
class AppInitializeState : public AppState {
public:
    /// An unreadable model file is kept beside the new one as "model.json.<time>-<n>.bad"; the
    /// newest this many are kept.
    static constexpr const char* BadModelSuffix = ".bad";
    static constexpr int MaxSetAsideModels = 10;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    void Initialize();
    std::shared_ptr<AppModel> LoadOrCreateModel();
};

/// Current for the rest of the run; saves the user model whenever it reports a change.
class AppReadyState : public AppState, public Quarnix::Core::IObserver {
public:
    void OnObjectChanged(Quarnix::Core::Observable& observable) override;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    std::shared_ptr<AppModel> _observed;
};

} // namespace Zolt::States

/*
 * Gives a state typed access to its owner, which is read from the first start argument and dropped
 * on release.
 */
#pragma once

#include "core/ArgCast.h"
#include "core/StateCommand.h"

namespace Quarnix::Core {

/// A state that receives its owner as its first argument.
template <class T> class StateWithTypeCommand : public StateCommand {
public:
    T* Controller() const { return _controller; }

protected:
    void OnStart(const Args& args) override {
        if (args.empty()) throw std::invalid_argument("State " + ClassName() + " needs its owner");
        _controller = ArgPointer<T>(args[0]);
    }
    void OnReleaseResources() override {
        StateCommand::OnReleaseResources();
        // Runs while the controller is still set, so derived classes can use the owner in their
        // cleanup.
        OnReleaseResourcesWithModel();
        _controller = nullptr;
    }
    virtual void OnReleaseResourcesWithModel() {}

private:
    T* _controller = nullptr;
};

} // namespace Quarnix::Core

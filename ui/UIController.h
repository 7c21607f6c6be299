#pragma once

#include "core/Args.h"
#include "core/QxBehaviour.h"
#include "core/TypeKey.h"
#include "ui/UIControllerStrategy.h"
#include "ui/UIControllerTrigger.h"

#include <deque>
#include <memory>
#include <vector>

namespace Quarnix::UI {

class UIPopUpController;

/// Base of scene and pop-up controllers: takes the pending arguments when created, lets its
/// triggers hold the start back, then starts.
class UIController : public Core::MonoScheduledBehaviour, public UIControllerStrategyFactory {
public:
    const Core::Args& Args() const { return _args; }

    std::unique_ptr<UIControllerStrategy> CreateStrategy(UIController& controller) override;
    virtual std::unique_ptr<UIControllerStrategy> CreateStrategy() { return nullptr; }

    /// Creates the class's declared default strategy, if any, bound to this controller.
    void ApplyDefaultStrategy();
    UIControllerStrategy* Strategy() const { return _strategy.get(); }

    template <class T> void LoadScene(Core::Args args = {});
    template <class T> T* OpenPopUp(Core::Args args = {});

protected:
    void Awake() final;
    void Start() final;
    void OnDestroy() override;

    virtual void OnInitialize() {}
    virtual void OnAfterStart() {}
    virtual void OnStart() {}
    virtual void OnStart(const Core::Args& /*args*/) { OnStart(); }
    /// The triggers of this class, in declaration order.
    virtual std::vector<std::shared_ptr<UIControllerTriggerAttribute>> ControllerTriggers() const {
        return {};
    }

    Core::Args _args;
    std::unique_ptr<UIControllerStrategy> _strategy;

private:
    void ProcessTriggers();
    std::deque<std::shared_ptr<UIControllerTriggerAttribute>> _triggers;
};

} // namespace Quarnix::UI

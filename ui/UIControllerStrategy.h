/*
 * Lets a controller hand behaviour to a separate object that holds a plain, non-owning pointer
 * back to it. The pointer is null until SetController, which therefore has to come before
 * Initialize if OnInitialize uses the controller.
 */
#pragma once

#include <memory>
#include <stdexcept>

namespace Quarnix::UI {

class UIController;

/// Behaviour a controller may delegate to.
class UIControllerStrategy {
public:
    virtual ~UIControllerStrategy() = default;
    void Initialize() { OnInitialize(); }
    virtual bool TriggerSuppressed() const { return false; }
    void SetController(UIController* controller) { _controller = controller; }

protected:
    virtual void OnInitialize() {}
    UIController* _controller = nullptr;
};

template <class T> class UIControllerStrategyTyped : public UIControllerStrategy {
public:
    T& Controller() const {
        // A null pointer also casts to null, so calling this before SetController throws
        // std::bad_cast too.
        auto* typed = dynamic_cast<T*>(_controller);
        if (!typed) throw std::bad_cast();
        return *typed;
    }
};

class UIControllerStrategyFactory {
public:
    virtual ~UIControllerStrategyFactory() = default;
    virtual std::unique_ptr<UIControllerStrategy> CreateStrategy(UIController& controller) = 0;
};

} // namespace Quarnix::UI

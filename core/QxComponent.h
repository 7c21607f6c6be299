#pragma once

#include "core/Observable.h"
#include "core/QxBehaviour.h"

#include "engine/GameObject.h"

#include <memory>

namespace Quarnix::UI {

/// A framework component with start, enable, disable and frame operations of its own.
class QxComponent : public Core::QxBehaviour {
public:
    bool IsReleased() const { return _isReleased; }
    void SetIsReleased(bool released) { _isReleased = released; }
    /// Whether the component's object is active in the scene.
    bool enabled() const { return GetGameObject().ActiveInHierarchy(); }
    /// Enables the component and (de)activates its whole object.
    void enabled(bool value) {
        SetEnabled(value);
        GetGameObject().SetActive(value);
        _isReleased = false;
    }
    void Release() {
        enabled(false);
        _isReleased = true;
    }

protected:
    void Start() final { OnStart(); }
    void Update() final { OnUpdate(); }
    virtual void OnStart() {}
    virtual void OnUpdate() {}

    bool _isReleased = true;
};

/// Shared model handling of the components that show a model. T is an Observable.
/// Classes that switch on with a model and off without one answer true to IsActivationWithModel.
template <class T> class ModelHolder : public Core::IObserver {
public:
    std::shared_ptr<T> Model() const { return _model; }

protected:
    virtual bool IsActivationWithModel() const { return false; }
    virtual void OnModelChanged(std::shared_ptr<T> model) = 0;
    virtual void OnApplyModel(std::shared_ptr<T> /*model*/) {}
    virtual void SwitchOn(bool on) = 0;

    void SetModelValue(std::shared_ptr<T> value) {
        if (_model) _model->RemoveObserver(this);
        bool activation = IsActivationWithModel();
        if (!_isStarted && !activation) {
            _model = std::move(value);
            return;
        }
        if (activation) SwitchOn(value != nullptr);
        OnApplyModel(value);
        _model = std::move(value);
        if (_model) {
            _model->AddObserver(this);
            OnModelChanged(_model);
        }
    }
    void StartWithModel() {
        _isStarted = true;
        if (_model) SetModelValue(_model);
    }
    void DropModel() { SetModelValue(nullptr); }

public:
    /// The model shown is the one observed, so the change is reported with the current model.
    void OnObjectChanged(Core::Observable&) override { OnModelChanged(_model); }

protected:
    bool _isStarted = false;
    std::shared_ptr<T> _model;
};

/// A component that shows a model and follows its changes.
template <class T> class QxComponentWithModel : public QxComponent, public ModelHolder<T> {
public:
    void SetModel(std::shared_ptr<T> value) { this->SetModelValue(std::move(value)); }

protected:
    void OnStart() override { this->StartWithModel(); }
    void OnDestroy() override {
        this->DropModel();
        QxComponent::OnDestroy();
    }
    void SwitchOn(bool on) override { enabled(on); }
};

/// A component with a model whose separate view observes the same model.
template <class T> class QxComponentWithModelView : public QxComponentWithModel<T> {
protected:
    virtual Core::IObserver* ObserverView() = 0;
    void OnModelChanged(std::shared_ptr<T>) override {}
    void OnApplyModel(std::shared_ptr<T> model) override {
        QxComponentWithModel<T>::OnApplyModel(model);
        if (this->_model) this->_model->RemoveObserver(ObserverView());
        if (model) {
            model->AddObserver(ObserverView());
            ObserverView()->OnObjectChanged(*model);
        }
    }
};

} // namespace Quarnix::UI

namespace Quarnix::Core {

/// A scheduled behaviour with a model; switching on or off enables only the component.
template <class T>
class QxScheduledComponentWithModel : public MonoScheduledBehaviour, public UI::ModelHolder<T> {
public:
    void SetModel(std::shared_ptr<T> value) { this->SetModelValue(std::move(value)); }

protected:
    void Start() override {
        MonoScheduledBehaviour::Start();
        this->StartWithModel();
        OnStart();
    }
    virtual void OnStart() {}
    void OnDestroy() override {
        this->DropModel();
        MonoScheduledBehaviour::OnDestroy();
    }
    void SwitchOn(bool on) override { SetEnabled(on); }
};

} // namespace Quarnix::Core

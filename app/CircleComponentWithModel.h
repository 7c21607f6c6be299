/*
 * Steps through a list of shared models and hands the chosen one to the base component through
 * `SetModel`. No index is stored: each arrow click looks up the current model in the list again,
 * so a model set from elsewhere is where the next step starts.
 */
#pragma once

#include "app/SoundManager.h"
#include "core/QxComponent.h"
#include "ui/ExtendedButton.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Zolt::UI::Components {

/// A selector that cycles through a list of models with a left and a right arrow button.
template <class T> class CircleComponentWithModel : public Quarnix::UI::QxComponentWithModel<T> {
public:
    Engine::Ref<Quarnix::UI::ExtendedButton> _left;
    Engine::Ref<Quarnix::UI::ExtendedButton> _right;

    /// Cycles through `models`, starting at `first` when it is one of them, else at the first.
    void Init(const std::vector<std::shared_ptr<T>>& models, const std::shared_ptr<T>& first = nullptr) {
        _models = models;
        if (_models.empty()) return;
        // Shared pointers compare by identity, so an equal copy of a listed model is not found and
        // the first entry is chosen.
        auto it = std::find(_models.begin(), _models.end(), first);
        this->SetModel(it != _models.end() ? *it : _models.front());
    }
    const std::vector<std::shared_ptr<T>>& Models() const { return _models; }

    void OnLeft() { Step(-1); }
    void OnRight() { Step(+1); }

protected:
    void OnStart() override {
        Quarnix::UI::QxComponentWithModel<T>::OnStart();
        // Buttons must be assigned before this runs, since an empty reference gets no listener.
        // The returned handle is kept because release needs it to remove the listener.
        if (_left) _leftHandler = _left->PointerClick.AddListener([this] { OnLeft(); });
        if (_right) _rightHandler = _right->PointerClick.AddListener([this] { OnRight(); });
    }
    void OnReleaseResources() override {
        if (_left) _left->PointerClick.RemoveListener(_leftHandler);
        if (_right) _right->PointerClick.RemoveListener(_rightHandler);
        Quarnix::UI::QxComponentWithModel<T>::OnReleaseResources();
    }
    void OnModelChanged(std::shared_ptr<T>) override {}

private:
    void Step(int direction) {
        // The click sounds even when the list is empty and nothing can change.
        Services::SoundManager::Instance()->Play(Services::SoundChannel::UI,
                                                 Services::SoundEffect::ClickAnywhere, false, 1);
        if (_models.empty()) return;
        auto it = std::find(_models.begin(), _models.end(), this->Model());
        // A model that is not in the list counts as one past the end. With three models that is 3,
        // so left gives 2, the last, and right gives 4, which wraps to 0.
        int index = static_cast<int>(it - _models.begin()) + direction;
        int count = static_cast<int>(_models.size());
        if (index < 0) index = count - 1;
        if (index >= count) index = 0;
        this->SetModel(_models[static_cast<size_t>(index)]);
    }

    std::vector<std::shared_ptr<T>> _models;
    int _leftHandler = 0;
    int _rightHandler = 0;
};

} // namespace Zolt::UI::Components

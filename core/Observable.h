#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quarnix::Core {

class Observable;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnObjectChanged(Observable& observable) = 0;
};

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void SetChanged() = 0;
    virtual void AddObserver(IObserver* observer) = 0;
    virtual void RemoveObserver(IObserver* observer) = 0;
};

/// Base of binary-serialisable records (no behaviour of its own).
class BinarySerializableObject {
public:
    virtual ~BinarySerializableObject() = default;
};

/// A model that tells its observers when it changed. Observers are not owned.
class Observable : public BinarySerializableObject, public IObservable {
public:
    Observable() = default;
    Observable(const Observable& other)
        : BinarySerializableObject(), IObservable(), IsChanged(other.IsChanged) {}
    Observable& operator=(const Observable& other) {
        IsChanged = other.IsChanged; // observers stay with their object
        return *this;
    }

    bool IsChanged = false;

    /// Marks the model changed and notifies the observers, the last added first. An observer
    /// may remove itself (or others) while being notified.
    void SetChanged() override;
    void AddObserver(IObserver* observer) override;
    void RemoveObserver(IObserver* observer) override;
    void Commit() { IsChanged = false; }
    void SetChangedAndCommit() {
        SetChanged();
        Commit();
    }
    void Clear() {
        if (_observers) _observers->clear();
    }
    size_t ObserverCount() const { return _observers ? _observers->size() : 0; }

private:
    std::unique_ptr<std::vector<IObserver*>> _observers;
};

/// A record with an identity: a random GUID text unless read back from storage.
class DomainObject : public Observable {
public:
    DomainObject();
    std::string Id;
};

/// A new random GUID in its 36-character lower-case hyphenated form.
std::string NewGuid();

} // namespace Quarnix::Core

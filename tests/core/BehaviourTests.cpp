/*
 * Checks the core behaviour classes in a hand-stepped world: scheduled updates, resource release,
 * singletons, observers and components bound to a model. Small probe classes record each callback
 * in a list or counter, and the tests compare that record with the exact expected sequence. Time
 * moves only by the steps a test takes, mostly 0.25 s, which binary floats hold exactly, so
 * interval limits can be tested to the frame.
 */
#include "support/TestWorld.h"

#include "core/ActionExtentions.h"
#include "core/MonoSingleton.h"
#include "core/Observable.h"
#include "core/QxComponent.h"

#include "engine/Time.h"

#include <regex>

using namespace Quarnix::Core;
using Quarnix::UI::QxComponentWithModel;

namespace Probe {
class Service : public Quarnix::Core::MonoSingleton<Service> {
public:
    // Counts Init calls across all instances. It is static and outlives a test's world, so the
    // test that reads it sets it to 0 first.
    static inline int created = 0;

protected:
    void Init() override { ++created; }
};

class Manual : public Quarnix::Core::MonoSingleton<Manual> {
public:
    // Turns off creation on first use: Instance() gives null until Initialize() has been called.
    static constexpr bool CustomInitializedMono = true;
};
} // namespace Probe

namespace {

using Probe::Manual;
using Probe::Service;

class BehaviourTest : public ZoltTest::TestWorld {};

class Ticker : public MonoScheduledBehaviour {
public:
    std::vector<float> fired;

protected:
    void OnScheduledUpdate() override { fired.push_back(Engine::Time::GetTime()); }
};

TEST_F(BehaviourTest, ScheduledUpdateCountsFromTheFirstFrameAfterTheRequest) {
    auto* t = Engine::GameObject::Create("t")->AddComponent<Ticker>();
    Step(1, 0.25f); // t = 0.25
    // The interval starts at the next frame, t = 0.5, so 2 s is reached at 2.5. Firing needs
    // strictly more than the interval, which puts it at 2.75.
    t->ScheduleUpdate(2, false);
    Step(1, 0.25f); // t = 0.5: the interval counts from here
    Step(8, 0.25f); // t = 2.5: not strictly greater
    EXPECT_TRUE(t->fired.empty());
    Step(1, 0.25f);
    ASSERT_EQ(t->fired.size(), 1u);
    EXPECT_FLOAT_EQ(t->fired[0], 2.75f);
    Step(20, 0.25f);
    EXPECT_EQ(t->fired.size(), 1u);
}

TEST_F(BehaviourTest, RepeatingScheduleCountsFromEachFiring) {
    auto* t = Engine::GameObject::Create("t")->AddComponent<Ticker>();
    t->ScheduleUpdate(1, true);
    Step(20, 0.25f);
    ASSERT_GE(t->fired.size(), 3u);
    // Each round restarts from the frame that fired. With 0.25 s steps, 1 s is first exceeded
    // after five frames, so the gap is 1.25 s and the overshoot is not made up later.
    for (size_t i = 1; i < t->fired.size(); ++i)
        EXPECT_FLOAT_EQ(t->fired[i] - t->fired[i - 1], 1.25f);
    t->UnscheduleUpdate();
    size_t n = t->fired.size();
    Step(20, 0.25f);
    EXPECT_EQ(t->fired.size(), n);
}

TEST_F(BehaviourTest, TimeScaleZeroHoldsScheduledUpdates) {
    auto* t = Engine::GameObject::Create("t")->AddComponent<Ticker>();
    t->ScheduleUpdate(0.5f, false);
    Step();
    // With the scale at 0 the 100 frames add no game time. The 60 frames after it is restored are
    // enough to pass the half second.
    Engine::Time::SetTimeScale(0);
    Step(100);
    EXPECT_TRUE(t->fired.empty());
    Engine::Time::SetTimeScale(1);
    Step(60);
    EXPECT_EQ(t->fired.size(), 1u);
}

class Releaser : public QxBehaviour {
public:
    int* count = nullptr;

protected:
    void OnReleaseResources() override { ++*count; }
};
class QuitReleaser : public Releaser {
public:
    bool HasReleaseAtQuitTrigger() const override { return true; }
};

TEST_F(BehaviourTest, ReleaseRunsOnceOnDestroyAndAtQuitOnlyWhenAsked) {
    int plain = 0, atQuit = 0;
    auto* a = Engine::GameObject::Create("a")->AddComponent<Releaser>();
    a->count = &plain;
    auto* b = Engine::GameObject::Create("b")->AddComponent<QuitReleaser>();
    b->count = &atQuit;
    Step();
    // Quit releases only the behaviour that asks for it. Destroying both afterwards adds nothing:
    // the plain one stays at 0 and the other is not released a second time.
    world->RunQuit();
    Engine::DestroyImmediate(&a->GetGameObject());
    Engine::DestroyImmediate(&b->GetGameObject());
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(atQuit, 1);

    auto* c = Engine::GameObject::Create("c")->AddComponent<Releaser>();
    c->count = &plain;
    // Destroying just the component, not its object, must trigger the release as well.
    Engine::DestroyImmediate(c);
    EXPECT_EQ(plain, 1);
}

TEST_F(BehaviourTest, SingletonIsCreatedOnceAndAgainAfterDestroy) {
    Service::created = 0;
    Service* first = Service::Instance();
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(Service::created, 1);
    EXPECT_EQ(first->GetGameObject().Name(), "Probe.Service");
    EXPECT_EQ(first->GetGameObject().Parent()->Name(), "Ostrevan");
    EXPECT_TRUE(first->GetGameObject().IsDontDestroyOnLoad());
    // Instance() has to notice that its cached object is gone and build a new one, so the count
    // goes up by one after each destroy.
    Engine::DestroyImmediate(&first->GetGameObject());
    Service* second = Service::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Service::created, 2);
    Engine::DestroyImmediate(&second->GetGameObject());
    (void)Service::Instance();
    EXPECT_EQ(Service::created, 3);
    Engine::DestroyImmediate(&Service::Instance()->GetGameObject());
}

TEST_F(BehaviourTest, CustomInitializedSingletonWaitsForInitialize) {
    EXPECT_EQ(Manual::Instance(), nullptr);
    Manual* made = Manual::Initialize();
    EXPECT_EQ(Manual::Instance(), made);
    EXPECT_EQ(Manual::Initialize(), made); // finds the existing one
    Engine::DestroyImmediate(&made->GetGameObject());
}

TEST_F(BehaviourTest, RootObjectAlreadyPresentIsReused) {
    Engine::GameObject* existing = Engine::GameObject::Create("Ostrevan");
    // The cache of a previous world is stale; the lookup finds the scene's object.
    EXPECT_EQ(MonoSingletonBase::GetQxRootObject(), existing);
}

class Recorder : public IObserver {
public:
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnObjectChanged(Observable& o) override {
        _log.push_back(_name);
        // Removes itself from inside the notification, which changes the observer list while it is
        // being walked.
        if (removeSelf) o.RemoveObserver(this);
    }
    bool removeSelf = false;

private:
    std::vector<std::string>& _log;
    std::string _name;
};

TEST_F(BehaviourTest, ObserversAreNotifiedLastAddedFirstAndMayRemoveThemselves) {
    Observable model;
    std::vector<std::string> log;
    Recorder a(log, "A"), b(log, "B"), c(log, "C");
    model.AddObserver(&a);
    model.AddObserver(&b);
    model.AddObserver(&c);
    b.removeSelf = true;
    // The list is A, B, C and is walked from the end. B leaves during its own call, yet A after it
    // is still reached, and the next round gives C, A.
    model.SetChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(model.IsChanged);
    log.clear();
    model.SetChangedAndCommit();
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A"}));
    EXPECT_FALSE(model.IsChanged);
    // Duplicates are kept: the list becomes A, C, A, which reads the same from the end.
    model.AddObserver(&a); // twice: notified twice
    log.clear();
    model.SetChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "A"}));
}

TEST_F(BehaviourTest, DomainObjectsGetAGuid) {
    DomainObject a, b;
    // The fixed 4 and the 8, 9, a or b that opens the fourth group mark a random, version 4 UUID
    // in lower case.
    EXPECT_TRUE(std::regex_match(
        a.Id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << a.Id;
    EXPECT_NE(a.Id, b.Id);
}

struct Score : Observable {
    int value = 0;
};

// Records the two model callbacks in order, with the value seen at the time of the change.
class ScoreView : public QxComponentWithModel<Score> {
public:
    std::vector<std::string> calls;
    bool activation = false;

protected:
    bool IsActivationWithModel() const override { return activation; }
    void OnApplyModel(std::shared_ptr<Score> m) override { calls.push_back(m ? "apply" : "apply-null"); }
    void OnModelChanged(std::shared_ptr<Score> m) override {
        calls.push_back("changed:" + std::to_string(m->value));
    }
};

TEST_F(BehaviourTest, ModelGivenBeforeStartIsAppliedAtStart) {
    auto* v = Engine::GameObject::Create("v")->AddComponent<ScoreView>();
    auto score = std::make_shared<Score>();
    v->SetModel(score);
    EXPECT_TRUE(v->calls.empty());
    Step();
    EXPECT_EQ(v->calls, (std::vector<std::string>{"apply", "changed:0"}));
    score->value = 3;
    score->SetChanged();
    EXPECT_EQ(v->calls.back(), "changed:3");
    // Setting the same model again gives "apply" and "changed:3" at once, and SetChanged adds one
    // more "changed:3". Had the observer been added twice, there would be two.
    v->SetModel(score); // again: removed and re-added, applied again
    score->SetChanged();
    EXPECT_EQ(v->calls, (std::vector<std::string>{"apply", "changed:0", "changed:3", "apply", "changed:3",
                                                  "changed:3"}));
    EXPECT_EQ(score->ObserverCount(), 1u);
    Engine::DestroyImmediate(&v->GetGameObject());
    // The view must take itself off the model when destroyed, since the model outlives it here and
    // would otherwise call a dead observer.
    EXPECT_EQ(score->ObserverCount(), 0u);
}

TEST_F(BehaviourTest, ActivationWithModelSwitchesTheObject) {
    auto* v = Engine::GameObject::Create("v")->AddComponent<ScoreView>();
    v->activation = true;
    // A null model switches the object off and is still passed to OnApplyModel, but brings no
    // change call because there is no model to read. No frame is needed for this.
    v->SetModel(nullptr);
    EXPECT_FALSE(v->GetGameObject().ActiveSelf());
    EXPECT_EQ(v->calls, (std::vector<std::string>{"apply-null"}));
    v->SetModel(std::make_shared<Score>());
    EXPECT_TRUE(v->GetGameObject().ActiveSelf());
    EXPECT_EQ(v->calls.back(), "changed:0");
}

TEST_F(BehaviourTest, SafeInvokeSkipsEmptyCallbacks) {
    int sum = 0;
    std::function<void(int, int)> add = [&](int a, int b) { sum += a + b; };
    std::function<void(int, int)> none;
    ActionExtentions::SafeInvoke(add, 2, 3);
    ActionExtentions::SafeInvoke(none, 2, 3);
    std::function<void()> zero = [&] { ++sum; };
    ActionExtentions::SafeInvoke(zero);
    // The filled callback adds 2 + 3, the empty one nothing and the one without arguments 1, which
    // makes 6.
    EXPECT_EQ(sum, 6);
}

} // namespace

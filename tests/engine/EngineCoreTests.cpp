/*
 * Runs the engine's frame loop on small hand-built scenes and checks what can be observed
 * afterwards. Recorder writes the hooks it receives into the list behind g_events, which the
 * EngineCore fixture points at its own vector for the length of a test. A test builds objects,
 * moves the world on with Step, then compares the recorded lines, the handles or the clock.
 * Destroy, scene loads and Start take effect only during a Step, so the place of each Step is part
 * of what is tested.
 */
#include "support/TestWorld.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace Engine;

namespace {

// The hooks take no arguments, so the list reaches them through this global. While it is null,
// Note records nothing.
std::vector<std::string>* g_events = nullptr;

/// Records every hook it receives.
class Recorder : public Component {
public:
    // The id becomes the prefix of the recorded lines: Recorder("one") writes "one.Awake", the
    // default writes "r.Awake".
    explicit Recorder(std::string id = "r") : _id(std::move(id)) {}
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& hook) {
        if (g_events) g_events->push_back(_id + "." + hook);
    }
    std::string _id;
};

class EngineCore : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // The base goes first, while g_events is still set: a hook that fires as the world is
        // taken down then writes into events, which lives until the fixture is destroyed. Clearing
        // the pointer afterwards keeps later components from writing to a dead vector.
        TestWorld::TearDown();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(EngineCore, HooksRunInOrderAndStartWaitsForTheNextFrame) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    events.clear();
    o->SetActive(false);
    // This frame passes while the object is inactive and must add no Update.
    Step();
    o->SetActive(true);
    world->RunQuit();
    Destroy(o);
    Step();
    // There is no second r.Start, although the object was enabled again. OnEnable stands before
    // Quit with no Step between them, so SetActive calls it directly. The one Update belongs to
    // the last Step: Destroy waits for the end of that frame, so the object is still updated
    // before OnDisable and OnDestroy.
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Quit", "r.Update",
                                                "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(EngineCore, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    // The child itself was not deactivated, only its parent, and that is enough to hold back
    // Awake.
    child->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(EngineCore, HandlesReadEmptyAfterDestroy) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> handle(o);
    Ref<Recorder> rec(o->AddComponent<Recorder>());
    Destroy(o);
    EXPECT_TRUE(handle); // destroyed at the end of the frame
    Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rec);
}

// A handle converts as a pointer does: upward only. A downward conversion used to compile and give a
// pointer of the wrong type.
static_assert(std::is_convertible_v<Ref<Recorder>, Ref<Component>>);
// is_constructible rules out an explicit conversion as well as an implicit one.
static_assert(!std::is_constructible_v<Ref<Recorder>, Ref<Component>>);
static_assert(!std::is_constructible_v<Ref<GameObject>, Ref<Recorder>>);

TEST_F(EngineCore, HandleToABaseReadsTheSameComponent) {
    GameObject* o = GameObject::Create("o");
    Ref<Recorder> rec(o->AddComponent<Recorder>());
    Ref<Component> base = rec;
    EXPECT_EQ(base.Get(), static_cast<Component*>(rec.Get()));
    Destroy(o);
    Step();
    EXPECT_FALSE(base);
}

// The default path is XDG_DATA_HOME plus the product name in lower case: Demo gives /data/demo.
// The override variable is the name in upper case with _DATA_DIR added, and its value is used as
// it stands, so nothing is appended to /elsewhere.
TEST(EngineApplication, TheProductNameNamesTheDataFolderAndItsOverride) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the string that getenv returned. The pointer itself is
    // used later only to tell an unset variable from an empty one.
    std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    unsetenv("DEMO_DATA_DIR");
    Application::SetProductName("Demo");
    EXPECT_EQ(Application::DefaultPersistentDataPath(), std::filesystem::path("/data/demo"));
    setenv("DEMO_DATA_DIR", "/elsewhere", 1);
    EXPECT_EQ(Application::DefaultPersistentDataPath(), std::filesystem::path("/elsewhere"));
    unsetenv("DEMO_DATA_DIR");
    Application::SetProductName("app");
    EXPECT_EQ(Application::DefaultPersistentDataPath(), std::filesystem::path("/data/app"));
    if (xdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(EngineCore, DelayedDestroyCountsGameTime) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> handle(o);
    Destroy(o, 1.0f);
    Step(30, 0.02f); // 0.6 s
    EXPECT_TRUE(handle);
    // At time scale 0 these 100 frames add nothing to the 0.6 s already counted, although they
    // stand for 2 s of unscaled time.
    Time::SetTimeScale(0);
    Step(100, 0.02f);
    EXPECT_TRUE(handle);
    Time::SetTimeScale(1);
    // 21 frames add 0.42 s, which brings the count to 1.02 s. With 20 it would land on 1.0 s,
    // where float rounding decides the result.
    Step(21, 0.02f);
    EXPECT_FALSE(handle);
}

TEST_F(EngineCore, DestroyDuringUpdateOfAnotherComponentIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        // On the second frame the victim is already gone and its handle reads empty, so the call
        // has nothing left to destroy.
        void Update() override { DestroyImmediate(victim.Get()); }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Killer>()->victim = b;
    auto* rec = b->AddComponent<Recorder>();
    (void)rec;
    Step(2);
    EXPECT_EQ(FindObject("b"), nullptr);
}

TEST_F(EngineCore, SingleLoadReplacesSceneButKeepsSurvivors) {
    SceneManager::Register("One", [](Scene&) { GameObject::Create("inOne")->AddComponent<Recorder>("one"); });
    SceneManager::Register("Two", [](Scene&) { GameObject::Create("inTwo"); });
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    auto op = SceneManager::LoadScene("One");
    // LoadScene only queues the load. The next Step carries it out and finishes the operation, so
    // the scene's objects cannot be looked up before that.
    EXPECT_FALSE(op->IsDone);
    Step();
    EXPECT_TRUE(op->IsDone);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "One");
    ASSERT_NE(FindObject("inOne"), nullptr);
    SceneManager::LoadScene("Two");
    Step();
    EXPECT_EQ(FindObject("inOne"), nullptr);
    EXPECT_NE(FindObject("inTwo"), nullptr);
    EXPECT_NE(FindObject("keeper"), nullptr);
    // keeper is a raw pointer, still valid here only because the object was marked to outlive both
    // single loads.
    EXPECT_TRUE(keeper->IsDontDestroyOnLoad());
    EXPECT_NE(std::find(events.begin(), events.end(), "one.OnDestroy"), events.end());
}

TEST_F(EngineCore, ComponentsOfALoadedSceneStartOnTheFollowingFrame) {
    SceneManager::Register("S", [](Scene&) { GameObject::Create("o")->AddComponent<Recorder>("s"); });
    SceneManager::LoadScene("S");
    Step();
    // The scene's objects wake in the frame that loads them but get neither Start nor Update in
    // it.
    EXPECT_EQ(events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(EngineCore, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::Register("Base", [](Scene&) { GameObject::Create("base"); });
    SceneManager::Register("Extra", [](Scene&) { GameObject::Create("extra"); });
    SceneManager::LoadScene("Base");
    Step();
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Base");
    EXPECT_EQ(FindObject("extra")->GetScene()->Name(), "Extra");
    EXPECT_NE(FindObject("base"), nullptr);
}

TEST_F(EngineCore, UnknownSceneFailsWithAnError) {
    auto op = SceneManager::LoadScene("Nowhere");
    Step();
    // A failed load still counts as done, so code that waits on IsDone does not hang; Failed tells
    // the outcomes apart.
    EXPECT_TRUE(op->IsDone);
    EXPECT_TRUE(op->Failed);
    EXPECT_TRUE(Logged("Nowhere"));
}

TEST_F(EngineCore, TimeSinceLevelLoadRestartsWithEachLoad) {
    SceneManager::Register("S", [](Scene&) {});
    Step(10, 0.1f);
    SceneManager::LoadScene("S");
    Step(1, 0.1f);
    // Ten frames bring the clock to 1.0 s, and the loading frame takes it to 1.1 s but leaves the
    // level time at 0. Five more give 0.5 s for the level and 1.6 s overall, so a load does not
    // reset GetTime.
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.0f, 1e-5);
    Step(5, 0.1f);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.5f, 1e-4);
    EXPECT_NEAR(Time::GetTime(), 1.6f, 1e-4);
}

TEST_F(EngineCore, TemplatesBuildByPath) {
    Templates::Register("PopUps/Thing", [](GameObject& root) { GameObject::Create("Inner", &root); });
    GameObject* parent = GameObject::Create("Canvas");
    GameObject* made = Templates::Instantiate("PopUps/Thing", parent);
    ASSERT_NE(made, nullptr);
    // The last part of the path becomes the object's name, so FindPath below starts with Thing and
    // not with PopUps.
    EXPECT_EQ(made->Name(), "Thing");
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_NE(parent->FindPath("Thing/Inner"), nullptr);
    EXPECT_EQ(Templates::Instantiate("PopUps/Missing"), nullptr);
}

TEST_F(EngineCore, TransformFollowsParent) {
    GameObject* parent = GameObject::Create("p");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", parent);
    child->GetTransform().SetLocalPosition({1, 1, 0});
    // The parent's scale applies before its position: (1, 1, 0) times 2 is (2, 2, 0), plus (10, 0,
    // 0) gives (12, 2, 0).
    EXPECT_EQ(child->GetTransform().Position(), (Vector3{12, 2, 0}));
    parent->GetTransform().SetRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
    Vector3 p = child->GetTransform().Position();
    // A quarter turn about z takes the scaled offset (2, 2, 0) to (-2, 2, 0), which puts the child
    // at (8, 2, 0).
    EXPECT_NEAR(p.x, 8, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    child->SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().Position().x, 8, 1e-4);
}

class Waiter : public Component {
public:
    std::vector<std::string> marks;
    // Each co_await hands control back to the engine, and the mark after it shows when the routine
    // was resumed. Waiting on the inner routine holds this one until Inner has finished, so
    // "inner" comes before "end".
    Routine Run() {
        marks.push_back("begin");
        co_await NextFrame{};
        marks.push_back("next");
        co_await WaitForSeconds{1.0f};
        marks.push_back("second");
        Routine inner = Inner();
        co_await std::move(inner);
        marks.push_back("end");
    }
    Routine Inner() {
        WaitUntil isReady{[this] { return ready; }};
        co_await std::move(isReady);
        marks.push_back("inner");
    }
    bool ready = false;
};

TEST_F(EngineCore, RoutinesWaitAndStopWithTheirComponent) {
    GameObject* o = GameObject::Create("o");
    auto* w = o->AddComponent<Waiter>();
    // The body runs up to its first co_await before StartRoutine returns, hence "begin" without a
    // Step.
    w->StartRoutine(w->Run());
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin"}));
    Step(1, 0.1f);
    EXPECT_EQ(w->marks.size(), 2u);
    Step(9, 0.1f);
    EXPECT_EQ(w->marks.size(), 2u);
    // Nine frames make 0.9 s of the one second wait; these two take it to 1.1 s, clear of rounding
    // at exactly 1.0 s.
    Step(2, 0.1f);
    EXPECT_EQ(w->marks.size(), 3u);
    w->ready = true;
    Step(3, 0.1f);
    EXPECT_EQ(w->marks, (std::vector<std::string>{"begin", "next", "second", "inner", "end"}));

    auto* w2 = o->AddComponent<Waiter>();
    w2->StartRoutine(w2->Run());
    // The routine is suspended at its first co_await and its body uses this, so resuming it in the
    // 2.5 s that follow would touch a destroyed component.
    DestroyImmediate(w2);
    Step(5, 0.5f); // the routine is gone with its component
}

TEST_F(EngineCore, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* rec = GameObject::Create("r")->AddComponent<Recorder>();
    Step(2);
    EXPECT_EQ(rec->updates, 2);
    // One exception per frame: a component that throws is not switched off but called again in the
    // next frame.
    EXPECT_EQ(Lines(LogType::Exception).size(), 2u);
}

TEST_F(EngineCore, FindsObjectsAndComponents) {
    GameObject* a = GameObject::Create("a");
    a->SetTag("ball");
    GameObject* b = GameObject::Create("b", a);
    b->AddComponent<Recorder>();
    EXPECT_EQ(FindWithTag("ball"), a);
    EXPECT_NE(a->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    b->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
}

} // namespace

namespace {
class Marker : public Component {};

/// Every Marker in the loaded scenes by walking them, as a lookup must find them.
std::vector<Marker*> WalkForMarkers(bool includeInactive) {
    std::vector<Marker*> out;
    for (GameObject* o : World::Current().AllObjects())
        if (includeInactive || o->ActiveInHierarchy())
            for (Marker* m : o->GetComponents<Marker>())
                out.push_back(m);
    return out;
}
} // namespace

TEST_F(EngineCore, FoundComponentsFollowEveryChangeOfTheSceneGraph) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Marker>();
    GameObject* b = GameObject::Create("B");
    GameObject* child = GameObject::Create("Child", b);
    Marker* onChild = child->AddComponent<Marker>();
    GameObject* c = GameObject::Create("C");
    struct Change {
        const char* What;
        std::function<void()> Do;
    };
    // The changes build on one another and must run in this order: one entry destroys onChild and
    // a later one destroys a, so an entry that uses either cannot be moved below them.
    const std::vector<Change> changes = {
        {"nothing yet", [] {}},
        {"a parent deactivated", [&] { b->SetActive(false); }},
        {"the parent active again", [&] { b->SetActive(true); }},
        {"a component added", [&] { c->AddComponent<Marker>(); }},
        {"a component switched off (still found)", [&] { onChild->SetEnabled(false); }},
        {"moved under another parent", [&] { child->SetParent(a); }},
        {"moved first among siblings", [&] { c->SetAsFirstSibling(); }},
        {"a component destroyed", [&] { DestroyImmediate(onChild); }},
        {"an object destroyed at the end of the frame",
         [&] {
             Destroy(a);
             Step();
         }},
        {"a new scene loaded",
         [&] {
             world->RegisterScene("Other", [](Scene&) { GameObject::Create("D")->AddComponent<Marker>(); });
             SceneManager::LoadScene("Other");
             Step();
         }},
    };
    for (const Change& change : changes) {
        change.Do();
        // Asking after each change would reveal an answer kept from before it. The lists are
        // compared element by element, so the lookup must also match the order of the walk.
        for (bool inactive : {false, true})
            EXPECT_EQ(FindObjectsOfType<Marker>(inactive), WalkForMarkers(inactive))
                << change.What << (inactive ? " (inactive included)" : "");
        std::vector<Marker*> all = WalkForMarkers(false);
        // The single lookup must give the first element of the active list, or null when that list
        // is empty.
        EXPECT_EQ(FindObjectOfType<Marker>(), all.empty() ? nullptr : all.front()) << change.What;
    }
}

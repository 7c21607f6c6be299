/*
 * Checks the life of a command: created by Execute, started on a later frame, finished or
 * terminated, its responders fired, its resources released and its holder destroyed. The probe
 * command and the watching responders write to one shared trace, so a test can compare the order
 * of start, result or fault, and release in a single list. Further cases cover reuse on a target,
 * the scene scope, start triggers and the timed command.
 */
#include "support/TestWorld.h"

#include "core/MonoCommand.h"
#include "core/MonoLog.h"
#include "core/StateCommand.h"

#include "engine/Time.h"

using namespace Quarnix::Core;
using Quarnix::UI::Commands::TimeCommand;

namespace {

// Points at the running test's trace. It is null outside a test, and TearDown clears it before the
// world goes, so releases caused by the teardown are not recorded.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class ProbeCommand : public StateCommand {
public:
    bool finishInStart = false;
    bool throwInStart = false;
    int updates = 0;

protected:
    void OnStart(const Args& args) override {
        // Traced before the throw and the early finish, so a start that fails still leaves its
        // entry.
        Trace("start:" + std::to_string(args.size()));
        if (throwInStart) throw std::runtime_error("cannot start");
        if (finishInStart) FinishCommand(true);
    }
    void OnUpdate() override { ++updates; }
    void OnReleaseResources() override { Trace("release"); }
};

class SingleCommand : public StateCommand {
public:
    static constexpr bool Singletone = true;
};

class SceneCommand : public StateCommand {
public:
    static constexpr bool MonoCommandScopeApplication = false;
};

class CommandTest : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ZoltTest::EnableAllLogChannels();
        g_trace = &trace;
    }
    void TearDown() override {
        g_trace = nullptr;
        TestWorld::TearDown();
    }
    /// Adds a responder that records which callback ran.
    void Watch(StateCommand* c) {
        c->AsyncToken.AddResponder(
            Responder<StateCommand>([this](StateCommand*) { trace.push_back("result"); },
                                    [this](StateCommand*) { trace.push_back("fault"); }));
    }
    std::vector<std::string> trace;
};

TEST_F(CommandTest, FinishingInsideStartFiresOnTheFirstFrame) {
    auto* c = MonoCommand::Execute<ProbeCommand>({1, 2});
    // Setting the flag after Execute works because OnStart does not run until the first frame. The
    // same gap lets Watch add its responder in time.
    c->finishInStart = true;
    Watch(c);
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"start:2", "result", "release"}));
    EXPECT_TRUE(c->FinishedWithSuccess());
    EXPECT_EQ(c->updates, 0);
    EXPECT_TRUE(Logged("[Core]: Created command ProbeCommand"));
    EXPECT_TRUE(Logged("[Core]: Executing command ProbeCommand"));
    EXPECT_TRUE(Logged("[Core]: Finishing command ProbeCommand"));
}

TEST_F(CommandTest, TerminateBeforeStartFaultsWithoutStartingOrReleasing) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    Watch(c);
    c->Terminate(false);
    Step(3);
    // A command that never started has nothing to release, so only the fault is reported, and the
    // later frames do not start it.
    EXPECT_EQ(trace, (std::vector<std::string>{"fault"}));
    EXPECT_FALSE(c->IsRunning());
}

TEST_F(CommandTest, SecondFinishDoesNothing) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    Watch(c);
    Step();
    c->Terminate(true);
    c->Terminate(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"start:0", "result", "release"}));
}

TEST_F(CommandTest, FailedStartIsLoggedAndFaults) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    c->throwInStart = true;
    Watch(c);
    Step();
    // An exception in OnStart counts as an unsuccessful finish: the fault fires and the release
    // still follows.
    EXPECT_EQ(trace, (std::vector<std::string>{"start:0", "fault", "release"}));
    EXPECT_TRUE(Logged("[Core]: Unable to execute command ProbeCommand"));
    EXPECT_TRUE(Logged("cannot start"));
}

TEST_F(CommandTest, HolderIsDestroyedOneSecondAfterTheFinish) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    Engine::Ref<Engine::GameObject> holder(&c->GetGameObject());
    EXPECT_EQ(holder->Name(), "ProbeCommand");
    EXPECT_EQ(holder->Parent()->Name(), "Ostrevan");
    Step(1, 0.1f);
    c->Terminate(true);
    // Nine steps make 0.9 s, short of the one second delay; two more make 1.1 s. The margin avoids
    // a check at exactly 1 s, since 0.1 has no exact float form.
    Step(9, 0.1f);
    EXPECT_TRUE(holder);
    Step(2, 0.1f);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(Logged("Command ProbeCommand has beed destroyed"));
}

TEST_F(CommandTest, DestroyedBeforeFinishNeverFires) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    Watch(c);
    Step();
    Engine::DestroyImmediate(&c->GetGameObject());
    // The release runs because the command had started, but neither responder callback does:
    // destruction is not a finish.
    EXPECT_EQ(trace, (std::vector<std::string>{"start:0", "release"}));
}

TEST_F(CommandTest, ResponderAddedWhileFiringIsRefusedWithAWarning) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    c->AsyncToken.AddResponder(Responder<StateCommand>([&](StateCommand* self) {
        self->AsyncToken.AddResponder(
            Responder<StateCommand>([&](StateCommand*) { trace.push_back("late"); }));
    }));
    Step();
    c->Terminate(true);
    // The count stays at 1, so the inner responder was turned away and not kept for later.
    EXPECT_EQ(c->AsyncToken.ResponderCount(), 1u);
    EXPECT_TRUE(Logged("[Core]: Add responder on fire response"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "late"), 0);
}

TEST_F(CommandTest, ThrowingResultCallbackDoesNotStopTheOthers) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    c->AsyncToken.AddResponder(
        Responder<StateCommand>([](StateCommand*) { throw std::runtime_error("first"); }));
    c->AsyncToken.AddResponder(Responder<StateCommand>(nullptr)); // a missing callback is an error too
    Watch(c);
    Step();
    c->Terminate(true);
    // The two failing responders come first, so reaching "result" proves the loop goes on after
    // each error.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "result"), trace.end());
    EXPECT_TRUE(Logged("first"));
}

TEST_F(CommandTest, ThrowingFaultCallbackStopsTheRestAndTheFinish) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    c->AsyncToken.AddResponder(
        Responder<StateCommand>(nullptr, [](StateCommand*) { throw std::runtime_error("f"); }));
    Watch(c);
    Step();
    // Unlike a result callback, a throwing fault callback passes its exception out of Terminate.
    // The second responder and the release are skipped, and the command stays in its finishing
    // state.
    EXPECT_THROW(c->Terminate(false), std::runtime_error);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "fault"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "release"), 0);
    EXPECT_TRUE(c->IsFinishing());
}

TEST_F(CommandTest, SingletoneReusesTheRunningInstanceOnTheTarget) {
    Engine::GameObject* target = Engine::GameObject::Create("target");
    auto* first = MonoCommand::ExecuteOn<SingleCommand>(target, {1});
    // The second call returns the running command and its arguments are dropped: one argument is
    // still stored, not two.
    auto* second = MonoCommand::ExecuteOn<SingleCommand>(target, {2, 3});
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetArgs().size(), 1u);
    EXPECT_EQ(first->Scope, CommandScope::SceneObject);
    EXPECT_TRUE(Logged("Found existing command target (SingleCommand)"));
    first->Terminate(true);
    // A finished command is not reused, even though its target is still there.
    EXPECT_NE(MonoCommand::ExecuteOn<SingleCommand>(target), first);
}

TEST_F(CommandTest, SceneScopeWithoutSceneControllerGivesNothing) {
    MonoCommand::SceneControllerObject() = nullptr;
    EXPECT_EQ(MonoCommand::Execute<SceneCommand>(), nullptr);
    Engine::GameObject* controller = Engine::GameObject::Create("controller");
    MonoCommand::SceneControllerObject() = [controller] { return controller; };
    auto* c = MonoCommand::Execute<SceneCommand>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&c->GetGameObject(), controller);
    EXPECT_EQ(c->Scope, CommandScope::Scene);
    // The hook is shared by all commands and its lambda holds this world's object, so it is
    // cleared before the world goes.
    MonoCommand::SceneControllerObject() = nullptr;
}

TEST_F(CommandTest, TriggersRunAtStartAndAFailingOneIsLogged) {
    struct Mark : MonoCommandTriggerAttribute {
        void OnCommandStart(MonoCommand&, const Args& args) override {
            Trace("trigger:" + std::to_string(args.size()));
        }
    };
    struct Broken : MonoCommandTriggerAttribute {
        void OnCommandStart(MonoCommand&, const Args&) override { throw std::runtime_error("trigger broke"); }
    };
    struct Triggered : ProbeCommand {
        std::vector<std::shared_ptr<MonoCommandTriggerAttribute>> Triggers() const override {
            // The failing trigger comes first, so Mark's entry shows that the remaining triggers
            // and the start itself still run.
            return {std::make_shared<Broken>(), std::make_shared<Mark>()};
        }
    };
    MonoCommand::Execute<Triggered>({7});
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"trigger:1", "start:1"}));
    EXPECT_TRUE(Logged("[Core]: Unable to execute trigger Broken"));
}

TEST_F(CommandTest, TimeCommandFinishesStrictlyAfterItsInterval) {
    Step(1, 0.25f);
    auto* c = MonoCommand::Execute<TimeCommand>({20});
    Watch(c);
    Step(1, 0.25f); // the first frame hook
    float firstFrame = Engine::Time::GetTime();
    while (trace.empty())
        Step(1, 0.25f);
    // TimeCommand writes nothing to the trace itself, so the list holds only the responder's
    // entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"result"}));
    // Not at exactly +20: only on the first frame strictly after it.
    EXPECT_FLOAT_EQ(Engine::Time::GetTime(), firstFrame + 20.25f);
}

TEST_F(CommandTest, TimeCommandAcceptsAnyNumber) {
    // The argument arrives as std::any, which must be read by its exact type, so int, double,
    // float and long each need to be accepted.
    for (std::any seconds : {std::any(1), std::any(1.0), std::any(1.0f), std::any(1L)}) {
        auto* c = MonoCommand::Execute<TimeCommand>({seconds});
        Watch(c);
    }
    // The first frame starts the count and the sixth lies 1.25 s after it, the earliest 0.25 s
    // step strictly past one second.
    Step(6, 0.25f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "result"), 4);
}

TEST_F(CommandTest, QuitReleasesNothingAfterwards) {
    auto* c = MonoCommand::Execute<ProbeCommand>();
    Step();
    world->RunQuit();
    Engine::DestroyImmediate(&c->GetGameObject());
    // There is no "release" entry, either from the quit or from the destroy after it, although the
    // command had started.
    EXPECT_EQ(trace, (std::vector<std::string>{"start:0"}));
}

} // namespace

/*
 * Checks how the state machine replaces states, stops side commands and tells its container that a
 * state has ended, and how a flow then picks the next state. The states do nothing by themselves:
 * they write to a shared trace when they start and end when a test calls Finish. Owner adds an
 * entry for each Next call and passes the call on if a flow is set. Comparing the whole trace
 * therefore checks the order of events as well as the events. Tests usually step a frame between
 * applying a state and finishing it.
 */
#include "support/TestWorld.h"

#include "core/StateFlow.h"
#include "core/StateMachine.h"
#include "core/StateWithTypeCommand.h"

using namespace Quarnix::Core;

namespace {

// Points to the running fixture's vector and is null outside a test, when entries are dropped. A
// plain global, as the machine creates the states and the tests cannot hand them a vector.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

/// A state that finishes when told, with the outcome it was told.
class Manual : public StateCommand {
public:
    void Finish(bool success) { FinishCommand(success); }

protected:
    // The entry holds the class and the argument count: "StateA:0" for a state applied by hand,
    // "StateB:1" for one started by the flow, which passes the container.
    void OnStart(const Args& args) override { Trace(ClassName() + ":" + std::to_string(args.size())); }
};
class StateA : public Manual {};
class StateB : public Manual {};
class StateC : public Manual {};
class DerivedA : public StateA {};
class Side : public Manual {};

/// A container that records Next calls; optionally drives a flow.
class Owner : public IStateMachineContainer {
public:
    explicit Owner(Engine::GameObject* root) : _root(root) {}
    // Without a flow the call is only recorded and no state follows. The previous state may be
    // null, which is written as "none".
    void Next(StateCommand* previous) override {
        Trace("next:" + (previous ? previous->ClassName() : std::string("none")));
        if (flow) flow->Next(previous);
    }
    Engine::GameObject* RootObject() override { return _root; }
    StateFlow* flow = nullptr;

private:
    Engine::GameObject* _root;
};

class StateMachineTest : public ZoltTest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        g_trace = &trace;
        owner = std::make_unique<Owner>(Engine::GameObject::Create("owner"));
        machine = std::make_unique<StateMachine>(*owner);
        flow = std::make_unique<StateFlow>(*owner, *machine);
    }
    // The flow refers to the machine, and both refer to the owner, so they go in that order. The
    // trace is switched off before the world is torn down, so objects that go with it write
    // nothing more.
    void TearDown() override {
        flow.reset();
        machine.reset();
        g_trace = nullptr;
        TestWorld::TearDown();
    }
    // Gives null when there is no state or it is of another class, so it serves both to reach a
    // state and to test for one.
    template <class T> T* Current() { return dynamic_cast<T*>(machine->State()); }

    std::vector<std::string> trace;
    std::unique_ptr<Owner> owner;
    std::unique_ptr<StateMachine> machine;
    std::unique_ptr<StateFlow> flow;
};

TEST_F(StateMachineTest, ReplacingARunningStateFaultsItWithoutCallingNext) {
    int changes = 0;
    machine->Changed.Add([&](StateMachine&) { ++changes; });
    auto* a = machine->ApplyState<StateA>();
    a->AsyncToken.AddResponder(Responder<StateCommand>([&](StateCommand*) { trace.push_back("a-result"); },
                                                       [&](StateCommand*) { trace.push_back("a-fault"); }));
    Step();
    // Clears the count from the first state, so that only the replacement is counted. The expected
    // trace has no "next:" entry: a replaced state faults, and the container is not asked for a
    // successor.
    changes = 0;
    machine->ApplyState<StateB>();
    EXPECT_EQ(changes, 1);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"StateA:0", "a-fault", "StateB:0"}));
    EXPECT_NE(Current<StateB>(), nullptr);
}

TEST_F(StateMachineTest, FlowRowsPickTheNextStateByOutcome) {
    owner->flow = flow.get();
    // The row reads: state, successor on success, successor on failure. After StateA, Finish(true)
    // leads to StateB and Finish(false) to StateC.
    flow->Add({TypeKey::Of<StateA>(), TypeKey::Of<StateB>(), TypeKey::Of<StateC>()});
    struct Case {
        bool success;
        std::string expected;
    };
    for (Case c : {Case{true, "StateB:1"}, Case{false, "StateC:1"}}) {
        trace.clear();
        machine->ApplyState<StateA>();
        Step();
        // Finishing calls Next, and through it the flow, before it returns; the Step after it lets
        // the new state start and write its entry.
        Current<StateA>()->Finish(c.success);
        Step();
        EXPECT_EQ(trace, (std::vector<std::string>{"StateA:0", "next:StateA", c.expected}));
        // The next state was handed the real container.
        EXPECT_EQ(ArgPointer<Owner>(machine->State()->GetArgs().at(0)), owner.get());
    }
}

// With no third type a failure also leads to StateB. No frame is stepped after Finish, since the
// replacement happens within the call.
TEST_F(StateMachineTest, TwoTypeRowLeadsToTheSameStateEitherWay) {
    owner->flow = flow.get();
    flow->Add({TypeKey::Of<StateA>(), TypeKey::Of<StateB>()});
    machine->ApplyState<StateA>();
    Step();
    Current<StateA>()->Finish(false);
    EXPECT_NE(Current<StateB>(), nullptr);
}

// Rows match on the exact class. DerivedA finds no row although its base has one, so the machine
// is left without a state.
TEST_F(StateMachineTest, DerivedClassDoesNotMatchItsBasesRow) {
    owner->flow = flow.get();
    flow->Add({TypeKey::Of<StateA>(), TypeKey::Of<StateB>()});
    machine->ApplyState<DerivedA>();
    Step();
    Current<DerivedA>()->Finish(true);
    EXPECT_EQ(machine->State(), nullptr);
}

TEST_F(StateMachineTest, FinishedStateStopsSideCommandsBeforeNext) {
    machine->ApplyState<StateA>();
    auto* s1 = machine->Execute<Side>();
    auto* s2 = machine->Execute<Side>();
    for (auto* s : {s1, s2})
        s->AsyncToken.AddResponder(
            Responder<StateCommand>(nullptr, [&](StateCommand*) { trace.push_back("side-fault"); }));
    Step();
    EXPECT_EQ(machine->SideCommandCount(), 2u);
    // Drops the start entries, leaving only what Finish causes: both side commands fault first,
    // then Next is called, by which time the list is already empty.
    trace.clear();
    Current<StateA>()->Finish(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"side-fault", "side-fault", "next:StateA"}));
    EXPECT_EQ(machine->SideCommandCount(), 0u);
}

TEST_F(StateMachineTest, SideCommandThatFinishesLeavesTheList) {
    machine->ApplyState<StateA>();
    auto* s = machine->Execute<Side>();
    Step();
    s->Finish(true);
    EXPECT_EQ(machine->SideCommandCount(), 0u);
}

TEST_F(StateMachineTest, SideCommandDestroyedUnfinishedLeavesAWarningAtTheNextStop) {
    machine->ApplyState<StateA>();
    auto* s = machine->Execute<Side>();
    Step();
    // Destroying the command bypasses its finish, so the machine is not told and the entry stays
    // in its list. It is noticed when the next state is applied and the side commands are stopped.
    Engine::DestroyImmediate(s);
    machine->ApplyState<StateB>();
    EXPECT_TRUE(Logged("[Exceptions]: State machine does not finished all commands"));
}

class Boss : public Engine::Component {};
class OwnedState : public StateWithTypeCommand<Boss> {
public:
    Boss* seen = nullptr;

protected:
    void OnStart(const Args& args) override {
        // The base has to run first: it reads the owner from the arguments, and Controller() is
        // only meaningful after that.
        StateWithTypeCommand::OnStart(args);
        seen = Controller();
    }
};

TEST_F(StateMachineTest, StateWithTypeReadsItsOwner) {
    auto* controller = Engine::GameObject::Create("c")->AddComponent<Boss>();
    struct Case {
        Args args;
        bool success;
        bool hasController;
    };
    // The owner is found by its real class, so a pointer typed as Component works too. A null
    // pointer or an empty value is accepted and leaves no controller. A value of another class, or
    // no argument at all, faults the state.
    std::vector<Case> cases = {
        {{controller}, true, true},
        {{static_cast<Engine::Component*>(controller)}, true, true},
        {{nullptr}, true, false},
        {{std::any()}, true, false},
        {{std::string("wrong")}, false, false},
        {{owner.get()}, false, false}, // a container of another class
        {{}, false, false},
    };
    // The next case replaces the state, which faults it: each case keeps its own flag.
    std::vector<int> failed(cases.size(), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        auto* s = static_cast<OwnedState*>(machine->ApplyState<OwnedState>(cases[i].args));
        // The vector has its full size before the loop and does not grow, so the pointer held by
        // the responder stays valid.
        int* mine = &failed[i];
        s->AsyncToken.AddResponder(
            Responder<StateCommand>([](StateCommand*) {}, [mine](StateCommand*) { *mine = 1; }));
        Step();
        EXPECT_EQ(!failed[i], cases[i].success) << "case " << i;
        EXPECT_EQ(s->seen != nullptr, cases[i].hasController) << "case " << i;
    }
}

// States are components on the container's root object, so they share its life.
TEST_F(StateMachineTest, StatesLiveOnTheContainersObject) {
    auto* a = machine->ApplyState<StateA>();
    EXPECT_EQ(&a->GetGameObject(), owner->RootObject());
    EXPECT_EQ(a->Scope, CommandScope::SceneObject);
    EXPECT_TRUE(machine->StateHistory().empty()); // kept only inside the development environment
}

} // namespace

// The keyed state machine and the transition state machine: enter, exit and update order, and
// their switches as tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/fsm.h"
#include "framework/state_machine.h"

namespace {

using Calls = std::vector<std::string>;

// A keyed state that writes down what is called on it.
template <class K>
struct Recorder : VURovev::Common::StateBase<K> {
  // Keeps a pointer to the caller's list, so several states write into one sequence and their
  // relative order can be checked. The list must outlive the states.
  Recorder(K id, std::string name, Calls& calls) : VURovev::Common::StateBase<K>(id), name(std::move(name)), calls(&calls) {}
  void OnEnter() override { calls->push_back(name + ".enter"); }
  void OnUpdate() override { calls->push_back(name + ".update"); }
  void OnEnd() override { calls->push_back(name + ".end"); }
  std::string name;
  Calls* calls;
};

TEST(KeyedStateMachine, SwitchesEndTheOldStateBeforeEnteringTheNew) {
  Calls calls;
  VURovev::Common::StateMachine<std::string> m;
  // twin has the same key as a but another name, so any call that reached it would show in the
  // list.
  Recorder<std::string> a("A", "a", calls), b("B", "b", calls), twin("A", "twin", calls);
  m.AddState(&a);
  m.AddState(&b);
  m.AddState(&twin);  // the first under a key stays
  EXPECT_EQ(a.Machine, &m);
  // The refused state is not tied to the machine, while a, which was accepted, points back to it.
  EXPECT_EQ(twin.Machine, nullptr);
  EXPECT_EQ(m.StateId(), std::nullopt);
  // With no current state an update does nothing; it must not fail.
  m.OnUpdate();

  struct Step {
    const char* action;  // "go X", "update", "remove X", "reset"
    Calls expected;
    const char* current;  // "" for none
  };
  // Going to the current state does not enter it again, and an unknown key leaves the current one
  // in place. Removing the current state, or resetting, drops it without calling its end. A reset
  // keeps the states themselves, so "go A" can enter A again.
  const Step steps[] = {
      {"go A", {"a.enter"}, "A"},
      {"update", {"a.update"}, "A"},
      {"go A", {}, "A"},
      {"go B", {"a.end", "b.enter"}, "B"},
      {"go C", {}, "B"},
      {"remove B", {}, ""},
      {"update", {}, ""},
      {"go B", {}, ""},
      {"go A", {"a.enter"}, "A"},
      {"reset", {}, ""},
      {"go A", {"a.enter"}, "A"},
  };
  for (const Step& s : steps) {
    calls.clear();
    // Made a std::string so that the comparisons look at the text and not at pointers. The rfind
    // calls with position 0 test for a prefix, and substr cuts it off to leave the key: "go A"
    // gives "A".
    std::string action = s.action;
    if (action == "update")
      m.OnUpdate();
    else if (action == "reset")
      m.ResetState();
    else if (action.rfind("go ", 0) == 0)
      m.GoState(action.substr(3));
    else if (action.rfind("remove ", 0) == 0)
      m.RemoveState(action.substr(7));
    EXPECT_EQ(calls, s.expected) << s.action;
    EXPECT_EQ(m.StateId().value_or(""), s.current) << s.action;
  }
  m.Clear();
  EXPECT_EQ(m.CurState(), nullptr);
  EXPECT_FALSE(m.Contains("A"));
}

// Every key of this type has the same hash.
struct Clash {
  int v;
  bool operator==(const Clash& o) const { return v == o.v; }
};

}  // namespace

// A specialisation of std::hash cannot be declared inside the unnamed namespace, so that namespace
// is closed here and reopened below.
template <>
struct std::hash<Clash> {
  size_t operator()(const Clash&) const { return 42; }
};

namespace {

// If the machine compared hashes alone, the second AddState would be refused as a duplicate and
// Clash{2} could not be entered. Equality has to decide between the keys.
TEST(KeyedStateMachine, KeysWithTheSameHashStayApart) {
  Calls calls;
  VURovev::Common::StateMachine<Clash> m;
  Recorder<Clash> one(Clash{1}, "one", calls), two(Clash{2}, "two", calls);
  m.AddState(&one);
  m.AddState(&two);
  m.GoState(Clash{1});
  m.GoState(Clash{2});
  EXPECT_EQ(calls, (Calls{"one.enter", "one.end", "two.enter"}));
  m.RemoveState(Clash{1});  // not the current one
  EXPECT_EQ(m.CurState(), &two);
}

using namespace VURovev::FSM;

// A scene with the ticking component, and states that write down their handlers' calls.
struct FsmWorld : ::testing::Test {
  engine::World world;
  // Machines are ticked through this component's updateEvent, and MachineStart needs one in the
  // world. It is created from world, so world must be declared first.
  StateUpdate* ticker = &world.createObject("StateUpdate").addComponent<StateUpdate>();
  Calls calls;

  // Writes entries such as "idle.exit>fall" and "fall.enter<idle>": the state itself, the event,
  // then the other state. A missing other state leaves the end blank, as in "idle.enter<>".
  void record(State& s) {
    std::string n = s.StateName();
    s.OnStateEnter().add([this, n](State* from) { calls.push_back(n + ".enter<" + (from ? from->StateName() : "") + ">"); });
    s.OnStateExit().add([this, n](State* to) { calls.push_back(n + ".exit>" + (to ? to->StateName() : "")); });
    s.OnStateUpdate().add([this, n] { calls.push_back(n + ".update"); });
  }
  Calls frame() {
    // Clearing first means the result holds only the calls of this one step.
    calls.clear();
    world.step();
    return calls;
  }
};

TEST_F(FsmWorld, TheDemoFollowsTheSpaceKey) {
  engine::LogCapture log;
  world.createObject("Demo").addComponent<FSMDemo>();
  // The start state is entered as soon as the component is added, before any step.
  EXPECT_TRUE(log.contains("进入游戏开始状态"));
  world.step();
  world.step();
  EXPECT_EQ(log.count("在游戏开始状态中更新"), 2u);

  log.clear();
  world.input().pressKey("space");
  world.step();
  std::vector<std::string> lines;
  for (auto& l : log.lines()) lines.push_back(l.text);
  // The check switches first; the state just left still gets this tick's update.
  EXPECT_EQ(lines, (std::vector<std::string>{"离开游戏开始状态", "进入游戏暂停状态", "在游戏开始状态中更新"}));
  log.clear();
  world.step();
  EXPECT_EQ(log.count("在游戏暂停状态中更新"), 1u);
  EXPECT_EQ(log.count("在游戏开始状态中更新"), 0u);

  log.clear();
  world.input().releaseKey("space");
  world.step();
  EXPECT_TRUE(log.contains("离开游戏暂停状态"));
  EXPECT_TRUE(log.contains("进入游戏开始状态"));
  world.step();
  EXPECT_EQ(log.count("在游戏开始状态中更新"), 1u);
  // The parameters live in a process-wide singleton, not in the world, so what the demo added
  // would still be there for later tests.
  ParameterManager::Instance().RemoveBool(FSMDemo::kParameter);
}

TEST_F(FsmWorld, TheFirstTransitionWhoseConditionHoldsIsTaken) {
  struct Case {
    bool first, second;
    const char* lands;
  };
  // When both conditions hold, "first" wins because t1 was added before t2. When neither holds,
  // the machine stays in its start state.
  const Case cases[] = {{false, true, "second"}, {true, true, "first"}, {true, false, "first"}, {false, false, "start"}};
  for (const Case& c : cases) {
    StateMachine m("m");
    State start("start"), first("first"), second("second");
    Transition t1(&start, &first, [&] { return c.first; });
    Transition t2(&start, &second, [&] { return c.second; });
    start.AddTransition(&t1);
    start.AddTransition(&t2);
    start.AddTransition(&t2);  // listed once
    EXPECT_EQ(start.StateTransitions().size(), 2u);
    m.AddState(&start);
    m.AddState(&first);
    m.AddState(&second);
    // Each round starts with an empty tick, so only the machine made in this round is updated.
    ticker->updateEvent.clear();
    m.MachineStart();
    world.step();
    EXPECT_EQ(m.Current()->StateName(), c.lands);
  }
  ticker->updateEvent.clear();
}

TEST_F(FsmWorld, EveryAnyStateTransitionIsExaminedInOrder) {
  StateMachine m("m");
  State idle("idle"), run("run"), fall("fall");
  record(idle);
  record(run);
  record(fall);
  bool toRun = false, toFall = false;
  // A null source marks a transition that may be taken from any state.
  Transition anyRun(nullptr, &run, [&] { return toRun; });
  Transition anyFall(nullptr, &fall, [&] { return toFall; });
  m.AddAnyStateTransition(&anyRun);
  m.AddAnyStateTransition(&anyFall);
  m.AddState(&idle);
  m.AddState(&run);
  m.AddState(&fall);
  m.MachineStart();
  // The state added first is the one the machine starts in, and it has no previous state to name.
  EXPECT_EQ(calls, (Calls{"idle.enter<>"}));
  EXPECT_EQ(frame(), (Calls{"idle.update"}));

  toFall = true;  // the second one holds: it is taken
  EXPECT_EQ(frame(), (Calls{"idle.exit>fall", "fall.enter<idle>", "idle.update"}));
  EXPECT_EQ(frame(), (Calls{"fall.update"})) << "a transition to the current state is not taken again";
  toRun = true;  // both hold: the first wins
  // toFall is still true, so this shows that order decides and not which condition changed last.
  EXPECT_EQ(frame(), (Calls{"fall.exit>run", "run.enter<fall>", "fall.update"}));
  EXPECT_EQ(frame(), (Calls{"run.update"})) << "the first that holds decides, and it leads here";
  ticker->updateEvent.clear();
}

TEST_F(FsmWorld, ASwitchFromAnotherStateThanTheCurrentIsRefused) {
  StateMachine m("m");
  State a("a"), b("b"), c("c");
  record(a);
  record(b);
  record(c);
  m.AddState(&a);
  m.AddState(&b);
  m.AddState(&c);
  m.MachineStart();
  calls.clear();
  // The condition holds, so only the source can stop the switch: the transition starts at b while
  // a is current.
  Transition bToC(&b, &c, [] { return true; });
  EXPECT_FALSE(m.SwitchState(&bToC));
  // A refused switch must run no exit or enter handler.
  EXPECT_EQ(calls, Calls{});
  EXPECT_EQ(m.Current(), &a);
  Transition aToB(&a, &b, [] { return true; });
  EXPECT_TRUE(m.SwitchState(&aToB));
  EXPECT_EQ(calls, (Calls{"a.exit>b", "b.enter<a>"}));
  // a's update handlers left the tick, b's joined it.
  EXPECT_EQ(frame(), (Calls{"b.update"}));

  m.RemoveState(&b);  // the current state stays
  EXPECT_EQ(m.AllStates().size(), 3u);
  m.RemoveState(&c);
  // Removing a state that is not current also cuts its link back to the machine.
  EXPECT_EQ(c.Parent(), nullptr);
  EXPECT_EQ(m.AllStates().size(), 2u);
  engine::LogCapture log;
  EXPECT_EQ(m.FindStateWithName("c"), nullptr);
  EXPECT_TRUE(log.contains("未找到c名称的状态"));
  EXPECT_EQ(m.FindStateWithName("a"), &a);
  ticker->updateEvent.clear();
}

TEST_F(FsmWorld, WithATickLengthTheUpdatesRunEveryHalfSecond) {
  ticker->stateDeltaTime = 0.5f;
  StateMachine m("m");
  State a("a");
  int updates = 0;
  a.OnStateUpdate().add([&] { ++updates; });
  m.AddState(&a);
  m.MachineStart();
  // 2.01 seconds hold four whole ticks of 0.5. The extra hundredth keeps the fourth from being
  // missed through rounding of the summed frame times.
  world.runSeconds(2.01);
  EXPECT_EQ(updates, 4);
  ticker->updateEvent.clear();
}

TEST_F(FsmWorld, AMachineThatIsGoneIsNoLongerTicked) {
  // Declared outside the block so that the states, with their update handlers, outlive the
  // machine.
  State a("a"), b("b");
  int updates = 0;
  a.OnStateUpdate().add([&] { ++updates; });
  b.OnStateUpdate().add([&] { ++updates; });
  {
    StateMachine m("short-lived");
    Transition aToB(&a, &b, [] { return true; });
    a.AddTransition(&aToB);
    m.AddState(&a);
    m.AddState(&b);
    m.MachineStart();
    world.step();
    EXPECT_EQ(m.Current(), &b);
    // The transition ends with this block but a does not, so a has to let go of it first or it
    // would keep a pointer to a destroyed object.
    a.RemoveTransition(&aToB);
  }
  // The machine's destructor has taken its handlers off the tick; a handler left here would call
  // into a machine that is gone.
  EXPECT_EQ(ticker->updateEvent.size(), 0u);
  int before = updates;
  world.step();
  EXPECT_EQ(updates, before);
}

TEST(FsmStart, WithoutATickingComponentTheMachineSaysSo) {
  engine::World world;
  engine::LogCapture log;
  StateMachine m("alone");
  State a("a");
  m.AddState(&a);
  m.MachineStart();
  EXPECT_TRUE(log.contains("no StateUpdate"));
  // Without a component to tick it the machine does not start, so the first state is never made
  // current.
  EXPECT_EQ(m.Current(), nullptr);
}

TEST(FsmParameters, AddRemoveGetAndSetWarnAsATable) {
  ParameterManager& p = ParameterManager::Instance();
  engine::LogCapture log;
  p.AddInt("speed", 3);
  p.AddInt("speed", 4);
  EXPECT_TRUE(log.contains("已包含名称为speed的int参数,无法添加"));
  // The refused second AddInt left the first value, 3, untouched.
  EXPECT_EQ(p.GetInt("speed"), 3);
  p.SetInt("speed", 5);
  EXPECT_EQ(p.GetInt("speed"), 5);
  p.RemoveInt("speed");
  EXPECT_EQ(p.GetInt("speed"), std::nullopt);
  EXPECT_TRUE(log.contains("没有名称为speed的int参数,返回null"));
  p.RemoveInt("speed");
  EXPECT_TRUE(log.contains("没有名称为speed的int参数,无法移除"));
  p.SetBool("ready", true);
  EXPECT_TRUE(log.contains("没有名称为ready的bool参数,请先添加"));
  // SetBool does not create a missing parameter; it only warns, so there is still nothing to read.
  EXPECT_EQ(p.GetBool("ready"), std::nullopt);
  p.RemoveBool("");
  EXPECT_TRUE(log.contains("参数名称不能为空"));
  p.AddBool("ready", false);
  EXPECT_EQ(p.GetBool("ready"), false);
  // Leaves the shared manager without the names this test used.
  p.RemoveBool("ready");
}

}  // namespace

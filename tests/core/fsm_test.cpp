// The character state machine's enter/exit order and its odd stepping order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/FSMManager.h"

namespace {

// A state that appends its name and the call it received to a log it holds by reference. Several
// states share one log, which is what shows the order of calls across states, and the log has to
// outlive them.
struct Recorder : Fsmbase {
  Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void OnEnter() override { log.push_back(name + ".enter"); }
  void OnStay() override {
    log.push_back(name + ".stay");
    // Runs after the stay entry is written, so a change made from the hook shows its exit and
    // enter after "stay".
    if (onStay) onStay();
  }
  void OnExit() override { log.push_back(name + ".exit"); }
  std::vector<std::string>& log;
  std::string name;
  std::function<void()> onStay;
};

// `log` is declared before `fsm`, so it is destroyed after the states that refer to it. The
// machine owns the states. `recorders` keeps plain pointers, usable only for states the machine
// has kept.
struct Machine {
  explicit Machine(int capacity, int states) : fsm(capacity) {
    for (int i = 0; i < states; ++i) {
      auto r = std::make_unique<Recorder>(log, "s" + std::to_string(i));
      recorders.push_back(r.get());
      fsm.AddAnimation(std::move(r));
    }
  }
  // Returns the entries since the last call and empties the log, so each check sees only its own
  // step.
  std::vector<std::string> take() {
    auto t = log;
    log.clear();
    return t;
  }
  std::vector<std::string> log;
  std::vector<Recorder*> recorders;
  FSMManager fsm;
};

TEST(FSMManager, EnterExitOrderAndReentry) {
  Machine m(3, 3);
  m.fsm.Update();  // nothing before the first change
  EXPECT_TRUE(m.take().empty());
  m.fsm.ChangeState(0);
  EXPECT_EQ(m.take(), std::vector<std::string>{"s0.enter"});  // no exit on the first change
  m.fsm.ChangeState(2);
  EXPECT_EQ(m.take(), (std::vector<std::string>{"s0.exit", "s2.enter"}));
  m.fsm.ChangeState(2);
  EXPECT_EQ(m.take(), std::vector<std::string>{"s2.enter"});  // re-entry without exit
  m.fsm.ChangeState(7);  // no such state: nothing happens
  EXPECT_TRUE(m.take().empty());
  EXPECT_EQ(m.fsm.nowState(), 2);
}

TEST(FSMManager, AFullTableIgnoresMoreStates) {
  Machine m(3, 4);
  // Three slots and four additions: the index stays at 2, the last slot, and slot 3 reads as null.
  EXPECT_EQ(m.fsm.tmpIndex(), 2);
  EXPECT_EQ(m.fsm.state(3), nullptr);
}

TEST(FSMManager, StayOrderLetsLaterTestedStatesRunInTheSameFrame) {
  // A target tested later than the running state stays in the same frame: from 0 to 3, 3 is still
  // to be tested, so "s3.stay" follows its enter. From 1 to 0, 0 has been passed already, so the
  // frame ends at "s0.enter".
  struct Case {
    int from, to;
    std::vector<std::string> expect;
  };
  // Tested order: 0, 3, 1, 6, 5, 2, 4.
  const Case cases[] = {
      {0, 3, {"s0.stay", "s0.exit", "s3.enter", "s3.stay"}},
      {1, 0, {"s1.stay", "s1.exit", "s0.enter"}},
      {3, 2, {"s3.stay", "s3.exit", "s2.enter", "s2.stay"}},
      {2, 1, {"s2.stay", "s2.exit", "s1.enter"}},
  };
  for (const Case& c : cases) {
    Machine m(7, 7);
    m.fsm.ChangeState(c.from);
    // Drops the enter entry of the starting state, which the expected lists leave out.
    m.take();
    m.recorders[static_cast<size_t>(c.from)]->onStay = [&, to = c.to] { m.fsm.ChangeState(to); };
    m.fsm.Update();
    EXPECT_EQ(m.take(), c.expect) << c.from << " -> " << c.to;
  }
}

}  // namespace

// The frame order, first-frame timing, destroy during a step and stale handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/method_registry.h"
#include "engine/internal/scheduler.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

// Runs small worlds frame by frame and compares what happened with exact expectations. Probe
// components and routines write each callback as a string into a trace, and the tests empty it
// between steps, so every comparison covers just the calls since the previous one. The pointer to
// the trace is shared by all of them and is set while a Traced test runs. Elsewhere it is null and
// notes are dropped, which lets the handle test use Probe without the fixture. The remaining tests
// check input, transforms and missing-piece warnings directly.
std::vector<std::string>* g_trace = nullptr;
void note(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

class Probe : public Component {
 public:
  explicit Probe(std::string t = "") : tag(std::move(t)) {}
  std::string tag;
  // Runs inside update, after its note, so whatever it causes appears in the trace behind this
  // component's own ".update".
  std::function<void(Probe&)> onUpdate;
  void awake() override { note(tag + ".awake"); }
  void onEnable() override { note(tag + ".enable"); }
  void onDisable() override { note(tag + ".disable"); }
  void start() override { note(tag + ".start"); }
  void update() override {
    note(tag + ".update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override { note(tag + ".late"); }
  void onDestroy() override { note(tag + ".destroy"); }
  void Ping() { note(tag + ".ping"); }
};
// Makes Ping reachable by its name, which is how invoke("Ping", 0) finds it.
ENGINE_METHOD(Probe, Ping);

class Traced : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  Probe& probe(GameObject& o, std::string tag) {
    return o.addComponent<Probe>(std::move(tag));
  }
  // Hands over the notes so far and empties the trace, so the next call returns later notes only.
  std::vector<std::string> take() {
    auto t = trace;
    trace.clear();
    return t;
  }
  // Outlives the World local to a test body, so notes made while that world is torn down still
  // land in a live vector.
  std::vector<std::string> trace;
};

// The tag is taken by value because the routine suspends: its own copy stays alive after the
// caller's temporary is gone.
engine::Routine waitOneFrame(std::string tag) {
  co_await engine::nextFrame();
  note(tag + ".routine");
  co_await engine::endOfFrame();
  note(tag + ".endOfFrame");
}

TEST_F(Traced, OneFrameRunsItsStepsInTheDocumentedOrder) {
  World w;
  GameObject& a = w.createObject("A");
  GameObject& b = w.createObject("B");
  Probe& pa = probe(a, "a");
  probe(b, "b");
  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));

  // All three are due in the very next step, so the expected list shows their order among
  // themselves: the invoke, the routine, then the tween, all between the updates and the late
  // updates.
  pa.startRoutine(waitOneFrame("a"));
  pa.invoke("Ping", 0);
  engine::tween::delayedCall(&a, 0, [] { note("tween"); });
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.ping", "a.routine",
                                              "tween", "a.late", "b.late", "a.endOfFrame"}));
  // Destroyed between steps, A gets no further update or late update, yet its disable and destroy
  // callbacks come only at the end of the next step.
  w.destroy(&a);
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"b.update", "b.late", "a.disable", "a.destroy"}));
}

TEST_F(Traced, ObjectsMadeDuringAFrameStartOnTheNextFrame) {
  World w;
  GameObject& spawner = w.createObject("Spawner");
  Probe& s = probe(spawner, "s");
  bool spawned = false;
  // The flag limits this to one child; without it every later update would add another and the
  // second expected list would not hold.
  s.onUpdate = [&](Probe& self) {
    if (spawned) return;
    spawned = true;
    GameObject& c = self.world().createObject("Child");
    probe(c, "c");
  };
  take();
  w.step();
  // The child wakes inside addComponent, in the middle of the spawner's update, but gets no start,
  // update or late update in this frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"s.start", "s.update", "c.awake", "c.enable", "s.late"}));
  w.step();
  // c.start precedes even s.update because the start pass finishes before the first update.
  EXPECT_EQ(take(), (std::vector<std::string>{"c.start", "s.update", "c.update", "s.late", "c.late"}));
}

TEST_F(Traced, DestroyDuringAStepStopsAtOnceAndFreesAtTheEnd) {
  World w;
  GameObject& killer = w.createObject("Killer");
  GameObject& victim = w.createObject("Victim");
  GameObject& child = w.createObject("Child", &victim);
  Probe& k = probe(killer, "k");
  Probe& v = probe(victim, "v");
  probe(child, "ch");
  engine::ObjectRef victimRef(&victim);
  engine::Ref<Probe> childProbe(child.getComponent<Probe>());
  w.step();
  take();
  // Killer was created first, so its update comes before the victim's and the child's turns, and
  // neither of them updates in this step.
  k.onUpdate = [&](Probe& self) {
    self.world().destroy(&victim);
    EXPECT_FALSE(victimRef);  // gone for everyone at once
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(v.tag, "v");  // but still in memory for the rest of the frame
  };
  w.step();
  // The whole subtree is disabled before any of it is destroyed, parent before child in both
  // rounds.
  EXPECT_EQ(take(), (std::vector<std::string>{"k.update", "k.late", "v.disable", "ch.disable", "v.destroy",
                                              "ch.destroy"}));
  EXPECT_EQ(w.objectCount(), 1u);
  EXPECT_EQ(w.find("Victim"), nullptr);
}

TEST_F(Traced, InactiveObjectsWakeWhenFirstActivated) {
  World w;
  GameObject& panel = w.createObject("Panel");
  // Switched off before the probe is added, so that awake and enable are held back.
  panel.setActive(false);
  probe(panel, "p");
  EXPECT_TRUE(take().empty());
  w.step();
  EXPECT_TRUE(take().empty());
  panel.setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.awake", "p.enable"}));
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"p.start", "p.update", "p.late"}));
  panel.setActive(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"p.disable"}));
}

// What is injected after a run of frames with no input at all reads in the next step, as it
// would after a busy one: a press is down for one step, held, then up for one step.
TEST(Input, WhatIsInjectedAfterQuietFramesReadsFromTheNextStep) {
  World w;
  engine::Input& in = w.input();
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_TRUE(in.quiet());
  struct Reading {
    bool down, held, up;
  };
  // Mouse and key are merged into one reading so that the same checks serve both rounds of the
  // loop.
  auto read = [&] { return Reading{in.mouseButtonDown(0) || in.keyDown("a"), in.mouseButton(0) || in.key("a"),
                                   in.mouseButtonUp(0) || in.keyUp("a")}; };
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "key" : "mouse");
    key ? in.pressKey("a") : in.pressMouse(0);
    w.step();
    Reading r = read();
    EXPECT_TRUE(r.down && r.held && !r.up);
    w.step();
    r = read();
    EXPECT_TRUE(!r.down && r.held && !r.up);
    key ? in.releaseKey("a") : in.releaseMouse(0);
    w.step();
    r = read();
    EXPECT_TRUE(!r.down && !r.held && r.up);
    w.step();
    r = read();
    EXPECT_TRUE(!r.down && !r.held && !r.up);
    // Quiet again here, so the key round also starts from a quiet input.
    EXPECT_TRUE(in.quiet());
  }
  in.scroll({0, 2});
  in.setTouches({engine::Touch{3, {10, 20}, {}, engine::TouchPhase::Began}});
  w.step();
  EXPECT_EQ(in.mouseScrollDelta().y, 2);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Began);
  // No touches are set before this step: the scroll falls back to zero, while the finger is
  // carried over as Stationary.
  w.step();
  EXPECT_EQ(in.mouseScrollDelta().y, 0);
  ASSERT_EQ(in.touchCount(), 1) << "a finger left down stays down";
  EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Stationary);
  EXPECT_FALSE(in.quiet());
  // An ended touch is still reported for one step and is gone in the one after.
  in.setTouches({engine::Touch{3, {10, 20}, {}, engine::TouchPhase::Ended}});
  w.step();
  EXPECT_EQ(in.touchCount(), 1);
  w.step();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.quiet());
}

TEST(Handles, StaleHandlesNeverReachAReusedSlot) {
  World w;
  GameObject* first = &w.createObject("First");
  engine::ObjectRef ref(first);
  auto& c = first->addComponent<Probe>();
  engine::Ref<Probe> cref(&c);
  w.destroy(first);
  // Frees the object without running a step, so its slot can be taken by the objects made below.
  w.flushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  // Allocate many objects so slots are reused; the old handles stay null.
  for (int i = 0; i < 100; ++i) w.createObject("X").addComponent<Probe>();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(engine::ObjectRef(), engine::ObjectRef(nullptr));
}

TEST(Transforms, ReparentingKeepsOrDropsTheWorldPlacement) {
  World w;
  GameObject& parent = w.createObject("Parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  GameObject& child = w.createObject("Child");
  child.transform().setPosition({10, 0, 5});
  // Keeping the world placement means new local values. The offset from the parent is (0, 0, 5);
  // undoing the 90 degree turn gives (-5, 0, 0), and dividing by the scale of 2 gives (-2.5, 0,
  // 0).
  child.setParent(&parent, true);
  EXPECT_TRUE(engine::approxEqual(child.transform().position(), {10, 0, 5}));
  EXPECT_TRUE(engine::approxEqual(child.transform().lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(engine::approxEqual(child.transform().localPosition(), {-2.5f, 0, 0}, 1e-3f));

  GameObject& other = w.createObject("Other");
  other.transform().setLocalPosition({1, 0, 0});
  // Keeping the local values moves the object in the world: (1, 0, 0) scaled by 2 and turned
  // becomes (0, 0, -2), and adding the parent's position gives (10, 0, -2).
  other.setParent(&parent, false);
  EXPECT_TRUE(engine::approxEqual(other.transform().localPosition(), {1, 0, 0}));
  EXPECT_TRUE(engine::approxEqual(other.transform().position(), {10, 0, -2}, 1e-3f));
  EXPECT_EQ(parent.find("Other"), &other);
  EXPECT_EQ(w.find("Parent/Child"), &child);
  EXPECT_EQ(child.path(), "Parent/Child");

  engine::Vec3 e{30, 45, 60};
  engine::Vec3 back = engine::Quat::euler(e).eulerAngles();
  EXPECT_TRUE(engine::approxEqual(back, e, 1e-2f));
}

}  // namespace

// A guard meeting a missing piece reports once for each object it meets that way, and a guard
// elsewhere meeting the same object reports on its own.
TEST(MissingPieces, EachGuardReportsEachObjectOnce) {
  engine::LogCapture log;
  // Both guards pass identical text, so only the place of the call tells them apart.
  auto guardA = [](std::string_view who) { engine::log::missing(who, "child \"Title\"", "the title stays blank"); };
  auto guardB = [](std::string_view who) { engine::log::missing(who, "child \"Title\"", "the title stays blank"); };
  for (int frame = 0; frame < 3; ++frame) {
    guardA("Canvas/PanelOne");
    guardA("Canvas/PanelTwo");
  }
  guardB("Canvas/PanelOne");
  // One report from guardA, whose three frames count once, and one from guardB.
  EXPECT_EQ(log.count("Canvas/PanelOne: child \"Title\" is missing; the title stays blank"), 2u);
  EXPECT_EQ(log.count("Canvas/PanelTwo: child \"Title\" is missing"), 1u);
  for (const auto& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning);
}

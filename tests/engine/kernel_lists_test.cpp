// The frame walks only the components that step, kept in creation order while steps switch
// others on and off; cached world placements follow every change above them; lookups by type
// answer per class; hooks may come and go while hooks run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/contact_listener.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::World;

std::vector<std::string> g_trace;

class Stepper : public Component {
 public:
  explicit Stepper(std::string t) : tag(std::move(t)) {}
  std::string tag;
  std::function<void()> onUpdate;
  void start() override { g_trace.push_back(tag + ".start"); }
  void update() override {
    g_trace.push_back(tag + ".update");
    if (onUpdate) onUpdate();
  }
  void lateUpdate() override { g_trace.push_back(tag + ".late"); }
};

// Only a late step.
class LateOnly : public Component {
 public:
  void lateUpdate() override { g_trace.push_back("lateOnly.late"); }
};

std::vector<std::string> take() { return std::exchange(g_trace, {}); }

// An idle component leaves the update and late passes until it is woken, keeps its place in
// creation order when it comes back, still gets its start, and a change of idleness during a pass
// takes effect as a switch of enabled would.
TEST(StepLists, AnIdleComponentIsSkippedUntilWokenAndComesBackInOrder) {
  World w;
  GameObject& a = w.createObject("A");
  GameObject& b = w.createObject("B");
  GameObject& c = w.createObject("C");
  Stepper& sa = a.addComponent<Stepper>("a");
  Stepper& sb = b.addComponent<Stepper>("b");
  Stepper& sc = c.addComponent<Stepper>("c");
  sb.setIdle(true);  // before its first frame: the start runs all the same
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "b.start", "c.start", "a.update", "c.update", "a.late",
                                              "c.late"}));
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "c.update", "a.late", "c.late"}));
  EXPECT_EQ(w.steppingCount(), 4u);

  sa.onUpdate = [&] { sb.setIdle(false); };  // woken by an earlier component in the same pass
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
  sa.onUpdate = [&] { sc.setIdle(true); };  // sent idle before its turn: skipped at once
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
  sa.onUpdate = nullptr;
  EXPECT_TRUE(sc.idle());
  EXPECT_TRUE(sc.enabled()) << "idleness is not disabling";
}

TEST(StepLists, ComponentsSwitchedDuringAPassStepAsTheyWouldInCreationOrder) {
  World w;
  std::vector<Stepper*> s;
  std::vector<GameObject*> o;
  for (int i = 0; i < 6; ++i) {
    o.push_back(&w.createObject("O" + std::to_string(i)));
    s.push_back(&o.back()->addComponent<Stepper>("s" + std::to_string(i)));
  }
  o[2]->addComponent<LateOnly>();
  w.step();
  s[0]->setEnabled(false);
  s[4]->setEnabled(false);
  w.step();
  take();

  // s1 switches s0 (earlier) back on, s4 (later) back on, s3 (later) off and destroys s5's
  // object; s2 deactivates its own object and activates it again.
  s[1]->onUpdate = [&] {
    s[0]->setEnabled(true);
    s[4]->setEnabled(true);
    s[3]->setEnabled(false);
    w.destroy(o[5]);
  };
  s[2]->onUpdate = [&] {
    o[2]->setActive(false);
    o[2]->setActive(true);
  };
  w.step();
  // s0 was switched on after its turn: it updates from the next frame, but its late step comes
  // in this one. s2 left and rejoined during its own turn, which is not repeated.
  EXPECT_EQ(take(), (std::vector<std::string>{"s1.update", "s2.update", "s4.update", "s0.late", "s1.late", "s2.late",
                                              "s4.late", "lateOnly.late"}));
  s[1]->onUpdate = nullptr;
  s[2]->onUpdate = nullptr;
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"s0.update", "s1.update", "s2.update", "s4.update", "s0.late",
                                              "s1.late", "s2.late", "s4.late", "lateOnly.late"}));
}

// A member that leaves the list and comes back within one pass keeps its place in creation order:
// visited in its place if that is still ahead, not again if its turn has passed.
TEST(StepLists, AComponentThatLeavesAndComesBackDuringAPassKeepsItsPlace) {
  World w;
  std::vector<Stepper*> s;
  for (int i = 0; i < 6; ++i) s.push_back(&w.createObject("O" + std::to_string(i)).addComponent<Stepper>("s" + std::to_string(i)));
  w.step();
  take();
  s[0]->onUpdate = [&] {  // s2 goes and comes back before its turn
    s[2]->setEnabled(false);
    s[2]->setEnabled(true);
  };
  s[3]->onUpdate = [&] {  // s1 goes and comes back after its turn; s5 goes for now
    s[1]->setIdle(true);
    s[1]->setIdle(false);
    s[5]->setEnabled(false);
  };
  s[4]->onUpdate = [&] { s[5]->setEnabled(true); };  // and comes back just before its turn
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"s0.update", "s1.update", "s2.update", "s3.update", "s4.update",
                                              "s5.update", "s0.late", "s1.late", "s2.late", "s3.late", "s4.late",
                                              "s5.late"}));
  // One made during a pass starts in the next frame and steps after every older one; an older
  // one it switches on, its update turn passed, still takes its late step in that frame.
  s[4]->onUpdate = [&] {
    s[4]->onUpdate = nullptr;
    s[1]->setEnabled(false);
    w.createObject("made").addComponent<Stepper>("n").onUpdate = [&] { s[1]->setEnabled(true); };
  };
  s[0]->onUpdate = s[3]->onUpdate = nullptr;
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"s0.update", "s1.update", "s2.update", "s3.update", "s4.update",
                                              "s5.update", "s0.late", "s2.late", "s3.late", "s4.late", "s5.late"}));
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"n.start", "s0.update", "s2.update", "s3.update", "s4.update",
                                              "s5.update", "n.update", "s0.late", "s1.late", "s2.late", "s3.late",
                                              "s4.late", "s5.late", "n.late"}));
}

TEST(StepLists, StartComesOnceOnTheFirstFrameAComponentIsOnAndLeavesTheUpdatesInOrder) {
  World w;
  GameObject& a = w.createObject("A");
  GameObject& b = w.createObject("B");
  Stepper& sa = a.addComponent<Stepper>("a");
  Stepper& sb = b.addComponent<Stepper>("b");
  sb.setEnabled(false);
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.update", "a.late"}));
  // Switched on by an update: it starts at the next frame's start pass, not in this one.
  sa.onUpdate = [&] { sb.setEnabled(true); };
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "a.late"}));
  sa.onUpdate = nullptr;
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"b.start", "a.update", "b.update", "a.late", "b.late"}));
  b.setActive(false);
  w.step();
  b.setActive(true);
  w.step();
  EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "a.late", "a.update", "b.update", "a.late", "b.late"}));
}

// The world placement worked out from the local ones, the long way.
struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
Placement reference(const GameObject& o) {
  const engine::Transform& t = o.transform();
  if (!o.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Placement p = reference(*o.parent());
  return {p.position + p.rotation * engine::scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
          engine::scale(p.scale, t.localScale())};
}

TEST(CachedPlacement, FollowsEveryChangeOfTheObjectItsParentsAndItsParent) {
  World w;
  engine::Random rng(99);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 30; ++i) {
    GameObject* parent = i > 0 && rng.range(0, 4) > 0 ? objects[rng.range(0, i)] : nullptr;
    objects.push_back(&w.createObject("N" + std::to_string(i), parent));
  }
  auto near = [](Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) <= 1e-3f * (1 + std::fabs(b.x)) && std::fabs(a.y - b.y) <= 1e-3f * (1 + std::fabs(b.y)) &&
           std::fabs(a.z - b.z) <= 1e-3f * (1 + std::fabs(b.z));
  };
  for (int step = 0; step < 3000; ++step) {
    GameObject& o = *objects[rng.range(0, 30)];
    engine::Transform& t = o.transform();
    switch (rng.range(0, 8)) {
      case 0: t.setLocalPosition({rng.range(-5.0f, 5.0f), rng.range(-5.0f, 5.0f), rng.range(-5.0f, 5.0f)}); break;
      case 1: t.setLocalEulerAngles({rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f), 0}); break;
      case 2: t.setLocalScale({rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f), 1}); break;
      case 3: t.setPosition({rng.range(-5.0f, 5.0f), 1, 2}); break;
      case 4: t.setLocalPosition(t.localPosition()); break;  // the same again
      case 5: {
        GameObject* to = rng.range(0, 3) == 0 ? nullptr : objects[rng.range(0, 30)];
        o.setParent(to, rng.range(0, 2) == 0);
        break;
      }
      case 6:  // neither turned nor scaled again: points under it map by its position alone
        t.setLocalRotation(Quat::identity());
        t.setLocalScale({1, 1, 1});
        break;
      default: t.translate({0.1f, 0, 0}); break;
    }
    // Read a few placements (which fills the caches), then check every one.
    for (int k = 0; k < 3; ++k) objects[rng.range(0, 30)]->transform().position();
    if (step % 50 == 0)
      for (GameObject* x : objects) {
        Placement r = reference(*x);
        ASSERT_TRUE(near(x->transform().position(), r.position)) << "step " << step << " " << x->name();
        ASSERT_TRUE(near(x->transform().lossyScale(), r.scale)) << "step " << step << " " << x->name();
        Quat q = x->transform().rotation();
        ASSERT_NEAR(std::fabs(q.x * r.rotation.x + q.y * r.rotation.y + q.z * r.rotation.z + q.w * r.rotation.w), 1.0f,
                    1e-3f);
        const Vec3 local{0.5f, -1.5f, 2};
        const Vec3 world = r.position + r.rotation * engine::scale(r.scale, local);
        ASSERT_TRUE(near(x->transform().transformPoint(local), world)) << "step " << step << " " << x->name();
        ASSERT_TRUE(near(x->transform().inverseTransformPoint(world), local)) << "step " << step << " " << x->name();
      }
  }
}

TEST(CachedPlacement, VersionMovesOnlyWhenThePlacementMayHaveChanged) {
  World w;
  GameObject& root = w.createObject("Root");
  GameObject& leaf = w.createObject("Leaf", &w.createObject("Mid", &root));
  uint32_t v = leaf.transform().placementVersion();
  root.transform().setLocalScale({1, 1, 1});  // the same scale: nothing moved
  EXPECT_EQ(leaf.transform().placementVersion(), v);
  root.transform().setLocalPosition({0, 3, 0});
  EXPECT_NE(leaf.transform().placementVersion(), v);
  EXPECT_EQ(leaf.transform().position(), (Vec3{0, 3, 0}));
}

// A walker steps every frame under a turned, scaled parent; its children are read now and then.
// Its own placement is brought up to date in place on each step, its children's when read: each
// reading equals, to the bit, what a twin tree worked out from scratch gives.
TEST(CachedPlacement, AWalkersStepsReadTheSameAsPlacementsWorkedOutAfresh) {
  World w;
  struct Tree {
    GameObject *root, *walker, *child, *grandchild;
  };
  auto make = [&](const char* name) {
    Tree t;
    t.root = &w.createObject(name);
    t.root->transform().setLocalEulerAngles({0, 0, 30});
    t.root->transform().setLocalScale({2, 0.5f, 1});
    t.walker = &w.createObject("Walker", t.root);
    t.child = &w.createObject("Child", t.walker);
    t.child->transform().setLocalPosition({0.25f, 1, 0});
    t.grandchild = &w.createObject("Grandchild", t.child);
    t.grandchild->transform().setLocalScale({-1, 1, 1});
    return t;
  };
  Tree live = make("Live"), fresh = make("Fresh");
  const Vec3 target{3, -2, 0.5f};
  for (int step = 0; step < 120; ++step) {
    engine::Transform& t = live.walker->transform();
    t.setPosition(engine::moveTowards(t.position(), target, 0.05f));
    if (step % 3 == 0) live.child->transform().position();
    if (step % 7 == 0) live.grandchild->transform().position();
    // The twin takes the same local step with its whole tree gone stale first.
    engine::Transform& r = fresh.root->transform();
    r.setLocalPosition({1, 0, 0});
    r.setLocalPosition({0, 0, 0});
    fresh.walker->transform().setLocalPosition(t.localPosition());
    for (auto [a, b] : {std::pair{live.walker, fresh.walker}, {live.child, fresh.child}, {live.grandchild, fresh.grandchild}}) {
      ASSERT_EQ(a->transform().position(), b->transform().position()) << "step " << step << " " << a->name();
      ASSERT_EQ(a->transform().rotation(), b->transform().rotation()) << "step " << step << " " << a->name();
      ASSERT_EQ(a->transform().lossyScale(), b->transform().lossyScale()) << "step " << step << " " << a->name();
    }
  }
  // A plain chain: the walker directly under an unturned root, its child read after each step.
  GameObject& plain = w.createObject("Plain");
  plain.transform().setLocalPosition({10, 0, 0});
  GameObject& walker = w.createObject("PlainWalker", &plain);
  GameObject& bag = w.createObject("Bag", &walker);
  bag.transform().setLocalPosition({0, 0.5f, 0});
  for (int step = 0; step < 5; ++step) {
    walker.transform().setPosition(walker.transform().position() + Vec3{0.1f, 0, 0});
    EXPECT_EQ(bag.transform().position(), (walker.transform().position() + Vec3{0, 0.5f, 0})) << "step " << step;
  }
}

class Base : public Component {};
class Derived : public Base {};
class Other : public Component, public engine::TriggerListener {};

TEST(ComponentLookup, ByClassBaseAndInterfaceAnsweredPerClass) {
  World w;
  GameObject& a = w.createObject("A");
  GameObject& b = w.createObject("B");
  Derived& d = a.addComponent<Derived>();
  Other& other = b.addComponent<Other>();
  // The same questions of objects of different classes, twice, so cached answers are tried.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a.getComponent<Base>(), &d);
    EXPECT_EQ(a.getComponent<Derived>(), &d);
    EXPECT_EQ(b.getComponent<Base>(), nullptr);
    EXPECT_EQ(b.getComponent<engine::TriggerListener>(), static_cast<engine::TriggerListener*>(&other));
    EXPECT_EQ(a.getComponent<engine::TriggerListener>(), nullptr);
    EXPECT_EQ(a.getComponent<Component>(), &d);
  }
  Base& plain = b.addComponent<Base>();
  EXPECT_EQ(b.getComponents<Base>(), (std::vector<Base*>{&plain}));
  EXPECT_EQ(w.findObjectsOfType<Base>(), (std::vector<Base*>{&d, &plain}));
  w.destroy(&d);
  EXPECT_EQ(a.getComponent<Base>(), nullptr);
  EXPECT_EQ(w.findObjectOfType<Base>(), &plain);
}

TEST(FrameHooks, AHookMayRemoveItselfAndAddAnotherWhileHooksRun) {
  World w;
  std::vector<std::string> ran;
  int self = 0;
  self = w.addHook(engine::FramePhase::BeginFrame, [&] {
    ran.push_back("once");
    w.removeHook(self);
    w.addHook(engine::FramePhase::BeginFrame, [&] { ran.push_back("added"); });
  });
  int later = w.addHook(engine::FramePhase::BeginFrame, [&] { ran.push_back("later"); });
  w.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "later"}));
  w.removeHook(later);
  w.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "later", "added"}));
}

// Each phase runs its hooks in the order they were added; a hook of one phase may remove one of
// an earlier phase and add one to a later phase of the same frame.
TEST(FrameHooks, EachPhaseRunsItsOwnHooksInTheOrderAdded) {
  World w;
  std::vector<std::string> ran;
  using engine::FramePhase;
  w.addHook(FramePhase::EndFrame, [&] { ran.push_back("end"); });
  w.addHook(FramePhase::BeginFrame, [&] { ran.push_back("begin1"); });
  const int begin2 = w.addHook(FramePhase::BeginFrame, [&] { ran.push_back("begin2"); });
  bool once = true;
  w.addHook(FramePhase::AfterUpdate, [&] {
    ran.push_back("after");
    if (!std::exchange(once, false)) return;
    w.removeHook(begin2);
    w.addHook(FramePhase::EndFrame, [&] { ran.push_back("end2"); });
  });
  w.step();
  w.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"begin1", "begin2", "after", "end", "end2", "begin1", "after", "end",
                                           "end2"}));
}

}  // namespace

// Routines, delayed calls and tweens, driven frame by frame.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/method_registry.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

class Counter : public Component {
 public:
  int ticks = 0;
  int pings = 0;
  void Ping() { ++pings; }
  engine::Routine countdown(int from, std::vector<int>* seen) {
    for (int left = from; left >= 0; --left) {
      seen->push_back(left);
      co_await engine::waitSeconds(1);
    }
  }
};
ENGINE_METHOD(Counter, Ping);

int framesUntil(World& w, const std::function<bool()>& done, int limit = 100000) {
  for (int i = 1; i <= limit; ++i) {
    w.step();
    if (done()) return i;
  }
  return -1;
}

TEST(Routines, WaitSecondsResumesOncePerSecondAndEndsWithItsOwner) {
  World w;
  GameObject& o = w.createObject("Clock");
  auto& c = o.addComponent<Counter>();
  std::vector<int> seen;
  auto r = c.startRoutine(c.countdown(3, &seen));
  EXPECT_EQ(seen, std::vector<int>{3});  // runs at once up to the first wait
  w.runSeconds(1.0);
  EXPECT_EQ(seen, (std::vector<int>{3, 2}));
  w.runSeconds(2.0);
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
  w.runSeconds(1.0);
  EXPECT_FALSE(c.isRunning(r));

  std::vector<int> other;
  c.startRoutine(c.countdown(10, &other));
  o.setActive(false);  // deactivating the owner ends its routines
  w.runSeconds(3.0);
  EXPECT_EQ(other, std::vector<int>{10});
  o.setActive(true);
  auto again = c.startRoutine(c.countdown(10, &other));
  w.destroy(&o);
  w.runSeconds(2.0);
  EXPECT_EQ(other, (std::vector<int>{10, 10}));
  EXPECT_EQ(w.scheduler().routineCount(), 0u);
  (void)again;
}

TEST(Routines, TimeScaleStretchesGameTimeWaits) {
  World w;
  GameObject& o = w.createObject("Clock");
  auto& c = o.addComponent<Counter>();
  std::vector<int> seen;
  w.setTimeScale(2.0f);
  c.startRoutine(c.countdown(1, &seen));
  w.runSeconds(0.5);  // half a real second is a game second at double speed
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST(DelayedCalls, FireByNameAfterTheirDelayAndCancel) {
  World w;
  GameObject& o = w.createObject("Caller");
  auto& c = o.addComponent<Counter>();
  c.invoke("Ping", 0.5f);
  EXPECT_TRUE(c.isInvoking("Ping"));
  EXPECT_EQ(framesUntil(w, [&] { return c.pings == 1; }), 30);
  c.invokeRepeating("Ping", 0.1f, 0.1f);
  w.runSeconds(1.0);
  EXPECT_EQ(c.pings, 11);
  c.cancelInvoke("Ping");
  w.runSeconds(1.0);
  EXPECT_EQ(c.pings, 11);

  engine::LogCapture log;
  c.invoke("NoSuchMethod", 0);
  w.step();
  EXPECT_TRUE(log.contains("NoSuchMethod"));
}

TEST(Tweens, AScaleTweenToTheCurrentScaleIsATimer) {
  World w;
  GameObject& o = w.createObject("Shop");
  o.transform().setLocalScale({1.5f, 1.5f, 1.5f});
  bool done = false;
  engine::tween::scale(o, o.transform().localScale(), 2.5f).onComplete([&] { done = true; });
  int frames = framesUntil(w, [&] { return done; });
  EXPECT_EQ(frames, 150);  // 2.5 s at 60 steps a second
  EXPECT_EQ(o.transform().localScale(), (engine::Vec3{1.5f, 1.5f, 1.5f}));
}

TEST(Tweens, MoveEasesDelaysLoopsAndKills) {
  World w;
  GameObject& o = w.createObject("Mover");
  int updates = 0;
  auto t = engine::tween::move(o, {10, 0, 0}, 1.0f).setEase(engine::Ease::Linear).setDelay(0.5f).onUpdate([&] {
    ++updates;
  });
  w.runSeconds(0.5);
  EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-3f);
  w.runSeconds(0.5);
  EXPECT_NEAR(o.transform().position().x, 5.0f, 0.01f);
  t.kill(true);  // kill with completion jumps to the end
  EXPECT_FLOAT_EQ(o.transform().position().x, 10.0f);
  EXPECT_FALSE(t.isActive());

  int steps = 0;
  bool complete = false;
  engine::tween::moveAxis(o, 1, 2.0f, 0.5f, true)
      .setEase(engine::Ease::Linear)
      .setLoops(3, engine::LoopType::Yoyo)
      .onStepComplete([&] { ++steps; })
      .onComplete([&] { complete = true; });
  w.runSeconds(1.0);
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(o.transform().localPosition().y, 0.0f, 0.01f);
  w.runSeconds(0.6);
  EXPECT_TRUE(complete);
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(o.transform().localPosition().y, 2.0f);  // odd loop count ends at the far end

  // Killing without completion leaves the value where it is and runs no completion.
  bool neverCalled = true;
  auto k = engine::tween::localMove(o, {0, 0, 0}, 1.0f).onComplete([&] { neverCalled = false; });
  w.runSeconds(0.25);
  k.kill();
  w.runSeconds(1.0);
  EXPECT_TRUE(neverCalled);
  EXPECT_GT(o.transform().localPosition().x, 0.0f);
}

TEST(Tweens, EndWithTheirOwnerAndRunSequencesInOrder) {
  World w;
  GameObject& o = w.createObject("Owner");
  bool fired = false;
  engine::tween::delayedCall(&o, 1.0f, [&] { fired = true; });
  w.destroy(&o);
  w.runSeconds(2.0);
  EXPECT_FALSE(fired);
  EXPECT_EQ(w.tweens().activeCount(), 0u);

  GameObject& p = w.createObject("Panel");
  std::vector<std::string> order;
  auto seq = engine::tween::sequence(&p);
  seq.append(engine::tween::scale(p, 2.0f, 0.5f).onComplete([&] { order.push_back("grow"); }))
      .appendInterval(0.5f)
      .appendCallback([&] { order.push_back("mid"); })
      .append(engine::tween::scale(p, 1.0f, 0.5f).onComplete([&] { order.push_back("shrink"); }))
      .join(engine::tween::localMove(p, {0, 5, 0}, 0.25f))
      .onComplete([&] { order.push_back("done"); });
  EXPECT_FLOAT_EQ(seq.duration(), 1.5f);
  w.runSeconds(0.6);
  EXPECT_EQ(order, std::vector<std::string>{"grow"});
  w.runSeconds(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"grow", "mid"}));
  w.runSeconds(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"grow", "mid", "shrink", "done"}));
  EXPECT_FLOAT_EQ(p.transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(p.transform().localPosition().y, 5.0f);
}

TEST(Tweens, PathVisitsEveryWaypoint) {
  World w;
  GameObject& o = w.createObject("Walker");
  auto t = engine::tween::path(o, {{0, 0, 10}, {10, 0, 10}}, 2.0f);
  w.runSeconds(1.0);
  EXPECT_TRUE(engine::approxEqual(o.transform().position(), {0, 0, 10}, 0.2f));
  w.runSeconds(1.1);
  EXPECT_TRUE(engine::approxEqual(o.transform().position(), {10, 0, 10}));
  EXPECT_FALSE(t.isActive());
}

}  // namespace

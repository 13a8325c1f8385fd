// Routines, delayed calls and tweens, driven frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/log.h"
#include "engine/method_registry.h"
#include "engine/internal/scheduler.h"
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

// Each call fires on the frame its own time comes, whichever were made before or after it, and one
// whose owner went never fires.
TEST(DelayedCalls, EachFiresOnItsOwnFrameWhateverElseWaits) {
  World w;
  auto& far = w.createObject("Far").addComponent<Counter>();
  auto& near = w.createObject("Near").addComponent<Counter>();
  auto& gone = w.createObject("Gone").addComponent<Counter>();
  far.invoke("Ping", 1.0f);
  gone.invoke("Ping", 0.2f);
  for (int i = 0; i < 5; ++i) w.step();
  w.destroy(&gone.gameObject());
  near.invoke("Ping", 0.1f);  // made later, due sooner
  std::map<std::string, int> firedAt;
  for (int frame = 6; frame <= 80; ++frame) {
    w.step();
    if (near.pings == 1 && !firedAt.count("near")) firedAt["near"] = frame;
    if (far.pings == 1 && !firedAt.count("far")) firedAt["far"] = frame;
  }
  EXPECT_EQ(firedAt, (std::map<std::string, int>{{"far", 60}, {"near", 11}}));
  EXPECT_EQ(near.pings + far.pings, 2);
  EXPECT_EQ(w.scheduler().invokeCount(), 0u);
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

// Something with an alpha that a fade tween moves.
class Dimmer : public Component, public engine::Fadeable {
 public:
  float value = 1;
  float alpha() const override { return value; }
  void setAlpha(float a) override { value = a; }
};

// A frame's pass over the tweens looks their owners up only when something was destroyed since
// the last one; whenever and however an owner goes, its tween still stops on that frame.
TEST(Tweens, StopOnTheFrameTheirOwnerGoesHoweverLongTheyPlayed) {
  World w;
  std::map<std::string, int> updates;
  std::map<std::string, bool> completed;
  auto track = [&](engine::TweenRef t, const std::string& name) {
    t.setEase(engine::Ease::Linear)
        .onUpdate([&updates, name] { ++updates[name]; })
        .onComplete([&completed, name] { completed[name] = true; });
  };
  GameObject& early = w.createObject("Early");
  GameObject& timer = w.createObject("Timer");
  GameObject& late = w.createObject("Late");
  GameObject& between = w.createObject("Between");
  GameObject& stays = w.createObject("Stays");
  GameObject& dimmed = w.createObject("Dimmed");
  auto& dimmer = dimmed.addComponent<Dimmer>();
  track(engine::tween::move(early, {10, 0, 0}, 2), "early");
  // Ends in frame 30, in the pass: after the tween of "Early", before the one of "Late".
  engine::tween::delayedCall(&timer, 0.5f, [&] {
    w.destroy(&early);
    w.destroy(&late);
  });
  track(engine::tween::move(late, {10, 0, 0}, 2), "late");
  track(engine::tween::localMove(between, {0, 10, 0}, 2), "between");
  track(engine::tween::scale(stays, 2.0f, 2), "stays");
  track(engine::tween::fade(dimmer, 0, 2), "dimmed");

  w.runSeconds(0.25);  // 15 frames: every owner is known to be there
  for (const char* name : {"early", "late", "between", "stays", "dimmed"}) EXPECT_EQ(updates[name], 15) << name;

  // Between frames an object and a component go; a tween made now for a gone object never plays.
  GameObject& gone = w.createObject("Gone");
  w.destroy(&between);
  w.destroy(&dimmer);
  w.destroy(&gone);
  track(engine::tween::move(gone, {5, 5, 5}, 1), "gone");
  w.step();
  EXPECT_EQ(updates["between"], 15);
  EXPECT_EQ(updates["dimmed"], 15);
  EXPECT_EQ(updates["gone"], 0);
  EXPECT_EQ(updates["stays"], 16);

  w.runSeconds(14.0 / 60);  // frame 30: the timer's completion destroys two owners mid-pass
  EXPECT_EQ(updates["early"], 30);  // played before the destroy
  EXPECT_EQ(updates["late"], 29);   // stopped in the same pass
  EXPECT_EQ(updates["stays"], 30);

  w.runSeconds(2.0);
  EXPECT_EQ(updates["early"], 30);
  EXPECT_EQ(updates["stays"], 120);
  EXPECT_EQ(completed, (std::map<std::string, bool>{{"stays", true}}));
  EXPECT_FLOAT_EQ(stays.transform().localScale().x, 2.0f);
  EXPECT_EQ(w.tweens().activeCount(), 0u);
}

// Moves and scales of an object's own transform play exactly as a tween between the transform's
// getter and setter does, under a parent that turns, scales and moves while they play. A move
// along one axis plays that axis alone while something else moves the object along the others.
TEST(Tweens, TransformTweensMatchTweensThroughTheTransformsGetterAndSetter) {
  enum Channel { Position, LocalPosition, LocalScale, PositionX, LocalPositionY };
  struct Case {
    const char* name;
    Channel channel;
    bool relative, from;
    int loops;
    engine::LoopType loopType;
    engine::Ease ease;
    float delay;
  };
  using engine::Ease;
  using engine::LoopType;
  const Case cases[] = {
      {"move", Position, false, false, 1, LoopType::Restart, Ease::OutQuad, 0},
      {"move relative from", Position, true, true, 1, LoopType::Restart, Ease::InOutSine, 0.2f},
      {"move yoyo", Position, false, false, 4, LoopType::Yoyo, Ease::Linear, 0},
      {"local move incremental", LocalPosition, false, false, 3, LoopType::Incremental, Ease::OutBack, 0},
      {"local move relative", LocalPosition, true, false, -1, LoopType::Restart, Ease::OutQuad, 0.1f},
      {"scale from", LocalScale, false, true, 2, LoopType::Yoyo, Ease::InQuad, 0},
      {"scale relative incremental", LocalScale, true, false, 2, LoopType::Incremental, Ease::OutBounce, 0},
      {"move x", PositionX, false, false, 1, LoopType::Restart, Ease::OutQuad, 0},
      {"move x yoyo", PositionX, false, false, 3, LoopType::Yoyo, Ease::Linear, 0.3f},
      {"local move y relative from", LocalPositionY, true, true, 1, LoopType::Restart, Ease::InOutSine, 0},
      {"local move y incremental", LocalPositionY, false, false, 3, LoopType::Incremental, Ease::OutBack, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject& parent = w.createObject("Parent");
    parent.transform().setLocalEulerAngles({0, 30, 10});
    parent.transform().setLocalScale({2, 1, 0.5f});
    GameObject& a = w.createObject("A", &parent);
    GameObject& b = w.createObject("B", &parent);
    for (GameObject* o : {&a, &b}) {
      o->transform().setLocalPosition({1, 2, 3});
      o->transform().setLocalScale({1, 1.5f, 1});
    }
    const engine::Vec3 to{4, -2, 6};
    engine::Transform* tb = &b.transform();
    engine::TweenRef ta, tv;
    switch (c.channel) {
      case Position:
        ta = engine::tween::move(a, to, 0.75f);
        tv = engine::tween::to(&b, [tb] { return tb->position(); }, [tb](engine::Vec3 v) { tb->setPosition(v); },
                               to, 0.75f);
        break;
      case LocalPosition:
        ta = engine::tween::localMove(a, to, 0.75f);
        tv = engine::tween::to(&b, [tb] { return tb->localPosition(); },
                               [tb](engine::Vec3 v) { tb->setLocalPosition(v); }, to, 0.75f);
        break;
      case LocalScale:
        ta = engine::tween::scale(a, to, 0.75f);
        tv = engine::tween::to(&b, [tb] { return tb->localScale(); },
                               [tb](engine::Vec3 v) { tb->setLocalScale(v); }, to, 0.75f);
        break;
      case PositionX:
      case LocalPositionY: {
        const bool local = c.channel == LocalPositionY;
        const int axis = local ? 1 : 0;
        auto get = [tb, local] { return local ? tb->localPosition() : tb->position(); };
        ta = engine::tween::moveAxis(a, axis, local ? to.y : to.x, 0.75f, local);
        tv = engine::tween::to(
            &b, [get, axis] { return axis == 0 ? get().x : get().y; },
            [tb, get, axis, local](float v) {
              engine::Vec3 p = get();
              (axis == 0 ? p.x : p.y) = v;
              if (local) tb->setLocalPosition(p); else tb->setPosition(p);
            },
            local ? to.y : to.x, 0.75f);
        break;
      }
    }
    const bool oneAxis = c.channel == PositionX || c.channel == LocalPositionY;
    for (engine::TweenRef* t : {&ta, &tv}) {
      t->setEase(c.ease).setLoops(c.loops, c.loopType).setDelay(c.delay).setRelative(c.relative);
      if (c.from) t->from();
    }
    for (int frame = 1; frame <= 240; ++frame) {
      parent.transform().setLocalPosition({0.01f * frame, 0, 0});
      if (oneAxis)
        for (GameObject* o : {&a, &b}) {
          engine::Vec3 p = o->transform().localPosition();
          o->transform().setLocalPosition({p.x + 0.02f, p.y - 0.03f, p.z + 0.05f});
        }
      w.step();
      ASSERT_EQ(a.transform().localPosition(), b.transform().localPosition()) << "frame " << frame;
      ASSERT_EQ(a.transform().localScale(), b.transform().localScale()) << "frame " << frame;
      ASSERT_EQ(ta.isActive(), tv.isActive()) << "frame " << frame;
    }
  }
}


// A tween in the middle of its play answers what it is asked on the very next step, when another
// tween's callback asks earlier in the same pass: a pause, play again, a new delay, more loops; and
// a kill from its own update ends it there.
TEST(Tweens, PlayingTweensAnswerChangesOnTheNextStep) {
  World w;
  GameObject& o = w.createObject("Mover");
  int frame = 0;
  std::map<int, std::function<void()>> at;
  // Made first, so in each pass it asks before the move plays.
  engine::tween::value(&o, 0, 1, 1000, [](float) {}).onUpdate([&] {
    if (auto it = at.find(++frame); it != at.end()) it->second();
  });
  int turns = 0;
  bool done = false;
  engine::TweenRef move = engine::tween::move(o, {10, 0, 0}, 2.0f)
                              .setEase(engine::Ease::Linear)
                              .onStepComplete([&] { ++turns; })
                              .onComplete([&] { done = true; });
  at[31] = [&] { move.pause(); };
  at[41] = [&] { move.play(); };
  at[61] = [&] { move.setDelay(0.5f); };
  at[101] = [&] { move.setLoops(2, engine::LoopType::Yoyo); };
  auto x = [&] { return o.transform().position().x; };
  auto stepTo = [&](int f) {
    while (frame < f) w.step();
  };
  stepTo(30);
  EXPECT_NEAR(x(), 2.5f, 1e-3f);
  stepTo(40);
  EXPECT_NEAR(x(), 2.5f, 1e-3f) << "paused from frame 31";
  stepTo(60);
  EXPECT_NEAR(x(), 2.5f + 20 * 5.0f / 60, 1e-3f) << "played again from frame 41";
  stepTo(85);
  EXPECT_NEAR(x(), 2.5f + 20 * 5.0f / 60, 1e-3f) << "half a second of delay from frame 61";
  stepTo(100);
  EXPECT_NEAR(x(), 5.0f, 1e-3f);
  stepTo(220);
  EXPECT_NEAR(x(), 5.0f, 1e-3f) << "a second loop, on its way back";
  EXPECT_EQ(turns, 1);
  stepTo(279);
  EXPECT_FALSE(done);
  stepTo(280);
  EXPECT_TRUE(done);
  EXPECT_EQ(turns, 2);
  EXPECT_FLOAT_EQ(x(), 0.0f);

  GameObject& p = w.createObject("Quitter");
  int updates = 0, kills = 0;
  bool completed = false;
  engine::TweenRef quit;
  quit = engine::tween::move(p, {0, 6, 0}, 1.0f)
             .setEase(engine::Ease::Linear)
             .onUpdate([&] {
               if (++updates == 10) quit.kill();
             })
             .onKill([&] { ++kills; })
             .onComplete([&] { completed = true; });
  w.runSeconds(2.0);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(completed);
  EXPECT_NEAR(p.transform().position().y, 1.0f, 1e-4f);
}

// Tweens that only count time (a delay not yet over, a delayed call, a move or scale to where the
// object already is) wait outside the frame's pass until due. Each plays beside a twin that
// reports every update and so stays in the pass once its delay is over: both end on the same
// frame, and each frame both show the time and the place the clock says, under a time scale that
// changes (stopping time for a while) and on the unscaled clock.
TEST(Tweens, WaitingTweensEndOnTheFrameTheyWouldHavePlayedTo) {
  struct Case {
    const char* name;
    float delay, duration;
    bool unscaled;
    int kind;  // 0 a delayed call, 1 a scale to the current scale, 2 a move after a delay
  };
  const Case cases[] = {
      {"delayed call", 0, 1.0f, false, 0},
      {"delayed call of 7 frames", 0, 7.0f / 60, false, 0},
      {"delayed call with a delay", 0.75f, 2.5f, false, 0},
      {"unscaled delayed call", 0, 1.5f, true, 0},
      {"timer", 0, 2.0f, false, 1},
      {"unscaled timer after a delay", 0.4f, 0.9f, true, 1},
      {"move after a delay", 1.25f, 0.5f, false, 2},
      {"unscaled move after a delay", 2.0f, 1.0f, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    GameObject& a = w.createObject("Waits");
    GameObject& b = w.createObject("Plays");
    int endedA = 0, endedB = 0, frame = 0;
    auto make = [&](GameObject& o, int& ended) {
      engine::TweenRef t;
      if (c.kind == 0) t = engine::tween::delayedCall(&o, c.duration, [&] { ended = frame; });
      if (c.kind == 1) t = engine::tween::scale(o, o.transform().localScale(), c.duration);
      if (c.kind == 2) t = engine::tween::move(o, {3, 4, 0}, c.duration).setEase(engine::Ease::InOutSine);
      if (c.kind != 0) t.onComplete([&] { ended = frame; });
      return t.setDelay(c.delay).setUnscaled(c.unscaled);
    };
    engine::TweenRef ta = make(a, endedA);
    engine::TweenRef tb = make(b, endedB).onUpdate([] {});
    double clock = 0;  // the tweens' clock: the sum of their steps
    for (frame = 1; frame <= 400 && (endedA == 0 || endedB == 0); ++frame) {
      if (frame == 20) w.setTimeScale(0.5f);
      if (frame == 50) w.setTimeScale(0);
      if (frame == 90) w.setTimeScale(1.75f);
      w.step();
      clock += c.unscaled ? w.clock().unscaledDeltaTime : w.clock().deltaTime;
      const double played = std::clamp(clock - c.delay, 0.0, static_cast<double>(c.duration));
      ASSERT_EQ(ta.isActive(), tb.isActive()) << "frame " << frame;
      ASSERT_EQ(ta.isPlaying(), tb.isPlaying()) << "frame " << frame;
      if (ta.isActive()) ASSERT_NEAR(ta.elapsed(), played, 1e-4) << "frame " << frame;
      ASSERT_NEAR(ta.elapsed(), tb.elapsed(), 1e-5f) << "frame " << frame;
      if (c.kind == 2) {
        const float e = engine::evaluateEase(engine::Ease::InOutSine, static_cast<float>(played / c.duration));
        ASSERT_TRUE(engine::approxEqual(a.transform().position(), engine::Vec3{3, 4, 0} * e, 1e-4f)) << "frame " << frame;
      }
      ASSERT_TRUE(engine::approxEqual(a.transform().position(), b.transform().position(), 1e-5f)) << "frame " << frame;
      // Well before either ends, only the twin that reports its updates is in the pass, once its
      // delay is over.
      if (frame == 10) EXPECT_EQ(w.tweens().playingCount(), tb.isPlaying() ? 1u : 0u);
    }
    EXPECT_GT(endedA, 0);
    EXPECT_EQ(endedA, endedB);
    EXPECT_EQ(w.tweens().activeCount(), 0u);
  }
}

// What a waiting tween is asked to do it does at once: pause (and wait no further), play, take a
// new delay, complete, be killed, end with its owner or go into a sequence; callbacks due in one
// frame run in the order their tweens were made.
TEST(Tweens, WaitingTweensAnswerAtOnceAndRunInTheOrderTheyWereMade) {
  World w;
  GameObject& o = w.createObject("Owner");
  std::vector<std::string> log;
  auto call = [&](float delay, std::string name) {
    return engine::tween::delayedCall(&o, delay, [&log, name] { log.push_back(name); });
  };
  // Made first, due last; made one after another over two seconds, all due at 3 s (the move plays
  // all along).
  engine::TweenRef paused = call(3.0f, "paused");
  call(3.0f, "first");
  w.runSeconds(1.0);
  engine::tween::move(o, {1, 0, 0}, 2.0f).onComplete([&] { log.push_back("moved"); });
  call(2.0f, "second");
  w.runSeconds(1.0);
  call(1.0f, "third");
  paused.pause();
  EXPECT_FALSE(paused.isPlaying());
  EXPECT_NEAR(paused.elapsed(), 2.0f, 1e-4f);
  w.runSeconds(1.0 + 1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "moved", "second", "third"}));
  w.runSeconds(1.0);
  EXPECT_NEAR(paused.elapsed(), 2.0f, 1e-4f) << "a paused tween counts no time";
  paused.play();
  w.runSeconds(1.0 + 1.0 / 60);
  EXPECT_EQ(log.back(), "paused");

  bool killed = false;
  engine::TweenRef k = call(5.0f, "never").onKill([&] { killed = true; });
  engine::TweenRef done = call(5.0f, "completed at once");
  engine::TweenRef later = call(1.0f, "delayed again");
  w.runSeconds(0.5);
  k.kill();
  done.complete();
  later.setDelay(1.0f);  // a delay set while it runs holds it a second more
  EXPECT_TRUE(killed);
  EXPECT_FALSE(k.isActive());
  EXPECT_EQ(log.back(), "completed at once");
  w.runSeconds(1.2);
  EXPECT_NE(log.back(), "delayed again");
  w.runSeconds(0.5);
  EXPECT_EQ(log.back(), "delayed again");
  EXPECT_EQ(std::count(log.begin(), log.end(), "never"), 0);

  // A tween waiting out its delay goes into a sequence, which plays it from the sequence's start.
  engine::TweenRef grow = engine::tween::scale(o, 2.0f, 0.5f).setDelay(2.0f);
  w.runSeconds(0.5);
  auto seq = engine::tween::sequence(&o).append(grow);
  w.runSeconds(2.6);
  EXPECT_FALSE(seq.isActive());
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 2.0f);

  // Its owner goes: the tween ends with the next frame, without its callback.
  engine::TweenRef orphan = call(1.0f, "orphan");
  w.step();
  w.destroy(&o);
  w.step();
  EXPECT_FALSE(orphan.isActive());
  EXPECT_EQ(w.tweens().activeCount(), 0u);
  w.runSeconds(2.0);
  EXPECT_NE(log.back(), "orphan");
}

}  // namespace

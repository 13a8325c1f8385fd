// Frame-driven timers: completion on the tick after the wait, pooling in list order, stop, pause,
// and handles that outlive their timer.
#include "framework/delay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using VURovev::Common::Delay;
using VURovev::Common::DelayHandle;

// Drives the static Delay timers by hand through Update, or through a world whose hidden object
// ticks them. A tick first checks whether the count has reached the wait: if so it completes the
// timer, otherwise it adds to the count and makes the per-tick call. Finished cells return to a
// shared list for reuse, and handles must notice when their cell now serves another timer. Because
// that list is shared by all tests, it is reset before and after each one.
class Timers : public ::testing::Test {
 protected:
  void SetUp() override { Delay::Reset(); }
  void TearDown() override { Delay::Reset(); }
};

TEST_F(Timers, CompletesOnTheTickAfterTheCountReachesTheWait) {
  int done = 0, ticks = 0;
  Delay::Timer(0.75f).OnComplete([&] { ++done; }).OnUpdate([&] { ++ticks; });
  // Steps of 0.25 are exact in binary, so the count reaches exactly 0.75 after three ticks and the
  // fourth one completes.
  for (int i = 0; i < 3; ++i) Delay::Update(0.25f);
  EXPECT_EQ(done, 0);  // the count is 0.75 now
  EXPECT_EQ(ticks, 3);
  Delay::Update(0.25f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ticks, 3);  // no per-tick call on the completing tick
  Delay::Update(0.25f);
  EXPECT_EQ(done, 1);
}

TEST_F(Timers, TheHiddenTickerRunsThemInTheWorldWithTheFrameDuration) {
  engine::WorldOptions options;
  // With this step a wait of 0.5 takes two steps to count and a third to complete.
  options.fixedStep = 0.25f;
  engine::World world(options);
  int done = 0;
  DelayHandle h = Delay::Timer(0.5f).OnComplete([&] { ++done; });
  ASSERT_NE(world.find("DelayMono"), nullptr);
  world.step();
  world.step();
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(h.IsActive());
  world.step();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
  Delay::Timer(1.0f);
  EXPECT_EQ(world.roots().size(), 1u);  // one ticker per world
}

TEST_F(Timers, ZeroOrNegativeWaitsCompleteOnTheFirstTick) {
  int done = 0;
  // A wait of zero or less is already reached before anything is added, so the first tick
  // completes it.
  Delay::Timer(0).OnComplete([&] { ++done; });
  Delay::Timer(-1).OnComplete([&] { ++done; });
  Delay::Framer(0).OnComplete([&] { ++done; });
  Delay::Update(0.01f);
  EXPECT_EQ(done, 3);
}

TEST_F(Timers, AFrameTimerTicksNTimesAndCompletesOnTickNPlusOne) {
  int done = 0, ticks = 0;
  // Ticks one to three each make the per-tick call; the fourth finds the count at 3 and completes
  // without one.
  Delay::Framer(3).OnComplete([&] { ++done; }).OnUpdate([&] { ++ticks; });
  for (int i = 0; i < 3; ++i) Delay::Update(1);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(done, 0);
  Delay::Update(1);
  EXPECT_EQ(done, 1);
}

TEST_F(Timers, IdleCellsAreReusedInListOrderAndTheListGrowsOnlyWhenAllAreBusy) {
  std::vector<DelayHandle> first = {Delay::Timer(0.1f), Delay::Timer(0.1f), Delay::Timer(0.1f)};
  EXPECT_EQ(Delay::TimerCellCount(), 3u);
  Delay::Update(0.1f);
  // Two ticks are needed: the first brings the count to 0.1 and the second completes all three and
  // frees their cells.
  Delay::Update(0.1f);
  for (auto& h : first) EXPECT_FALSE(h.IsActive());

  std::vector<std::string> order;
  // The name is captured by value because the loop variable is gone by the time the completion
  // runs.
  for (std::string name : {"a", "b", "c"}) Delay::Timer(0.1f).OnComplete([&order, name] { order.push_back(name); });
  EXPECT_EQ(Delay::TimerCellCount(), 3u);
  Delay::Update(0.1f);
  Delay::Update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Timers, ACompletionThatStartsATimerGetsItsOwnFinishedCell) {
  int second = 0;
  // The cell counts as idle before its completion runs, so the inner timer takes the same cell and
  // the list stays at one.
  Delay::Timer(0).OnComplete([&] { Delay::Timer(0.5f).OnComplete([&] { ++second; }); });
  Delay::Update(0.5f);
  EXPECT_EQ(Delay::TimerCellCount(), 1u);
  // This tick only brings the inner count to 0.5; the next one completes it.
  Delay::Update(0.5f);
  EXPECT_EQ(second, 0);
  Delay::Update(0.5f);
  EXPECT_EQ(second, 1);
}

TEST_F(Timers, StopRunsTheCompletionOnlyWhenAsked) {
  int withTrue = 0, withFalse = 0;
  DelayHandle a = Delay::Timer(1).OnComplete([&] { ++withTrue; });
  DelayHandle b = Delay::Timer(1).OnComplete([&] { ++withFalse; });
  // The completion runs inside this call, and the ticks below must not run it a second time.
  a.Stop(true);
  b.Stop(false);
  EXPECT_EQ(withTrue, 1);
  for (int i = 0; i < 5; ++i) Delay::Update(1);
  EXPECT_EQ(withTrue, 1);
  EXPECT_EQ(withFalse, 0);
}

TEST_F(Timers, AStaleHandleCannotStopTheTimerThatReusedItsCell) {
  // The hall panels keep their last cell and stop it before starting the next effect.
  int panelEffect = 0, shopEffect = 0;
  DelayHandle panel = Delay::Timer(0.1f).OnComplete([&] { ++panelEffect; });
  Delay::Update(0.1f);
  Delay::Update(0.1f);
  ASSERT_EQ(panelEffect, 1);

  DelayHandle shop = Delay::Timer(0.75f).OnComplete([&] { ++shopEffect; });
  ASSERT_EQ(Delay::TimerCellCount(), 1u);  // the same cell
  // All three calls go through the old handle and must do nothing. A stop or pause that got
  // through would leave shopEffect at 0, and a replaced completion would raise panelEffect to 101.
  panel.Stop(false);
  panel.Pause();
  panel.OnComplete([&] { panelEffect += 100; });
  EXPECT_TRUE(shop.IsActive());
  for (int i = 0; i < 5; ++i) Delay::Update(0.25f);
  EXPECT_EQ(shopEffect, 1);
  EXPECT_EQ(panelEffect, 1);
}

TEST_F(Timers, APausedTimerCompletesAsIfThePausedFramesHadNotHappened) {
  int done = 0;
  DelayHandle h = Delay::Timer(0.5f).OnComplete([&] { ++done; });
  Delay::Update(0.25f);
  h.Pause();
  // The count stays at 0.25 during these ten ticks. After Play, one tick brings it to 0.5 and the
  // next completes, while the timer counts as active throughout.
  for (int i = 0; i < 10; ++i) Delay::Update(0.25f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(h.IsActive());
  h.Play();
  Delay::Update(0.25f);
  EXPECT_EQ(done, 0);
  Delay::Update(0.25f);
  EXPECT_EQ(done, 1);
}

TEST_F(Timers, ASecondOnCompleteReplacesTheFirst) {
  std::string ran;
  // A timer has a single completion, so the second call overwrites the first instead of adding to
  // it.
  Delay::Timer(0).OnComplete([&] { ran += "first"; }).OnComplete([&] { ran += "second"; });
  Delay::Update(0.1f);
  EXPECT_EQ(ran, "second");
}

TEST_F(Timers, TheEndOfTheWorldDropsEveryTimerAndItsHandlesReadAsGone) {
  int done = 0;
  // Declared outside the block so that the handle outlives both the world and its timer.
  DelayHandle h;
  {
    engine::World world;
    h = Delay::Timer(0.5f).OnComplete([&] { ++done; });
    world.step();
  }
  EXPECT_FALSE(h.IsActive());
  // Even with true no completion runs, because the timer was dropped together with its world.
  h.Stop(true);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Delay::TimerCellCount(), 0u);

  // A second world must get its own ticker, or this timer would never run.
  engine::World next;
  Delay::Timer(0).OnComplete([&] { ++done; });
  next.step();
  EXPECT_EQ(done, 1);
}

}  // namespace

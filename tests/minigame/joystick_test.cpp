// The play screen's joystick under a finger (the mouse), on a phone held upright: where its base
// appears, its dead zone, the knob's reach, and that a release makes the character chop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigame/match_world.h"

namespace {

struct Stick {
  MatchWorld& game;
  float unit() const { return game.world->screen().width / 768.0f; }  // pixels per canvas unit
  UIRockerPlay& screen() { return *GameMain::Ins->tmpS.get(); }
  engine::Vec2 base() { return engine::RectTransform::ensure(screen().tmpCanGoplay->gameObject()).anchoredPosition(); }
  engine::Vec2 knob() { return screen().selfTransform->anchoredPosition(); }
  void press(engine::Vec2 px) {
    game.world->input().setMousePosition(px);
    game.world->input().pressMouse(0);
    game.step();
  }
  void dragBy(engine::Vec2 from, engine::Vec2 units) {
    game.world->input().setMousePosition(from + units * unit());
    game.step();
  }
  void release() {
    game.world->input().releaseMouse(0);
    game.step();
  }
};

TEST(Joystick, TheBaseAppearsUnderThePressInCanvasUnits) {
  MatchWorld game(1);
  game.startPlay();
  Stick s{game};
  s.press({540, 960});  // the screen's centre
  EXPECT_TRUE(engine::approxEqual({s.base().x, s.base().y, 0}, {0, 0, 0}));
  EXPECT_TRUE(s.screen().isTouched);
  s.release();
  s.press({0, 960});
  EXPECT_NEAR(s.base().x, -384.0f, 1e-3);
  s.release();
  EXPECT_FALSE(s.screen().isTouched);
  EXPECT_TRUE(engine::approxEqual({s.knob().x, s.knob().y, 0}, {s.screen().originPosition.x, s.screen().originPosition.y, 0}));
}

TEST(Joystick, ADragPastTheDeadZoneWalksAndTheKnobStopsAtFiftyUnits) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  Stick s{game};
  engine::Vec2 at{540, 500};
  engine::Vec3 start = game.player().transform().position();
  s.press(at);
  s.dragBy(at, {20, 0});
  game.step(10);
  EXPECT_TRUE(engine::approxEqual(game.player().transform().position(), start)) << "20 units is inside the dead zone";
  s.dragBy(at, {30, 0});
  game.step(30);
  engine::Vec3 walked = game.player().transform().position() - start;
  EXPECT_GT(walked.x, 1.0f) << "screen right is world x";
  EXPECT_NEAR(walked.z, 0.0f, 1e-3);
  s.dragBy(at, {0, 80});
  EXPECT_NEAR(s.knob().length(), 50.0f, 1e-3);
  EXPECT_NEAR(s.knob().x, 0.0f, 1e-3);
  s.release();
  EXPECT_EQ(s.knob().length(), 0.0f);
}

TEST(Joystick, ATapWithoutMovingChopsTheTreesInRange) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  NewTreeData* tree = nullptr;
  for (auto& ref : AllTreeManager::ins->alltree)
    if (ref && ref->ID2 == 2) tree = ref.get();
  game.player().transform().setPosition(tree->transform().position() + engine::Vec3{1, 0, 0});
  Stick s{game};
  s.press({540, 500});
  s.release();
  ASSERT_EQ(game.player().tmpALLCanDis.size(), 1u);
  EXPECT_EQ(tree->ID, 1);
  // The chop shows: the character's animation state (which its look tints) and the tree's effect.
  game.step();
  auto* animator = game.player().getComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->getInteger("Index"), static_cast<int>(MyAnimationZhu::famu));
  ASSERT_NE(tree->tmpMETe.get(), nullptr);
  EXPECT_TRUE(tree->tmpMETe->activeSelf());
  // Each segment cut goes into the backpack, one piece shown per unit carried.
  game.runSeconds(tree->tmpQsssTime * 2 + 0.1);
  const int carried = game.player().carriedWood();
  ASSERT_GT(carried, 0);
  int shown = 0;
  for (engine::GameObject* piece : game.player().gameObject().find("Bag")->children()) shown += piece->activeSelf();
  EXPECT_EQ(shown, carried);
  // Walking off ends the chop, and its signs go with it.
  s.press({540, 500});
  s.dragBy({540, 500}, {-45, 0});
  game.step(5);
  EXPECT_FALSE(tree->tmpMETe->activeSelf());
  EXPECT_NE(animator->getInteger("Index"), static_cast<int>(MyAnimationZhu::famu));
}

}  // namespace

namespace {

TEST(Joystick, ReleasingAfterInputWasSwitchedOffStillResetsTheKnobAndEndsTheTouch) {
  MatchWorld game(1);
  game.startPlay();
  game.rival().CanGo = true;
  Stick s{game};
  int ends = 0;
  s.screen().OnJoyStickTouchEnd.add([&] { ++ends; });
  engine::Vec2 at{540, 500};
  s.press(at);
  s.dragBy(at, {40, 0});
  game.player().getComponent<PlayerDao_D>()->WuYun_D();  // a stun turns input off mid-press
  EXPECT_FALSE(s.screen().touchArea->raycastTarget());
  s.release();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(s.screen().isTouched);
  EXPECT_EQ(s.knob().length(), 0.0f);
}

}  // namespace

namespace {

// A finger put down during the countdown (or an arrow key held through it, which the desktop makes
// a finger of) takes the stick the moment play starts: the base is drawn where it went down, the
// knob follows it and the character walks, without lifting it first. One held on a button does
// not.
TEST(Joystick, AFingerHeldThroughTheCountdownTakesTheStickWhenPlayStarts) {
  struct Case {
    const char* what;
    bool onTheField;
  } cases[] = {{"held on the field", true}, {"held on the replay button", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MatchWorld game(1);
    ASSERT_TRUE(game.enter());
    game.rival().CanGo = true;
    Stick s{game};
    const engine::Vec2 down = c.onTheField ? engine::Vec2{540, 500}
                                           : engine::Vec2{1080 - 60 * s.unit(), 1920 - 60 * s.unit()};
    s.press(down);
    ASSERT_FALSE(s.screen().isTouched) << "the stick is not alive in the countdown";
    s.dragBy(down, {-40, 40});
    const engine::Vec3 start = game.player().transform().position();
    while (!game.match().matchStarted()) game.step();
    game.step(30);
    EXPECT_EQ(s.screen().isTouched, c.onTheField);
    if (!c.onTheField) {
      EXPECT_TRUE(engine::approxEqual(game.player().transform().position(), start));
      continue;
    }
    EXPECT_TRUE(s.screen().tmpCanGoplay->enabled()) << "the base is drawn";
    EXPECT_NEAR(s.base().x, 540 / s.unit() - 384.0f, 0.5f) << "where the finger went down";
    // Up and to the left, out past the knob's reach of 50 units.
    EXPECT_NEAR(s.knob().x, -50 / std::sqrt(2.0f), 0.5f);
    EXPECT_NEAR(s.knob().y, 50 / std::sqrt(2.0f), 0.5f);
    const engine::Vec3 walked = game.player().transform().position() - start;
    EXPECT_LT(walked.x, -0.5f) << "screen left is world -x";
    s.release();
    EXPECT_FALSE(s.screen().isTouched);
    EXPECT_FALSE(s.screen().tmpCanGoplay->enabled());
  }
}

}  // namespace

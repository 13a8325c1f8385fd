// The play screen's joystick under a finger (the mouse), on a phone held upright: where its base
// appears, its dead zone, the knob's reach, and that a release makes the character chop.
#include <gtest/gtest.h>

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

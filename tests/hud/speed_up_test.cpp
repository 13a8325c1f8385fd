// The hold-to-speed-up button as the player's finger works it: double speed while held until
// the bar runs out, then the refill pop-up; releases, quick re-presses, dragging off and the
// slow recharge.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "hud/hud_game.h"
#include "panels/NewUI_B_ToJiaSu.h"

namespace {
using hud_test::HudGame;

struct Finger {
  HudGame& game;
  engine::Vec2 on() const { return engine::RectTransform::of(*game.at("JiaSu/Hold"))->screenRect().center(); }
  void down() {
    game.world->input().setMousePosition(on());
    game.world->input().pressMouse(0);
    game.step();
  }
  void up() {
    game.world->input().releaseMouse(0);
    game.step();
  }
  void dragOff() {
    game.world->input().setMousePosition({5, 5});
    game.step();
  }
};

NewUI_B_ToJiaSu& button(HudGame& g) { return *g.at("JiaSu")->getComponent<NewUI_B_ToJiaSu>(); }

TEST(SpeedUp, HoldingRunsTheHallAtDoubleSpeedUntilTheBarRunsOutThenOffersARefill) {
  HudGame game;
  game.launch();
  Finger finger{game};
  game.cameraEvents.clear();
  finger.down();
  EXPECT_TRUE(button(game).CANshOWL);
  EXPECT_EQ(game.cameraEvents, std::vector<bool>{false});
  EXPECT_TRUE(game.shown("JiaSu/SlideLight"));
  game.runSeconds(1);
  EXPECT_TRUE(game.passengers().DubeSpeed);
  game.runSeconds(13);
  EXPECT_NEAR(button(game).fill(), 0.5f, 0.01f) << "half the bar in 14 s";
  EXPECT_TRUE(game.passengers().DubeSpeed);
  game.runSeconds(13.9);
  EXPECT_TRUE(game.passengers().DubeSpeed);
  EXPECT_FALSE(game.shown("TanChuang/JiaSu/MePanel"));
  game.runSeconds(0.2);
  EXPECT_FALSE(game.passengers().DubeSpeed) << "the bar is empty";
  EXPECT_EQ(button(game).fill(), 0.0f);
  EXPECT_TRUE(game.shown("TanChuang/JiaSu/MePanel")) << "the refill pop-up opens";
  EXPECT_FALSE(game.shown("JiaSu/SlideLight"));
  finger.up();
  game.runSeconds(0.5);
  // The pop-up frees the camera when it closes; the released button does not.
  EXPECT_EQ(game.cameraEvents, (std::vector<bool>{false, false}));

  // Pressing with an empty bar opens the refill pop-up at once.
  ASSERT_EQ(game.press("TanChuang/JiaSu/MEShow/GoBick"), "");
  game.runSeconds(0.5);
  finger.down();
  game.step(2);
  EXPECT_FALSE(game.passengers().DubeSpeed);
  EXPECT_TRUE(game.shown("TanChuang/JiaSu/MePanel"));
}

TEST(SpeedUp, ReleasingFreesTheCameraAndAQuickPressIsIgnored) {
  HudGame game;
  game.launch();
  Finger finger{game};
  finger.down();
  game.runSeconds(2);
  game.cameraEvents.clear();
  finger.up();
  EXPECT_FALSE(game.passengers().DubeSpeed);
  float left = button(game).fill();
  EXPECT_NEAR(left, 1 - 2.0f / 28, 0.01f);
  game.runSeconds(0.1);
  finger.down();  // within 0.3 s of the release
  game.runSeconds(1);
  EXPECT_FALSE(button(game).CANshOWL);
  EXPECT_FALSE(game.passengers().DubeSpeed);
  finger.up();
  game.runSeconds(0.35);
  EXPECT_EQ(game.cameraEvents, std::vector<bool>{true}) << "freed 0.3 s after the last release";
  // Dragging the finger off the button releases it.
  finger.down();
  game.runSeconds(0.5);
  EXPECT_TRUE(game.passengers().DubeSpeed);
  finger.dragOff();
  EXPECT_FALSE(button(game).CANshOWL);
  EXPECT_FALSE(game.passengers().DubeSpeed);
}

TEST(SpeedUp, ARefillWhileHeldIsKeptAndTheBarRechargesSlowlyWhenIdle) {
  HudGame game;
  game.launch();
  Finger finger{game};
  finger.down();
  game.runSeconds(10);
  button(game).AddFillApidnc();
  game.runSeconds(1);
  EXPECT_NEAR(button(game).fill(), 1 - 1.0f / 28, 0.01f) << "the drain goes on from the full bar";
  EXPECT_TRUE(game.passengers().DubeSpeed);
  finger.up();
  float f = button(game).fill();
  game.runSeconds(10.3);  // whole seconds of idle time, counted frame by frame
  EXPECT_NEAR(button(game).fill(), f + 10 * NewUI_B_ToJiaSu::kRechargePerSecond, 1e-5f);
}

}  // namespace

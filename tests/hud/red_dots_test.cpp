// The HUD's red dots as a player sees them: each comes on in the frame its cause happens and goes in
// the frame it is answered, with nothing looked at in the frames between; a still HUD draws none.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/skeleton.h"
#include "engine/ui/rect_transform.h"
#include "hud/NewUI_XiaoTouBloud.h"
#include "hud/Redraws.h"
#include "hud/RenWuMain.h"
#include "hud_game.h"
#include "panels/NewUI_B_ToJiaSu.h"

namespace {

using hud_test::HudGame;
using H = HuoAllData;

constexpr const char* kTaskDot = "Right/Renwu/HongDian";
constexpr const char* kRows = "RenWuPanel/Down/Renwu/Viewport/Content";

uint64_t drawn(HudGame& game) { return game.world->service<hud::Redraws>().drawn(); }

// Every feature button shown (25 tickets), nothing ready: the snack shop at 1 of the first main
// task's 2, one fragment short of any upgrade.
void launchStill(HudGame& game) {
  game.launch([] {
    H::ChangeChePiao(25, true);
    H::ChangeXMDLevel();
  });
  game.step(3);
}

struct DotCase {
  const char* name;
  const char* dot;
  bool before;                  // shown on the launch above
  std::function<void()> cause;  // what the player did, between two frames
};

TEST(RedDots, EachDotFollowsItsCauseInTheVeryNextFrame) {
  const DotCase cases[] = {
      {"a main task met", kTaskDot, false, [] { H::ChangeXMDLevel(); }},
      {"fragments for an upgrade", "Left/SuiPian/HongDian", false, [] { H::ChangejueseSui(1); }},
      {"the last free draw spent", "Right/ChouJiang/HongDian", true,
       [] {
         while (H::ShowChouJiangNumber() > 0) H::ChangeChouJiangNumber();
       }},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(c.name);
    HudGame game;
    launchStill(game);
    ASSERT_EQ(game.shown(c.dot), c.before);
    c.cause();
    game.step();
    EXPECT_EQ(game.shown(c.dot), !c.before);
  }
}

TEST(RedDots, TheTaskDotComesOnTheFrameAGoalIsMetAndGoesTheFrameItIsClaimed) {
  HudGame game;
  launchStill(game);
  ASSERT_FALSE(game.shown(kTaskDot));
  H::ChangeXMDLevel();  // the snack shop reaches 2
  game.step();
  EXPECT_TRUE(game.shown(kTaskDot));

  ASSERT_EQ(game.press("Right/Renwu"), "");
  game.step(2);
  const std::string row = std::string(kRows) + "/RenwuDanYuan";
  ASSERT_EQ(game.text(row + "/CanGetButton/ButtonShow"), "领取");
  ASSERT_EQ(game.press(row + "/CanGetButton"), "");
  game.step();
  EXPECT_FALSE(game.shown(kTaskDot));
  EXPECT_FALSE(game.shown("RenWuPanel/Up/ShowRenwu/HongDian1"));
}

TEST(RedDots, AStillHudAndIncomeBelowEveryTargetDrawNoDot) {
  HudGame game;
  launchStill(game);
  const uint64_t before = drawn(game);
  game.runSeconds(10);
  EXPECT_EQ(drawn(game), before) << "nothing changed: nothing drawn";

  // Gold earned today counts for a daily goal of 5,000: a player's coins below it touch no dot.
  for (int i = 0; i < 600; ++i) {
    H::ChangeGard(5, false);
    game.step();
  }
  EXPECT_EQ(drawn(game), before);
  EXPECT_FALSE(game.shown(kTaskDot));

  // The goal met is drawn once, and a still frame after it draws nothing more.
  const bool dailyListed = std::any_of(RenWuMain::ins->RiChang.begin(), RenWuMain::ins->RiChang.end(),
                                       [](const auto& t) { return t->tmpMEdATA->Tasktype == 1; });
  H::ChangeGard(5000, false);
  game.step();
  EXPECT_EQ(game.shown(kTaskDot), dailyListed);
  const uint64_t after = drawn(game);
  EXPECT_EQ(after, before + (dailyListed ? 1 : 0));
  game.runSeconds(5);
  EXPECT_EQ(drawn(game), after);
}

// What waits for an event is out of the frame's update list until it comes: the goals once the
// launch decision is made, the thief bar without a thief, the speed-up button with a full bar.
TEST(RedDots, IdleHudPartsDoNotStepUntilTheirEvent) {
  HudGame game;
  launchStill(game);
  NewUI_B_ToJiaSu* speedUp = game.world->findObjectOfType<NewUI_B_ToJiaSu>();
  ASSERT_NE(speedUp, nullptr);
  const engine::Component* idle[] = {RenWuMain::ins, game.hud().tmpBloudX.get(), speedUp};
  for (const engine::Component* c : idle) {
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->enabled()) << c->gameObject().name();
  }
  // A skeleton steps only while a clip plays (the hall's doors open and close meanwhile): what
  // is counted is every stepper beside those.
  auto steppingBesideClips = [&] {
    size_t playing = 0;
    for (const auto* s : game.world->findObjectsOfType<engine::SkeletonAnimation>())
      if (s->enabled() && !s->idle()) ++playing;
    return game.world->steppingCount() - playing;
  };
  const size_t stepping = steppingBesideClips();
  game.runSeconds(2);
  EXPECT_EQ(steppingBesideClips(), stepping);

  // Held, the speed-up button drains its bar; let go short of full, it steps again to recharge.
  engine::Input& in = game.world->input();
  in.setMousePosition(engine::RectTransform::of(*game.at("JiaSu/Hold"))->screenRect().center());
  in.pressMouse(0);
  game.runSeconds(0.5);
  in.releaseMouse(0);
  game.step();
  EXPECT_LT(speedUp->fill(), 1.0f);
  EXPECT_TRUE(speedUp->enabled());
}

}  // namespace

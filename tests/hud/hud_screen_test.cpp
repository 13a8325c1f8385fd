// The hall HUD as the player sees it: the counters and their format, the feature buttons by
// ticket total, the floating "+N" labels, and what the first frame starts.
#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "framework/ui_mgr.h"
#include "hud/NewUI_ShowUpGoText.h"
#include "hud/hud_game.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

void setTickets(int n) { H::ChangeChePiao(n - H::ShowChePiao(), true); }

TEST(HudScreen, CountersShowTenThousandsAsWan) {
  struct Case {
    int value;
    const char* shown;
  };
  for (Case c : {Case{0, "0"}, {9999, "9999"}, {10000, "1万"}, {12345, "1万"}, {99999, "9万"}, {123456, "12万"},
                 {1234567, "123万"}, {-40, "-40"}})
    EXPECT_EQ(NewUI_Start::CounterText(c.value), c.shown) << c.value;

  HudGame game;
  game.launch([] {
    H::ChangeGard(1234567 - H::ShowGard(), true);
    H::ChangeWood(9999 - H::ShowWood(), true);
    H::ChangeZuanShi(10000 - H::ShowZuanShi(), true);
    setTickets(42);
  });
  EXPECT_EQ(game.text("Counters/Gold/Text"), "123万");
  EXPECT_EQ(game.text("Counters/Wood/Text"), "9999");
  EXPECT_EQ(game.text("Counters/ZuanShi/Text"), "1万");
  EXPECT_EQ(game.text("Counters/ChePiao/Text"), "42");
}

TEST(HudScreen, FeatureButtonsAppearAtTheirTicketThresholds) {
  const char* const buttons[] = {"Right/QianDao", "Right/ChouJiang", "Right/ShuangBei", "Right/Renwu", "Left/SuiPian"};
  struct Case {
    int tickets;
    std::set<std::string> shown;
  };
  const Case cases[] = {
      {0, {}},
      {1, {"Right/Renwu"}},
      {9, {"Right/Renwu"}},
      {10, {"Right/Renwu", "Right/ShuangBei"}},
      {14, {"Right/Renwu", "Right/ShuangBei"}},
      {15, {"Right/Renwu", "Right/ShuangBei", "Left/SuiPian"}},
      {24, {"Right/Renwu", "Right/ShuangBei", "Left/SuiPian"}},
      {25, {"Right/Renwu", "Right/ShuangBei", "Left/SuiPian", "Right/QianDao", "Right/ChouJiang"}},
  };
  for (const Case& c : cases) {
    HudGame game;
    game.launch([&] { setTickets(c.tickets); });
    std::set<std::string> shown;
    for (const char* b : buttons)
      if (game.shown(b)) shown.insert(b);
    EXPECT_EQ(shown, c.shown) << c.tickets << " tickets at launch";
  }

  // Reaching 25 while playing shows sign-in and lottery at once.
  HudGame game;
  game.launch([] { setTickets(24); });
  EXPECT_FALSE(game.shown("Right/QianDao"));
  H::ChangeChePiao(1, false);
  EXPECT_TRUE(game.shown("Right/QianDao"));
  EXPECT_TRUE(game.shown("Right/ChouJiang"));
  EXPECT_EQ(game.text("Counters/ChePiao/Text"), "25");
}

TEST(HudScreen, AGainFloatsItsAmountBesideTheCounterAndTheNextGainCutsItOff) {
  HudGame game;
  game.launch();
  EXPECT_FALSE(game.shown("Counters/Gold/Plus"));
  H::ChangeGard(40, false);
  EXPECT_TRUE(game.shown("Counters/Gold/Plus"));
  EXPECT_EQ(game.text("Counters/Gold/Plus"), "+40");
  game.runSeconds(0.25);
  EXPECT_TRUE(game.shown("Counters/Gold/Plus"));
  // Gold then wood in one frame: only the wood label is seen.
  H::ChangeGard(5, false);
  H::ChangeWood(3, false);
  EXPECT_FALSE(game.shown("Counters/Gold/Plus"));
  EXPECT_TRUE(game.shown("Counters/Wood/Plus"));
  EXPECT_EQ(game.text("Counters/Wood/Plus"), "+3");
  game.runSeconds(0.6);
  EXPECT_FALSE(game.shown("Counters/Wood/Plus"));
  // A quiet gain, a loss and a gain of nothing float nothing; the counter follows all the same.
  int gold = H::ShowGard();
  H::ChangeGard(7, true);
  H::ChangeGard(-2, false);
  H::ChangeGard(0, false);
  for (const char* label : {"Counters/Gold/Plus", "Counters/Wood/Plus", "Counters/ZuanShi/Plus", "Counters/ChePiao/Plus"})
    EXPECT_FALSE(game.shown(label)) << label;
  EXPECT_EQ(game.text("Counters/Gold/Text"), std::to_string(gold + 5));
}

TEST(HudScreen, TheFirstFrameStartsThePassengerFlowFreesTheCameraAndPlaysTheMusic) {
  HudGame game;
  game.launch();
  EXPECT_TRUE(game.passengers().giftBoxPending()) << "the passenger flow runs";
  ASSERT_FALSE(game.cameraEvents.empty());
  EXPECT_TRUE(game.cameraEvents.back());
  EXPECT_TRUE(game.hud().AudioCanPlay);
  EXPECT_TRUE(game.hud().TeXiaoShown());
  EXPECT_TRUE(game.shown("Left/BaoXing"));
  EXPECT_FALSE(game.shown("Left/B_BaoXiang"));
  EXPECT_FALSE(game.shown("Left/B_TuHao"));
}

TEST(HudScreen, ALaunchWithTheTutorialDueOpensItsStepAndTheHallWaitsForIt) {
  // Step 1 is due: its panel opens, and the passenger flow waits for the end of step 4.
  HudGame game;
  game.launch([] { H::ChangeManHua(); }, /*tutorialDone=*/false);
  ASSERT_NE(NewUI_Start::Ins, nullptr);
  EXPECT_NE(GameMain::Ins->UIMgr->GetUIByPath("Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao1.prefab"), nullptr);
  EXPECT_FALSE(game.passengers().giftBoxPending());
  game.runSeconds(8);
  EXPECT_EQ(game.passengers().peopleSpawned, 0);
}

}  // namespace

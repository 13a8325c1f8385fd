// The lottery as the player meets it: three free draws, then draws for watching an ad, the
// prize by its item id, and an ad draw granted after the player closed the pop-up.
#include <gtest/gtest.h>

#include <chrono>

#include "core/StoredTime.h"
#include "hud/NewUI_ChouJiang.h"
#include "hud/hud_game.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

const std::string kP = "TanChuang/ChouJiang/";
const std::string kW = kP + "MEShow/";

void launch(HudGame& g) {
  g.launch([] { H::ChangeChePiao(30 - H::ShowChePiao(), true); });
}

void open(HudGame& g) {
  ASSERT_EQ(g.press("Right/ChouJiang"), "");
  g.runSeconds(0.5);
}

// Shuffle, pick bowl 2, wait for the prize; the prize's amount text.
std::string drawAfterShuffle(HudGame& g) {
  g.runSeconds(2.1);
  EXPECT_TRUE(g.shown(kW + "Wan2/Hand"));
  EXPECT_EQ(g.press(kW + "Wan2"), "");
  g.runSeconds(1.3);
  EXPECT_TRUE(g.shown(kW + "Prize"));
  return g.text(kW + "Prize/Amount");
}

TEST(Lottery, ThreeFreeDrawsThenTheAdDrawLeavesTheDigitAtZero) {
  HudGame g;
  launch(g);
  GameMain::Ins->GuangGaoKaiGuan = false;
  ASSERT_EQ(H::ShowChouJiangNumber(), 3);
  EXPECT_TRUE(g.hud().ChouJiangHongDian.get()->activeSelf());
  open(g);
  for (int left = 2; left >= 0; --left) {
    SCOPED_TRACE(left);
    ASSERT_TRUE(g.shown(kW + "GoChouJinag"));
    EXPECT_FALSE(g.shown(kW + "GoGuangGao"));
    ASSERT_EQ(g.press(kW + "GoChouJinag"), "");
    EXPECT_EQ(H::ShowChouJiangNumber(), left);
    drawAfterShuffle(g);
    ASSERT_EQ(g.press(kW + "Prize/Collect"), "");
    g.step();
    EXPECT_FALSE(g.shown(kW + "Prize"));
  }
  EXPECT_FALSE(g.shown(kW + "GoChouJinag"));
  ASSERT_TRUE(g.shown(kW + "GoGuangGao"));
  EXPECT_FALSE(g.hud().ChouJiangHongDian.get()->activeSelf());
  // With ads switched off the ad draw is given at once, without any event.
  size_t from = g.mark();
  ASSERT_EQ(g.press(kW + "GoGuangGao"), "");
  EXPECT_EQ(g.eventsSince(from), std::vector<std::string>{});
  drawAfterShuffle(g);
  EXPECT_EQ(H::ShowChouJiangNumber(), 0);
}

// Yesterday's draws all spent: the launch of a new day brings three free draws back, and the red
// dot with them, though the day's reset comes after the HUD's first frame.
TEST(Lottery, ANewDayBringsTheFreeDrawsAndTheRedDotBack) {
  HudGame g;
  g.launch([&g] {
    H::ChangeChePiao(30 - H::ShowChePiao(), true);
    while (H::ShowChouJiangNumber() > 0) H::ChangeChouJiangNumber();
    H::AddDisTimeRenWu(StoredTime::format(g.world->sources().now() - std::chrono::hours(25)));
  });
  g.runSeconds(1);
  EXPECT_EQ(H::ShowChouJiangNumber(), 3);
  EXPECT_TRUE(g.hud().ChouJiangHongDian.get()->activeSelf()) << "the new day's draws show on the button";

  // The same day again: nothing drawn yet today, the dot stays off once the draws are spent.
  while (H::ShowChouJiangNumber() > 0) H::ChangeChouJiangNumber();
  g.build();
  g.runSeconds(1);
  EXPECT_EQ(H::ShowChouJiangNumber(), 0);
  EXPECT_FALSE(g.hud().ChouJiangHongDian.get()->activeSelf());
}

TEST(Lottery, PrizesPayByItemIdAndABadTuningRowGivesNothing) {
  struct Case {
    const char* what;
    std::vector<int> ids;
    int woodDivisor;
    std::function<int()> holding;
    int expected;  // what the holding grows by, from G (the hall's income figure)
  };
  HudGame g;
  g.launch([] {
    H::ChangeChePiao(30 - H::ShowChePiao(), true);
    while (H::ShowChouJiangNumber() > 0) H::ChangeChouJiangNumber();
  });
  // Ads switched off: each ad draw is given at the press.
  GameMain::Ins->GuangGaoKaiGuan = false;
  int G = GameMain::Ins->GetOutShowNumber();
  ASSERT_GT(G, 0);
  auto& row = GameMain::Ins->tmpShowGG.dataArray[NewUI_ChouJiang::kTuningRow];
  row.number = 4;
  row.diamond = 20;
  const Case cases[] = {
      {"gold", {1001}, 3, [] { return H::ShowGard(); }, G * 4},
      {"wood", {1003}, 3, [] { return H::ShowWood(); }, G / 3},
      {"diamonds", {1002}, 3, [] { return H::ShowZuanShi(); }, 20},
      {"fragments", {1005}, 3, [] { return H::ShowPjinengSui(); }, 1},
      {"the hall stage is no lottery prize", {1030}, 3, [] { return H::ShowDaTingLeves(); }, 0},
      {"a zero wood divisor", {1003}, 0, [] { return H::ShowWood(); }, 0},
      {"no prize ids", {}, 3, [] { return H::ShowGard() + H::ShowWood() + H::ShowZuanShi(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    row.WuPiNBiaoID = c.ids;
    row.Wood = c.woodDivisor;
    open(g);
    int before = c.holding();
    ASSERT_EQ(g.press(kW + "GoGuangGao"), "");
    drawAfterShuffle(g);
    ASSERT_EQ(g.press(kW + "Prize/Collect"), "");
    g.step();
    EXPECT_EQ(c.holding() - before, c.expected);
    ASSERT_EQ(g.press(kW + "GoBick"), "");
    g.runSeconds(0.5);
  }
}

TEST(Lottery, AnAdDrawGrantedAfterThePlayerClosedThePopupIsKeptForTheNextOpening) {
  HudGame g;
  g.launch([] {
    H::ChangeChePiao(30 - H::ShowChePiao(), true);
    while (H::ShowChouJiangNumber() > 0) H::ChangeChouJiangNumber();
  });
  GameMain::Ins->GuangGaoKaiGuan = true;
  open(g);
  ASSERT_TRUE(g.shown(kW + "GoGuangGao"));
  size_t from = g.mark();
  ASSERT_EQ(g.press(kW + "GoGuangGao"), "");
  EXPECT_EQ(g.eventsSince(from), (std::vector<std::string>{"gt_ad_button_click:lev=0", "gt_ad_show:lev=0", "<ad>"}));
  ASSERT_EQ(g.press(kW + "GoBick"), "");
  g.runSeconds(0.5);
  g.finishAd(true);
  g.runSeconds(1);
  open(g);
  ASSERT_TRUE(g.shown(kW + "GoChouJinag")) << "the draw the ad paid for";
  ASSERT_EQ(g.press(kW + "GoChouJinag"), "");
  EXPECT_EQ(H::ShowChouJiangNumber(), 0) << "no free draw is spent on it";
  drawAfterShuffle(g);
  ASSERT_EQ(g.press(kW + "Prize/Collect"), "");
  g.step();
  EXPECT_TRUE(g.shown(kW + "GoGuangGao")) << "and then ads again";
}

}  // namespace

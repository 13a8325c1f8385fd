// The gift-box visitor's pop-up: the prize kept across openings, the claim through the
// rewarded-ad gate, and the visitor sent on its way.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/collider.h"
#include "hall/NPCgo_2D.h"
#include "hud/NewUI_LIHe.h"
#include "hud/hud_game.h"
#include "panels/NewUI_TanChuang.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

const std::string kW = "TanChuang/LiHe/MEShow/";

void openFor(HudGame& g, NPCgo_2D* visitor) {
  NewUI_Start::Ins->tmpFToTanChung->GetrOut(ALLTanChuang::礼盒乘客, visitor, false);
}

NPCgo_2D* visitor(HudGame& g) {
  GameMain::Ins->tmpShowGG.dataArray[NewUI_LIHe::kTuningRow].intervaltime = 1;
  g.passengers().GetOutLiHe();
  for (int i = 0; i < 60 * 120 && !g.passengers().tmpLiHeNpc.get(); ++i) g.step();
  return g.passengers().tmpLiHeNpc.get();
}

TEST(GiftBox, ThePrizeIsKeptUntilClaimedAndTheClaimPaysThroughTheAd) {
  HudGame g;
  g.launch();
  auto& row = GameMain::Ins->tmpShowGG.dataArray[NewUI_LIHe::kTuningRow];
  row.WuPiNBiaoID = {1003};
  row.Wood = 7;
  int G = GameMain::Ins->GetOutShowNumber();
  NPCgo_2D* guest = visitor(g);
  ASSERT_NE(guest, nullptr);
  GameMain::Ins->GuangGaoKaiGuan = true;

  openFor(g, guest);
  g.runSeconds(0.35);
  EXPECT_FALSE(g.interactable(kW + "GoGuangGao")) << "the box is still opening";
  EXPECT_FALSE(g.shown(kW + "Amount"));
  g.runSeconds(1.6);
  EXPECT_TRUE(g.interactable(kW + "GoGuangGao"));
  ASSERT_TRUE(g.shown(kW + "Amount"));
  EXPECT_EQ(g.text(kW + "Amount"), std::to_string(G / 7));
  // Back, and the next opening shows the same prize even when the table would now give another.
  ASSERT_EQ(g.press(kW + "GoBick"), "");
  g.runSeconds(0.5);
  row.WuPiNBiaoID = {1002};
  openFor(g, guest);
  g.runSeconds(2);
  EXPECT_EQ(g.text(kW + "Amount"), std::to_string(G / 7));
  // The claim: an unverified ad gives nothing and the pop-up stays; a verified one pays.
  int wood = H::ShowWood();
  size_t from = g.mark();
  ASSERT_EQ(g.press(kW + "GoGuangGao"), "");
  g.finishAd(false);
  g.runSeconds(1);
  EXPECT_EQ(H::ShowWood(), wood);
  EXPECT_TRUE(g.shown(kW + "Amount"));
  ASSERT_EQ(g.press(kW + "GoGuangGao"), "");
  g.finishAd(true);
  g.runSeconds(1);
  EXPECT_EQ(H::ShowWood(), wood + G / 7);
  EXPECT_TRUE(guest->CanGoPlaingLiHe) << "the visitor leaves";
  auto* collider = guest->getComponent<engine::BoxCollider>();
  EXPECT_TRUE(!collider || !collider->enabled());
  EXPECT_FALSE(g.shown(kW + "Amount")) << "closed";
  auto events = g.eventsSince(from);
  EXPECT_NE(std::find(events.begin(), events.end(), "gt_exad_show_end:box=0"), events.end());
  // The next opening rolls a new prize.
  openFor(g, guest);
  g.runSeconds(2);
  EXPECT_EQ(g.text(kW + "Amount"), std::to_string(row.diamond)) << "diamonds now";
}

TEST(GiftBox, WithoutAVisitorTheClaimPaysNothingAndKeepsThePrize) {
  HudGame g;
  g.launch();
  GameMain::Ins->GuangGaoKaiGuan = false;
  auto& row = GameMain::Ins->tmpShowGG.dataArray[NewUI_LIHe::kTuningRow];
  row.WuPiNBiaoID = {1004};
  openFor(g, nullptr);
  g.runSeconds(2);
  EXPECT_EQ(g.text(kW + "Amount"), "1") << "a fragment prize is one fragment";
  int fragments = H::ShowjueseSui();
  ASSERT_EQ(g.press(kW + "GoGuangGao"), "");
  g.runSeconds(0.5);
  EXPECT_EQ(H::ShowjueseSui(), fragments);
  EXPECT_FALSE(g.shown("Left/B_BaoXiang"));
  row.WuPiNBiaoID = {1002};
  openFor(g, nullptr);
  g.runSeconds(2);
  EXPECT_EQ(g.text(kW + "Amount"), "1") << "still the pending prize";
}

}  // namespace

// Every hall tap id routed to its panel or action, as the hall camera hands it on, and what the
// HUD's effects do meanwhile.
#include <gtest/gtest.h>

#include "engine/template.h"
#include "hall/AllRoomMain.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUI_XiaoTouBloud.h"
#include "hud/NewUI_XinShou.h"
#include "framework/ui_mgr.h"
#include "panels/HallPanel.h"
#include "hud/hud_game.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/TanChuangFrame.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

// Goes through the NewUI_Start::Ins singleton without a null check, so call it only after
// game.launch().
NewUI_DianPuAll& taps() { return *NewUI_Start::Ins->tmpFDianPu.get(); }

// One row of the routing table: panel is -1 when no facility panel opens, popup is null when no
// pop-up does.
struct TapCase {
  int id;
  // The facility panel opened, or the pop-up opened (under TanChuang/), or neither.
  int panel;
  const char* popup;
  bool hidesEffects;
};

TEST(TapRouter, EveryHallTapIdReachesItsPanelOrAction) {
  // Ids 0 to 9 open the panel of the same number, 11 and 12 open a pop-up, and 10, 13 and 14 open
  // nothing.
  const TapCase cases[] = {
      {0, 0, nullptr, true},   {1, 1, nullptr, true},   {2, 2, nullptr, true},   {3, 3, nullptr, true},
      {4, 4, nullptr, true},   {5, 5, nullptr, true},   {6, 6, nullptr, true},   {7, 7, nullptr, true},
      {8, 8, nullptr, true},   {9, 9, nullptr, true},   {10, -1, nullptr, false}, {11, -1, "LiHe", true},
      {12, -1, "TuHao", true}, {13, -1, nullptr, false}, {14, -1, nullptr, false},
  };
  // Each id gets a fresh game, so a panel left open by one tap cannot colour the next row.
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.id);
    HudGame game;
    game.launch();
    // Launch events are dropped here, so the emptiness check at the end of the row sees only what
    // the tap caused.
    game.cameraEvents.clear();
    taps().GetrOut(static_cast<AllDFianji>(c.id), nullptr);
    EXPECT_TRUE(taps().unansweredRequests.empty()) << "the template holds every facility panel";
    // Every panel is checked, so a second one opening by mistake fails too. The test on c.panel
    // comes first and keeps -1 from reaching panelFor.
    for (HallPanel* panel : taps().all())
      EXPECT_EQ(panel->IsOpen(), c.panel >= 0 && panel == taps().panelFor(static_cast<AllDFianji>(c.panel)));
    // The null test on c.popup must precede the comparison, since a std::string cannot be built
    // from a null pointer.
    for (const char* popup : {"ShouYi", "JiaSu", "CheZhan", "SheZhi", "TuHao", "LiHe"})
      EXPECT_EQ(game.shown(std::string("TanChuang/") + popup + "/MEShow"), c.popup && std::string(c.popup) == popup)
          << popup;
    // The effects stay hidden while something is open, and come back when nothing opened.
    const bool opened = c.popup || c.panel >= 0;
    EXPECT_EQ(game.hud().TeXiaoShown(), !opened);
    EXPECT_EQ(game.cameraEvents.empty(), !opened);
  }
}

TEST(TapRouter, TheTicketHallMovesTutorialStepFiveOnOnlyWhileItRuns) {
  // 0 stands for a running step, 1 for a finished one.
  for (int stepFive : {0, 1}) {
    SCOPED_TRACE(stepFive);
    HudGame game;
    game.launch();
    // Step 5 open with its first line read (its bubble hidden), then running or done.
    GameMain::Ins->UIMgr->CreateUIByPath(NewUI_XinShow5::kPath, true);
    game.step();
    const std::string step = "GameScene/Canvas/Main/DisplayUI/XinSHouYinDao5/SpeakImage";
    ASSERT_TRUE(engine::pressButton(*game.world, step + "/ShowNext"));
    game.step();
    // The bubble has to be hidden before the tap, or finding it shown afterwards would prove
    // nothing.
    ASSERT_FALSE(engine::findByPath(*game.world, step)->activeInHierarchy());
    H::ChangeXinShou(5, stepFive);
    taps().GetrOut(AllDFianji::购票厅, nullptr);
    EXPECT_EQ(engine::findByPath(*game.world, step)->activeInHierarchy(), stepFive == 0)
        << "only a running step moves on";
    // The panel opens in both rounds; the tutorial state decides only whether the bubble returns.
    EXPECT_TRUE(taps().panelFor(AllDFianji::购票厅)->IsOpen());
  }
}

TEST(TapRouter, ThiefTapsEmptyItsBarWithoutHidingTheHudEffects) {
  HudGame game;
  game.launch();
  NewUI_XiaoTouBloud& bar = *game.hud().tmpBloudX.get();
  for (int i = 0; i < 3; ++i) taps().GetrOut(AllDFianji::小偷, nullptr);
  EXPECT_EQ(bar.hits(), 3) << "with no thief the bar only goes down";
  EXPECT_TRUE(game.hud().TeXiaoShown());
}

TEST(TapRouter, ACoinTapFliesTheCoinsCloseByToTheGoldCounter) {
  HudGame game;
  game.launch();
  NpcGetOutToShow& m = game.passengers();
  // Places a coin by hand and registers it in tmpAllMoney, the list the tap is expected to empty.
  auto drop = [&](engine::Vec3 at, int value) {
    engine::GameObject* o = engine::instantiate("Hall/Money", &AllRoomMain::ins->gameObject());
    o->transform().setPosition(at);
    OutMoney* coin = o->getComponent<OutMoney>();
    coin->MeNumber = value;
    m.tmpAllMoney.push_back(coin);
    return coin;
  };
  OutMoney* tapped = drop({2, 4, -0.3f}, 12);
  // 0.3 units from the tapped coin, close enough to be gathered by the same tap.
  drop({2.3f, 4, -0.3f}, 8);
  const int gold = H::ShowGard();
  // The tapped coin's own object is passed along, unlike the other taps here, which pass null.
  taps().GetrOut(AllDFianji::钱, &tapped->gameObject());
  EXPECT_TRUE(m.tmpAllMoney.empty());
  EXPECT_EQ(H::ShowGard(), gold) << "not before the icon arrives";
  game.runSeconds(1.1);
  // Both coins are paid, once each: 12 + 8 = 20.
  EXPECT_EQ(H::ShowGard(), gold + 20);
}

}  // namespace

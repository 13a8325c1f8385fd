// The overlays that slot into the HUD later (facility panels, drawers, the level panel), as the
// routers and the close-everything treat them, and the fly-ins that pay on landing.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "hall/HallFacts.h"
#include "hud/NewUI_DianPuAll.h"
#include "hud/NewUi_LaChaung.h"
#include "hud/hud_game.h"
#include "panels/HallPanel.h"
#include "panels/NewUI_TanChuang.h"
#include "panels/PanelCalls.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;

// A stand-in overlay that opens at once and closes as a real one would: the effects come back
// when it has closed.
struct StubPanel : HallPanel {
  // Counts rather than flags, so that a panel opened or closed twice is noticed.
  int opened = 0;
  int closed = 0;
  bool open = false;
  void ShowME() override {
    ++opened;
    open = true;
  }
  // Counts even when the panel is already closed, so a caller that does not ask IsOpen() first
  // shows up as closed == 2.
  void CloseME() override {
    ++closed;
    open = false;
    panels::showHudEffects();
  }
  bool IsOpen() const override { return open; }
};

// The panel becomes a child of the HUD but fills no slot yet; each test assigns it to the router
// field it wants to exercise.
StubPanel& stub(HudGame& game, const char* name) {
  return game.world->createObject(name, &game.hud().gameObject()).addComponent<StubPanel>();
}

TEST(Overlays, TheRoutersOpenThePanelsInTheTemplateAndCloseEverythingClosesEachOnce) {
  HudGame game;
  // 30 tickets are above the highest button threshold of 25, so the drawer buttons pressed below
  // are on screen.
  game.launch([] { H::ChangeChePiao(30 - H::ShowChePiao(), true); });
  NewUI_DianPuAll& taps = *game.hud().tmpFDianPu.get();
  NewUi_LaChaung& drawers = *game.hud().tmpFLaChaung.get();
  StubPanel& kfc = stub(game, "KFC");
  StubPanel& atm = stub(game, "ATM2");
  StubPanel& tasks = stub(game, "Tasks");
  StubPanel& fragments = stub(game, "Fragments");
  StubPanel& level = stub(game, "ToPlay");
  taps.tmpKFC = &kfc;
  taps.tmpATM2 = &atm;
  drawers.tmpRenwu = &tasks;
  drawers.tmpSuiPian = &fragments;
  game.hud().tmpToPlay = &level;

  taps.GetrOut(AllDFianji::KFC, nullptr);
  taps.GetrOut(AllDFianji::ATM弹窗, nullptr);
  EXPECT_EQ(kfc.opened, 1);
  EXPECT_EQ(atm.opened, 1);
  // Both slots were filled before the requests, so neither request is left on the unanswered list.
  EXPECT_TRUE(taps.unansweredRequests.empty());
  EXPECT_FALSE(game.hud().TeXiaoShown());

  // The task drawer hides the task prompt; the fragments drawer leaves it.
  game.hud().ShowRenWu->setActive(true);
  // The fragments drawer goes first: once the task drawer has hidden the prompt, nothing could be
  // learned about whether the other one leaves it.
  ASSERT_EQ(game.press("Left/SuiPian"), "");
  EXPECT_TRUE(game.shown("Right/Renwu/ShowRenWu"));
  ASSERT_EQ(game.press("Right/Renwu"), "");
  EXPECT_FALSE(game.shown("Right/Renwu/ShowRenWu"));
  EXPECT_EQ(tasks.opened, 1);
  EXPECT_EQ(fragments.opened, 1);

  // The railway button hides the effects before the level panel opens.
  game.hud().OpenTeXiao();
  // The effects were switched on again just before, because the facility panels had already hidden
  // them; without that the check below would pass whatever the button did.
  ASSERT_EQ(game.press("Left/B_TieLu"), "");
  EXPECT_EQ(level.opened, 1);
  EXPECT_FALSE(game.hud().TeXiaoShown());

  // A real pop-up joins the stubs, so the close-everything also meets a window that needs time to
  // scale out.
  game.hud().tmpFToTanChung->GetrOut(ALLTanChuang::设置, nullptr, false);
  game.runSeconds(0.4);
  game.hud().AllCloseTan();
  // The second call finds the stubs closed and the pop-up on its way out; each stub must still
  // count one close.
  game.hud().AllCloseTan();
  for (StubPanel* p : {&kfc, &atm, &tasks, &fragments, &level}) {
    EXPECT_EQ(p->closed, 1) << p->gameObject().name();
    EXPECT_FALSE(p->open);
  }
  game.runSeconds(0.4);
  EXPECT_FALSE(game.shown("TanChuang/SheZhi/MEShow"));
  EXPECT_TRUE(game.hud().TeXiaoShown());
}

TEST(Overlays, FlyInsPayWhenTheyLand) {
  HudGame game;
  game.launch();
  int gold = H::ShowGard();
  int tickets = H::ShowChePiao();
  engine::Vec3 hallPoint = game.passengers().transform().position();
  // The last argument tells the start points apart: false for a position in the hall, true for one
  // already on the interface.
  game.hud().CanFlow(hallPoint, 25, 0, false);
  game.hud().CanFlow({100, 100, 0}, 0, 1, true);  // an icon from an interface point, paying nothing
  game.hud().CanFlow2(hallPoint, 2, false);
  // The two waits bracket the landing: nothing is paid at 0.9 s, and everything is by 1.1 s.
  game.runSeconds(0.9);
  EXPECT_EQ(H::ShowGard(), gold) << "paid only on landing";
  EXPECT_EQ(game.text("Counters/Gold/Text"), std::to_string(gold));
  game.runSeconds(0.2);
  EXPECT_EQ(H::ShowGard(), gold + 25);
  EXPECT_EQ(H::ShowChePiao(), tickets + 2);
  EXPECT_EQ(game.text("Counters/Gold/Text"), std::to_string(gold + 25));
  EXPECT_EQ(game.text("Counters/ChePiao/Text"), std::to_string(tickets + 2));
  // The ticket flight was started last, and a new gain cuts off the label before it, so the ticket
  // label is the one still showing.
  EXPECT_TRUE(game.shown("Counters/ChePiao/Plus")) << "the last gain floats its amount";
  // One more frame lets the landed copies go before the children are counted.
  game.step();
  EXPECT_EQ(game.hud().gameObject().find("TmpMoney")->parent(), &game.hud().gameObject());
  int copies = 0;
  for (engine::GameObject* child : game.hud().gameObject().children())
    if (child->name() == "TmpMoney" || child->name() == "TmpChePiao") ++copies;
  // The 2 are the templates themselves, one TmpMoney and one TmpChePiao; a copy left behind under
  // either name would raise the count.
  EXPECT_EQ(copies, 2) << "the flying copies are gone, the templates stay";
}

TEST(Overlays, TheHallShowsTheVisitorButtonsAndCountdowns) {
  HudGame game;
  game.launch();
  // The facts are published by hand in place of the passenger flow, and the texts and buttons are
  // read with no frame in between, so the HUD has to follow each publish at once.
  auto& facts = game.world->service<HallFacts>();
  facts.giftBoxVisitorWaiting.publish(true);
  EXPECT_TRUE(game.shown("Left/B_BaoXiang"));
  EXPECT_TRUE(game.shown("Left/I_BaoXiang"));
  EXPECT_FALSE(game.shown("Left/BaoXing"));
  facts.giftBoxWait.publish(42);
  facts.doubleIncomeLeft.publish(300);
  EXPECT_EQ(game.text("Left/B_BaoXiang/ShowMeTime"), "42s");
  EXPECT_EQ(game.text("Right/ShuangBei/ShowMeTime2"), "300s");
  // -1 stands for no countdown running: the text is emptied instead of reading "-1s".
  facts.giftBoxWait.publish(-1);
  facts.doubleIncomeLeft.publish(-1);
  EXPECT_EQ(game.text("Left/B_BaoXiang/ShowMeTime"), "");
  EXPECT_EQ(game.text("Right/ShuangBei/ShowMeTime2"), "");
  facts.giftBoxVisitorWaiting.publish(false);
  EXPECT_FALSE(game.shown("Left/B_BaoXiang"));
  EXPECT_TRUE(game.shown("Left/BaoXing"));
  facts.wealthyVisitorWaiting.publish(true);
  EXPECT_TRUE(game.shown("Left/B_TuHao"));
}

TEST(Overlays, AScreenMarkerKeepsItsElementOverItsHallPoint) {
  HudGame game;
  game.launch();
  engine::GameObject& marker = game.world->createObject("Marker", &game.hud().gameObject());
  auto& follow = marker.addComponent<NewUI_CanFlow>();
  engine::GameObject& point = game.world->createObject("Point");
  point.transform().setPosition({1, 2, 3});
  engine::Camera* cam = engine::Camera::main(*game.world);
  // The marker needs both the camera and the point it follows; they are set while CanShow is still
  // off.
  follow.mainCam = &cam->gameObject();
  follow.inPoint = &point;
  game.step();
  EXPECT_EQ(marker.transform().localPosition(), engine::Vec3{}) << "off until switched on";
  follow.CanShow = true;
  game.step();
  engine::Vec3 s = cam->worldToScreenPoint({1, 2, 3});
  engine::Vec3 at = marker.transform().localPosition();
  // Screen points count from a corner and the marker's local position from the middle, hence the
  // shift: screen (540, 960) becomes local (0, 0), and (640, 960) becomes (100, 0).
  EXPECT_NEAR(at.x, s.x - 540, 1e-3);
  EXPECT_NEAR(at.y, s.y - 960, 1e-3);
}

}  // namespace

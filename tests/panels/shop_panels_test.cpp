// The shop panels as a player uses them: tap the shop in the hall, press the page's buttons, and
// see the page, the hall and the save change.
#include <gtest/gtest.h>

#include "core/GameMain.h"
#include "engine/render/draw_list.h"
#include "engine/ui/hole_mask.h"
#include "engine/ui/rect_transform.h"
#include "panel_game.h"
#include "panels/PanelServices.h"
#include "panels/ShopFrames.h"
#include "panels/ShopPages.h"

namespace {

using panels_test::PanelGame;
using panels_test::setBalances;

// The trailing slash lets fit and staff append a child path directly, so an empty argument names
// the page itself. Both prefixes belong to the fast-food panel; tests of other shops spell out
// their own paths.
constexpr const char* kFit = "KFC/Panel/DianPu/";
constexpr const char* kStaff = "KFC/Panel/DianYuan/";

std::string fit(const std::string& p) { return std::string(kFit) + p; }
std::string staff(const std::string& p) { return std::string(kStaff) + p; }

// Two purchases in a row, each checked against the balances: 10000 - 600 leaves 9400 gold and 500
// - 20 leaves 480 wood, while the 10 tickets asked for are compared and left alone.
TEST(ShopPanels, AShopIsBuiltAndRaisedWithGoldAndWood) {
  PanelGame g;
  g.launch([] { setBalances(10000, 500, 100); });
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  EXPECT_EQ(g.cameraEvents, std::vector<bool>{false}) << "the hall camera is locked while the panel is up";
  ASSERT_TRUE(g.shown(fit("")));
  EXPECT_FALSE(g.shown(staff("")));
  EXPECT_EQ(g.text(fit("Level")), "0");
  EXPECT_EQ(g.text(fit("Band/Big")), "0 / 10");
  EXPECT_EQ(g.text(fit("Band/Hint")), "10级解锁新的快餐店");
  EXPECT_EQ(g.text(fit("Cost/Gold")), "600");
  EXPECT_EQ(g.text(fit("Cost/Wood")), "20");
  EXPECT_EQ(g.text(fit("Cost/Ticket/Text")), "10");
  EXPECT_FALSE(g.shown(fit("Short")));

  // Marked before the first press so that the event check at the end covers both purchases. Each
  // event carries the level before its purchase, hence lev=0 and then lev=1.
  const size_t m = g.mark();
  ASSERT_EQ(g.press(fit("Buy/Button")), "");
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowGard(), 9400);
  EXPECT_EQ(HuoAllData::ShowWood(), 480);
  EXPECT_EQ(HuoAllData::ShowChePiao(), 100) << "tickets are a minimum, never spent";
  EXPECT_TRUE(g.shown(fit("Effect1")));
  EXPECT_TRUE(g.shown(fit("LevelUp")));
  EXPECT_EQ(g.text(fit("Level")), "1");
  EXPECT_EQ(g.text(fit("Money")), "14") << "the level-1 selling price";
  EXPECT_TRUE(g.shop(AllRoomToBuy::RoomToKFCmain).Level1->activeInHierarchy()) << "the hall shows the built shop";

  ASSERT_EQ(g.press(fit("Buy/Button")), "");
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 2);
  EXPECT_EQ(HuoAllData::ShowGard(), 9400 - 160);
  EXPECT_EQ(g.eventsSince(m), (std::vector<std::string>{"gt_Lobby_food:lev=0", "gt_Lobby_food:lev=1"}));
  // Counted from the second purchase, which shows the effect again; 1.6 s ends just past its 1.5
  // s.
  g.runSeconds(1.6);
  EXPECT_FALSE(g.shown(fit("Effect1"))) << "effect 1 hides after 1.5 s";
  EXPECT_FALSE(g.shown(fit("LevelUp")));
}

TEST(ShopPanels, TheFrameSlidesInAndOutAndFreesTheCameraAfterTheSlide) {
  PanelGame g;
  g.launch([] { setBalances(1000, 100, 20); });
  // The short time given here leaves the slide-in unfinished, so the close button can be seen
  // switched off. The further second below lets the slide end.
  ASSERT_EQ(g.tapHall(AllDFianji::KFC, 0.05), "");
  EXPECT_FALSE(g.interactable("KFC/Panel/Close")) << "the close waits for the slide-in";
  g.runSeconds(1);
  ASSERT_TRUE(g.interactable("KFC/Panel/Close"));
  // The staff tab was last shown: the next opening starts on the fit-out tab again.
  HuoAllData::ChangeKFCLevel();
  // This tab opens only because the shop has just been raised to level 1. On an unbuilt shop the
  // same press stays on the fit-out page, as a later test checks.
  ASSERT_EQ(g.press(fit("Tabs/ToDianYuan")), "");
  ASSERT_TRUE(g.shown(staff("")));
  ASSERT_EQ(g.press("KFC/Panel/Close"), "");
  EXPECT_FALSE(g.shown("KFC")) << "hidden at once";
  EXPECT_EQ(g.cameraEvents, std::vector<bool>{false}) << "still locked during the slide-out";
  auto* frame = g.component<NewUI_KFC>("KFC");
  // The wait is taken from the frame's own slide time, so the test still holds if that time is
  // tuned. The camera's true event must come after the slide and not at the press.
  g.runSeconds(frame->slideTime() + 0.1);
  EXPECT_EQ(g.cameraEvents, (std::vector<bool>{false, true}));
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  EXPECT_TRUE(g.shown(fit("")));
  EXPECT_FALSE(g.shown(staff("")));
}

TEST(ShopPanels, ReopeningDuringTheSlideOutLeavesOneSetOfSteps) {
  PanelGame g;
  g.launch([] { setBalances(1000, 100, 20); });
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  auto* frame = g.component<NewUI_KFC>("KFC");
  ASSERT_EQ(g.press("KFC/Panel/Close"), "");
  // Half a slide leaves the close's last steps, hiding the panel and freeing the camera, still to
  // come when the frame is shown again.
  g.runSeconds(frame->slideTime() * 0.5);
  frame->ShowME();  // reopened while the close still slides
  // Long enough for both the rest of the old close and the whole new opening, so a step left over
  // from the close would have run by now and shown up in the checks below.
  g.runSeconds(frame->slideTime() * 2 + 0.5);
  EXPECT_TRUE(g.shown("KFC/Panel")) << "the old close's steps do not hide or park the reopened panel";
  EXPECT_TRUE(frame->settled());
  EXPECT_EQ(frame->gameObject().find("Panel")->transform().localPosition(), frame->tmpMEShow);
  // Two locks with no true between or after them: the interrupted close never released the camera.
  EXPECT_EQ(g.cameraEvents, (std::vector<bool>{false, false})) << "the camera stays locked: the panel is up";
}

// Only balances are set at launch, so the shop is at level 0. Both tabs are pressed from the
// fit-out page, and each press must leave that page up.
TEST(ShopPanels, TheStaffAndWarehouseTabsOfAnUnbuiltShopStayOnTheFitOutTab) {
  PanelGame g;
  g.launch([] { setBalances(1000, 100, 20); });
  ASSERT_EQ(g.tapHall(AllDFianji::特产), "");
  const std::string page = "TeChanDian/Panel/";
  ASSERT_EQ(g.press(page + "DianPu/Tabs/ToDianYuan"), "");
  EXPECT_TRUE(g.shown(page + "DianPu"));
  EXPECT_FALSE(g.shown(page + "DianYuan"));
  ASSERT_EQ(g.press(page + "DianPu/Tabs/ToCangKu"), "");
  EXPECT_TRUE(g.shown(page + "DianPu"));
  EXPECT_FALSE(g.shown(page + "CangKu"));
}

// The shop starts at level 5 because the step to 6 is a timed one of 60 s, and it has one level of
// staff. The level, the countdown and the queue are followed from the purchase through a quit and
// a relaunch to the end of the job.
TEST(ShopPanels, ATimedStepPaysAtOnceEmptiesTheQueueAndCountsDownAcrossARestart) {
  PanelGame g;
  g.launch([] {
    setBalances(5000, 200, 500, 30);
    for (int i = 0; i < 5; ++i) HuoAllData::ChangeKFCLevel();
    HuoAllData::ChangeKFCPeoLevel();
  });
  // This reference is taken from the first launch. After the relaunch the test reads the save data
  // and the page instead of this room; fetch the room again if a later check needs it.
  ShopRoom& kfc = g.shop(AllRoomToBuy::RoomToKFCmain);
  // Customers queue at the shop (the HUD has started the passenger flow).
  for (int i = 0; i < 600 && kfc.AllCanShows.empty(); ++i) g.runSeconds(1);
  ASSERT_FALSE(kfc.AllCanShows.empty()) << "nobody queued at the fast-food shop";

  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  // Read after the wait for customers, since their payments may have changed the starting 5000.
  // The price is then checked as a difference.
  const int gold = HuoAllData::ShowGard();
  ASSERT_EQ(g.press(fit("Buy/Button")), "");
  EXPECT_EQ(HuoAllData::ShowGard(), gold - 330) << "the row's gold, paid at once";
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 5) << "the level waits for the job";
  EXPECT_EQ(HuoAllData::ShowKFCADDLevel(), 60);
  EXPECT_TRUE(kfc.AllCanShows.empty()) << "the queue was sent away";
  EXPECT_TRUE(kfc.ShowIng->activeInHierarchy()) << "the fitting-out sign";
  EXPECT_FALSE(g.shown(fit("Buy")));
  EXPECT_TRUE(g.shown(fit("Skip")));
  EXPECT_EQ(g.text(fit("Skip/Diamond/Price")), "10");
  // Ten one-second ticks take the countdown from 60 to 50; the extra 0.05 s carries the run past
  // the tenth tick.
  g.runSeconds(10.05);
  EXPECT_EQ(g.text(fit("Skip/Time")), "50");

  // Quit for half a minute: the job goes on less the time away.
  g.quit();
  // The clock moves while the game is closed, so the relaunch must take these 30 s off the 50 that
  // were left.
  g.clock.advance(30);
  g.relaunch();
  g.runSeconds(1);
  const int left = HuoAllData::ShowKFCADDLevel();
  // A range, not one number: 60 - 10 - 30 gives 20 at most, and the relaunch and the second run
  // after it may use up a few more.
  EXPECT_GE(left, 17);
  EXPECT_LE(left, 20);
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  EXPECT_TRUE(g.shown(fit("Skip")));
  EXPECT_EQ(g.text(fit("Skip/Time")), std::to_string(HuoAllData::ShowKFCADDLevel()));

  // The room finishes it while the page is shown: effect 2 once, the next row.
  for (int i = 0; i < (left + 3) * 60 && HuoAllData::ShowKFCLevel() == 5; ++i) g.step();
  // The loop above ends on the step where the level first changes, or gives up three seconds after
  // the job was due. One more step lets the page show the new row before it is checked.
  g.step();
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 6);
  EXPECT_EQ(HuoAllData::ShowKFCADDLevel(), 0);
  EXPECT_TRUE(g.shown(fit("Effect2")));
  EXPECT_TRUE(g.shown(fit("Buy")));
  EXPECT_EQ(g.text(fit("Level")), "6");
}

// Each case runs in a fresh game with a 60 s job started from level 5, so a finished job reads
// level 6 with countdown 0 and an unfinished one level 5 with countdown 60.
TEST(ShopPanels, ARunningJobIsFinishedByDiamondsOrByAnAdOnce) {
  struct Case {
    const char* what;
    bool ads;
    int diamonds;
    bool finished;
  };
  const Case cases[] = {
      {"exactly the diamond price", false, 10, true},
      {"one diamond short", false, 9, false},
      {"ads off: the ad button finishes at once", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelGame g;
    g.launch([&] {
      setBalances(5000, 200, 500, c.diamonds);
      for (int i = 0; i < 5; ++i) HuoAllData::ChangeKFCLevel();
    });
    GameMain::Ins->GuangGaoKaiGuan = c.ads;
    ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
    ASSERT_EQ(g.press(fit("Buy/Button")), "");
    ASSERT_EQ(HuoAllData::ShowKFCADDLevel(), 60);
    const size_t m = g.mark();
    // The button is chosen by the wording of the case: a label containing "ad button" presses the
    // ad, any other the diamonds. Rewording a label can therefore change what its case tests.
    const bool byAd = std::string(c.what).find("ad button") != std::string::npos;
    ASSERT_EQ(g.press(fit(byAd ? "Skip/Ad" : "Skip/Diamond")), "");
    EXPECT_EQ(HuoAllData::ShowKFCLevel(), c.finished ? 6 : 5);
    EXPECT_EQ(HuoAllData::ShowKFCADDLevel(), c.finished ? 0 : 60);
    // Diamonds are spent only when they finish the job: 10 become 0, 9 stay 9, and the ad case
    // keeps its 0.
    EXPECT_EQ(HuoAllData::ShowZuanShi(), byAd || !c.finished ? c.diamonds : 0);
    EXPECT_EQ(g.shown(fit("Effect2")), c.finished);
    if (byAd) EXPECT_TRUE(g.eventsSince(m).empty()) << "no analytics with ads off";
    // Two seconds give the room's own countdown time to tick again, which would raise the level to
    // 7 if the finished job were still counted.
    g.runSeconds(2);
    EXPECT_EQ(HuoAllData::ShowKFCLevel(), c.finished ? 6 : 5) << "the room's pending tick raises nothing more";
  }
}

TEST(ShopPanels, AnAdRewardAfterTheJobEndedRaisesNothingAndASecondRequestIsRefused) {
  PanelGame g;
  g.launch([] {
    setBalances(5000, 200, 500);
    for (int i = 0; i < 5; ++i) HuoAllData::ChangeKFCLevel();
  });
  // With ads on, the press starts an ad that stays open until finishAd, which leaves room to end
  // the job in between.
  GameMain::Ins->GuangGaoKaiGuan = true;
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  ASSERT_EQ(g.press(fit("Buy/Button")), "");
  const size_t m = g.mark();
  ASSERT_EQ(g.press(fit("Skip/Ad")), "");
  ASSERT_EQ(g.press(fit("Skip/Ad")), "");
  auto events = g.eventsSince(m);
  EXPECT_EQ(std::count(events.begin(), events.end(), "<ad>"), 1) << "one ad at a time";
  // The room ends the job while the ad plays.
  g.shop(AllRoomToBuy::RoomToKFCmain).timeToKFC = 1;
  // Together with the room's timer set above, this brings the 60 s job to its last second, so the
  // 1.5 s run ends it and raises the level to 6 before the ad does.
  HuoAllData::ChangeKFCADDLevel(1);
  g.runSeconds(1.5);
  ASSERT_EQ(HuoAllData::ShowKFCLevel(), 6);
  g.finishAd(true);
  g.runSeconds(1);
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 6) << "the late reward raised nothing";
  // The ad's end is still reported, as the last event, even though its reward had nothing left to
  // finish.
  EXPECT_EQ(g.eventsSince(m).back(), "gt_exad_show_end:fixtures_speedup=0");
}

TEST(ShopPanels, StaffAreHiredWithThePreviewAndThenTrained) {
  PanelGame g;
  g.launch([] {
    setBalances(5000, 200, 500);
    HuoAllData::ChangeKFCLevel();
  });
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  ASSERT_EQ(g.press(fit("Tabs/ToDianYuan")), "");
  ASSERT_TRUE(g.shown(staff("")));
  EXPECT_TRUE(g.shown(staff("Hire")));
  EXPECT_EQ(g.text(staff("Hire/Gold")), "300");
  EXPECT_TRUE(panels::previewShown()) << "the staff to hire stand on the preview stage";
  // The stage's camera draws the clerk into the page's preview picture.
  {
    // The draw list is built directly from the world, so the preview is checked by its draw
    // commands and no window is needed.
    engine::render::DrawList list;
    engine::render::DrawListBuilder().build(*g.world, list);
    const engine::GameObject* stage = GameMain::Ins->Three.get();
    engine::GameObject* picture = g.at(staff("Preview"));
    ASSERT_TRUE(stage && picture);
    engine::Rect pr = engine::RectTransform::of(*picture)->screenRect();
    const float h = static_cast<float>(g.world->screen().height);
    // The interface measures y up from the bottom and draw commands measure it down from the top,
    // so the top edge is the height less yMax. On a 960 high screen, a picture whose yMax is 700
    // starts at 260.
    const engine::render::PixelRect box{pr.x, h - pr.yMax(), pr.width, pr.height};
    int inside = 0;
    for (const engine::render::DrawCmd& c : list.cmds)
      if (c.source && c.source->isChildOf(stage) && c.kind == engine::render::CmdKind::Shape) {
        // A rectangle equals its intersection with the box only when it lies wholly inside it.
        EXPECT_EQ(engine::render::intersect(c.rect, box), c.rect) << "within the picture";
        ++inside;
      }
    // The count also guards the loop: with no shape found, the check inside it would pass without
    // testing anything.
    EXPECT_EQ(inside, 1) << "the clerk, once";
  }
  // The fit-out tab and back: the preview goes and comes back.
  ASSERT_EQ(g.press(staff("Tabs/ToDianPu")), "");
  EXPECT_FALSE(panels::previewShown());
  ASSERT_EQ(g.press(fit("Tabs/ToDianYuan")), "");
  EXPECT_TRUE(panels::previewShown());

  ASSERT_EQ(g.press(staff("Hire/Button")), "");
  EXPECT_FALSE(panels::previewShown());
  EXPECT_FALSE(g.shown(staff("Hire")));
  EXPECT_EQ(HuoAllData::ShowGard(), 5000 - 300);
  EXPECT_EQ(HuoAllData::ShowWood(), 200 - 10);
  // The hire is a timed job of 30 s paid at the press, so the staff level stays 0 until the 31 s
  // run below.
  EXPECT_EQ(HuoAllData::ShowKFCPeoADDLevel(), 30);
  EXPECT_TRUE(g.shown(staff("Skip")));
  g.runSeconds(31);
  EXPECT_EQ(HuoAllData::ShowKFCPeoLevel(), 1);
  EXPECT_TRUE(g.shown(staff("Effect2")));
  EXPECT_FALSE(g.shown(staff("Hire")));
  EXPECT_EQ(g.text(staff("Level")), "1");
  EXPECT_TRUE(g.shop(AllRoomToBuy::RoomToKFCmain).NpcToMeOne) << "the clerk stands in the shop";

  ASSERT_EQ(g.press(staff("Buy/Button")), "");
  EXPECT_EQ(HuoAllData::ShowKFCPeoLevel(), 2) << "an untimed training step";
  EXPECT_EQ(HuoAllData::ShowGard(), 5000 - 300 - 130);
  EXPECT_TRUE(g.shown(staff("Effect1")));
  ASSERT_EQ(g.press("KFC/Panel/Close"), "");
  EXPECT_FALSE(panels::previewShown());
}

// Hiring the first clerk must mark step 6 as done (0 to 1) as well as start the hire's own
// countdown, which is 10 s in this shop.
TEST(ShopPanels, TheSnackShopsHireEndsTutorialStepSix) {
  PanelGame g;
  g.launch([] {
    setBalances(5000, 200, 500);
    HuoAllData::ChangeXMDLevel();
  });
  HuoAllData::ChangeXinShou(6, 0);  // the step runs
  engine::GameObject* mask = g.hud().NewXinShow6.get();
  ASSERT_TRUE(mask);
  const std::string p = "XiaoMaiDian/Panel/";
  ASSERT_EQ(g.tapHall(AllDFianji::小卖店), "");
  ASSERT_EQ(g.press(p + "DianPu/Tabs/ToDianYuan"), "");
  // The mask is switched on by hand after the staff page is up, so that its target can be compared
  // with that page's button.
  mask->setActive(true);
  auto* hole = mask->getComponent<engine::HoleMask>();
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->target(), engine::RectTransform::of(*g.at(p + "DianYuan/Buy/Button")))
      << "the highlight is aimed at the staff page's button";
  mask->setActive(false);  // the mask would take the taps outside its hole
  ASSERT_EQ(g.press(p + "DianYuan/Hire/Button"), "");
  EXPECT_EQ(HuoAllData::ShowXinShou(6), 1);
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_EQ(HuoAllData::ShowXMDPeoADDLevel(), 10);
}

TEST(ShopPanels, TheHireChecksItsCostAtThePressAndClosingRemovesThePreview) {
  PanelGame g;
  g.launch([] {
    setBalances(5000, 5, 500);  // wood short for the hire (10)
    HuoAllData::ChangeKFCLevel();
  });
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  ASSERT_EQ(g.press(fit("Tabs/ToDianYuan")), "");
  EXPECT_FALSE(g.interactable(staff("Hire/Button"))) << "wood short: the hire is off";
  EXPECT_TRUE(g.shown(staff("Hire/Short")));
  // Once wood suffices and the tab is shown again, the hire works...
  HuoAllData::ChangeWood(100, true);
  // Leaving the tab and coming back is what refreshes the page; the wood added above does not by
  // itself switch the button on in this test.
  ASSERT_EQ(g.press(staff("Tabs/ToDianPu")), "");
  ASSERT_EQ(g.press(fit("Tabs/ToDianYuan")), "");
  ASSERT_TRUE(g.interactable(staff("Hire/Button")));
  // ...but gold spent elsewhere after the refresh makes the press itself refuse.
  HuoAllData::ChangeGard(-4900, true);
  // The button is still on from the last refresh, so the press goes through and the handler itself
  // must compare the 100 gold left with the price of 300. The refusal then switches the button
  // off.
  ASSERT_EQ(g.press(staff("Hire/Button")), "");
  EXPECT_EQ(HuoAllData::ShowKFCPeoADDLevel(), 0) << "too little gold at the press";
  EXPECT_EQ(HuoAllData::ShowGard(), 100);
  EXPECT_FALSE(g.interactable(staff("Hire/Button")));
  ASSERT_EQ(g.press("KFC/Panel/Close"), "");
  EXPECT_FALSE(panels::previewShown());
}

TEST(ShopPanels, ShortageMarksAreDecidedAgainAtThePress) {
  PanelGame g;
  g.launch([] { setBalances(100, 100, 100); });  // the build costs 600 gold
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  ASSERT_TRUE(g.shown(fit("Short")));
  EXPECT_EQ(g.text(fit("Short")), "金币不足！");
  // The shortage mark was decided at opening with 100 gold against 600. With 1100 at the press the
  // build goes through and leaves 500.
  HuoAllData::ChangeGard(1000, true);  // gold arrives while the page is open
  ASSERT_EQ(g.press(fit("Buy/Button")), "");
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 1) << "the press counts the gold that arrived";
  EXPECT_EQ(HuoAllData::ShowGard(), 500);
}

TEST(ShopPanels, TrainingChecksTheWoodItPays) {
  PanelGame g;
  g.launch([] {
    setBalances(5000, 0, 500);
    HuoAllData::ChangeKFCLevel();
    HuoAllData::ChangeKFCPeoLevel();
  });
  // A staff row that asks for wood (the shipped rows above level 0 ask none).
  ShopData& data = *g.shop(AllRoomToBuy::RoomToKFCmain).tmpMyData.get();
  ASSERT_EQ(g.tapHall(AllDFianji::KFC), "");
  // Changed in the room's live data before the staff tab is shown, so the page's refresh already
  // compares 30 with the player's 0 wood.
  data.tmpPeoData.Wood = 30;
  ASSERT_EQ(g.press(fit("Tabs/ToDianYuan")), "");
  EXPECT_EQ(g.text(staff("Short")), "木材不足！");
  ASSERT_EQ(g.press(staff("Buy/Button")), "");
  // Gold and tickets are plentiful here, so the missing wood alone must stop the training.
  EXPECT_EQ(HuoAllData::ShowKFCPeoLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowWood(), 0) << "the wood never went below zero";
}

}  // namespace

// The security check, ticket hall and ATM panels, the ATM cash-out and the specialty warehouse,
// driven as a player would; and the pages' edge cases as tables of levels and balances.
#include <gtest/gtest.h>

#include "hall/ATMData.h"
#include "hall/JInZhanRoom.h"
#include "hall/OutMoney.h"
#include "hall/RoomToShouPiao.h"
#include "panel_game.h"
#include "panels/CashOut.h"
#include "panels/FacilityPages.h"
#include "panels/Warehouse.h"

namespace {

using panels_test::PanelGame;
using panels_test::setBalances;

using panels_test::raiseTo;

// The level is raised before the page opens, so the buy runs from 10 to 11 and every figure can be
// checked on both sides of it: the Speed label goes from 4.45S to 4.22S while the live data's
// Speed must fall too.
TEST(FacilityPanels, TheSecurityCheckIsUpgradedAndScansFaster) {
  PanelGame g;
  g.launch([] {
    setBalances(100000, 5000, 5000);
    raiseTo(HuoAllData::ShowAnJianLevel, HuoAllData::ChangeAnJianLevel, 10);
  });
  // raiseTo gives up silently after 40 calls, so the level is confirmed here before anything rests
  // on it.
  ASSERT_EQ(HuoAllData::ShowAnJianLevel(), 10);
  AnJianData& data = *g.hall().tmpJinZhan->tmpMeData.get();
  // Copied by value, because `data` is a reference to the live facility data and would show the
  // new speed after the buy.
  const float before = data.tmpAnJianData.Speed;
  ASSERT_EQ(g.tapHall(AllDFianji::安检), "");
  EXPECT_EQ(g.cameraEvents, std::vector<bool>{false});
  EXPECT_EQ(g.text("AnJian/Panel/Level"), "10");
  EXPECT_EQ(g.text("AnJian/Panel/Speed"), "4.45S");
  EXPECT_EQ(g.text("AnJian/Panel/Band/Big"), "10 / 20");
  EXPECT_EQ(g.text("AnJian/Panel/Band/Hint"), "20级解锁新的安检站");
  // Taken after the panel has opened, so the event list below holds just what the buy sends.
  const size_t m = g.mark();
  ASSERT_EQ(g.press("AnJian/Panel/Buy"), "");
  EXPECT_EQ(HuoAllData::ShowAnJianLevel(), 11);
  EXPECT_LT(data.tmpAnJianData.Speed, before) << "the scanner works faster";
  EXPECT_EQ(data.tmpAnJianData.figure, 2) << "the hall shows the next security tier";
  EXPECT_EQ(g.text("AnJian/Panel/Speed"), "4.22S");
  // The event carries the level the buy started from, 10, although the saved level already reads
  // 11.
  EXPECT_EQ(g.eventsSince(m), std::vector<std::string>{"gt_Lobby_inspect:lev=10"});
  EXPECT_TRUE(g.shown("AnJian/Panel/Effect1"));
}

// Level 10 is the last with one window. The buy to 11 opens the second and also shortens the first
// one's time, from 2.38 to 2.31, while the third stays locked.
TEST(FacilityPanels, TheTicketHallOpensItsSecondWindowAndLabelsEachWindow) {
  PanelGame g;
  g.launch([] {
    setBalances(100000, 5000, 5000);
    raiseTo(HuoAllData::ShowShouPiaoLevel, HuoAllData::ChangeShouPiaoLevel, 10);
  });
  ASSERT_EQ(HuoAllData::ShowShouPiaoLevel(), 10);
  ASSERT_EQ(g.tapHall(AllDFianji::购票厅), "");
  const std::string p = "GouPiaoTing/Panel/";
  EXPECT_EQ(g.text(p + "Window1"), "2.38");
  EXPECT_EQ(g.text(p + "Window2"), "未解锁");
  EXPECT_EQ(g.text(p + "Window3"), "未解锁");
  ASSERT_EQ(g.press(p + "Buy"), "");
  ShouPiaoData& office = *g.hall().tmpShowPiaoMain->tmpMeData.get();
  // A window counts as open when its own entry in Speed is above zero; index 1 is the second
  // window.
  EXPECT_GT(office.tmpShouPiaoData.Speed[1], 0) << "a second ticket window serves";
  EXPECT_EQ(g.text(p + "Window1"), "2.31");
  EXPECT_EQ(g.text(p + "Window2"), "2.31");
  EXPECT_EQ(g.text(p + "Window3"), "未解锁");
  // Compared with the live price after the buy, so a label still showing the old price would fail
  // unless both prices were equal.
  EXPECT_EQ(g.text(p + "BuyMoney"), std::to_string(office.tmpShouPiaoData.Price));
}

// With all balances at zero the buy cannot go through, yet pressing the button must still finish
// step 5. The flag moves from 0 to 1 while the ticket hall stays at level 1, which separates the
// tutorial's progress from the purchase.
TEST(FacilityPanels, TheTicketHallsBuyEndsTutorialStepFiveEvenWhenShort) {
  PanelGame g;
  g.launch([] { setBalances(0, 0, 0); });
  HuoAllData::ChangeXinShou(5, 0);  // the step runs
  g.router().GetrOut(AllDFianji::购票厅, nullptr);
  // The panel is opened through the router instead of tapHall, so the second that tapHall would
  // allow for the slide has to be run here.
  g.runSeconds(1);
  ASSERT_EQ(HuoAllData::ShowXinShou(5), 0);
  ASSERT_EQ(g.press("GouPiaoTing/Panel/Buy"), "");
  EXPECT_EQ(HuoAllData::ShowXinShou(5), 1);
  EXPECT_EQ(HuoAllData::ShowShouPiaoLevel(), 1);
}

TEST(FacilityPanels, TheAtmIsUpgradedToAHigherRate) {
  PanelGame g;
  g.launch([] { setBalances(100000, 5000, 5000); });
  ATMData& atm = *g.hall().tmpATM.get();
  // Kept as plain ints, since `atm` refers to live data that the four buys below change.
  const int single = atm.tmpATMData.Single, ceiling = atm.tmpATMData.Ceiling;
  ASSERT_EQ(g.tapHall(AllDFianji::ATM), "");
  EXPECT_EQ(g.text("ATM/Panel/UpDoon"), std::to_string(ceiling));
  EXPECT_EQ(g.text("ATM/Panel/Speed"), std::to_string(atm.tmpATMData.Time) + "S");
  // Four buys from the starting level 1 give level 5. An ASSERT inside the loop stops the test at
  // the first press that is refused.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(g.press("ATM/Panel/Buy"), "");
  EXPECT_EQ(HuoAllData::ShowATMLevel(), 5);
  EXPECT_GT(atm.tmpATMData.Single, single);
  EXPECT_GT(atm.tmpATMData.Ceiling, ceiling);
  EXPECT_EQ(g.text("ATM/Panel/UpDoon"), std::to_string(atm.tmpATMData.Ceiling));
}

// The level reached decides the effect: 9 to 10 and 19 to 20 play Effect2, while neighbours such
// as 8 to 9 and 10 to 11 play Effect1. The two checks on the effects are opposites, so showing
// both or neither fails.
TEST(FacilityPanels, MilestoneLevelsPlayTheSecondEffect) {
  struct Case {
    int from;  // the saved level before the buy
    bool milestone;
  };
  const Case cases[] = {{1, false}, {8, false}, {9, true}, {10, false}, {19, true}, {20, false}, {28, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("from level " + std::to_string(c.from));
    // A new game for each case, so an effect left showing by the previous buy cannot satisfy the
    // next check.
    PanelGame g;
    g.launch([&] {
      setBalances(1000000, 100000, 100000);
      raiseTo(HuoAllData::ShowATMLevel, HuoAllData::ChangeATMLevel, c.from);
    });
    ASSERT_EQ(g.tapHall(AllDFianji::ATM), "");
    ASSERT_EQ(g.press("ATM/Panel/Buy"), "");
    EXPECT_EQ(g.shown("ATM/Panel/Effect2"), c.milestone);
    EXPECT_EQ(g.shown("ATM/Panel/Effect1"), !c.milestone);
    EXPECT_TRUE(g.shown("ATM/Panel/LevelUp"));
  }
}

TEST(FacilityPanels, TierPicturesFollowEachPanelsBands) {
  struct Case {
    AllDFianji id;
    const char* panel;
    // The read and change functions travel as a pair to raiseTo, which lets one loop drive three
    // different facilities. A row that mixed two facilities would call the wrong change until the
    // guard ran out.
    int (*show)();
    void (*change)();
    int level;
    const char* sprite;
  };
  // The rows sit on both sides of a boundary where the panels differ: at level 10 the security
  // check already shows its second picture, but the ticket hall still shows its first and changes
  // at 11.
  const Case cases[] = {
      {AllDFianji::安检, "AnJian", HuoAllData::ShowAnJianLevel, HuoAllData::ChangeAnJianLevel, 9, "UI/Facility/AnJian1"},
      {AllDFianji::安检, "AnJian", HuoAllData::ShowAnJianLevel, HuoAllData::ChangeAnJianLevel, 10, "UI/Facility/AnJian2"},
      {AllDFianji::ATM, "ATM", HuoAllData::ShowATMLevel, HuoAllData::ChangeATMLevel, 10, "UI/Facility/ATM2"},
      {AllDFianji::ATM, "ATM", HuoAllData::ShowATMLevel, HuoAllData::ChangeATMLevel, 20, "UI/Facility/ATM3"},
      {AllDFianji::购票厅, "GouPiaoTing", HuoAllData::ShowShouPiaoLevel, HuoAllData::ChangeShouPiaoLevel, 10,
       "UI/Facility/GouPiaoTing1"},
      {AllDFianji::购票厅, "GouPiaoTing", HuoAllData::ShowShouPiaoLevel, HuoAllData::ChangeShouPiaoLevel, 11,
       "UI/Facility/GouPiaoTing2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + " at " + std::to_string(c.level));
    PanelGame g;
    g.launch([&] { raiseTo(c.show, c.change, c.level); });
    ASSERT_EQ(g.tapHall(c.id), "");
    EXPECT_EQ(g.sprite(std::string(c.panel) + "/Panel/Hand"), c.sprite);
  }
}

TEST(FacilityPanels, AtTheCapABuySendsItsEventAndChangesNothing) {
  PanelGame g;
  g.launch([] {
    setBalances(1000000, 100000, 100000);
    // From level 1 this takes 29 changes, which fits within raiseTo's limit of 40.
    raiseTo(HuoAllData::ShowAnJianLevel, HuoAllData::ChangeAnJianLevel, 30);
  });
  ASSERT_EQ(HuoAllData::ShowAnJianLevel(), 30);
  ASSERT_EQ(g.tapHall(AllDFianji::安检), "");
  EXPECT_FALSE(g.shown("AnJian/Panel/Buy")) << "the buy button is hidden at 30";
  EXPECT_EQ(g.text("AnJian/Panel/Band/Hint"), "恭喜你，已到最高级");
  // Below the cap this text reads like "20 / 30"; at the cap there is no next band, so it must be
  // empty.
  EXPECT_EQ(g.text("AnJian/Panel/Band/Big"), "");
}

TEST(FacilityPanels, BandsHintsAndShortageLabelsOnThePage) {
  struct Case {
    int level;  // security check
    int gold, wood, tickets;
    const char* big;
    const char* hint;
    // Progress inside the current band of ten: level 9 gives 0.9, and level 10 starts the next
    // band at 0.0 instead of filling the old one to 1.0.
    float fill;
    const char* label;  // empty: no shortage shown
    bool goldRed, ticketRed;
  };
  // With several shortages the label names the last one in the order gold, wood, tickets, but the
  // marks stay independent. With gold and wood at 0 it names wood while the gold cost is still
  // red; with all three at 0 it names tickets and both checked costs are red.
  const Case cases[] = {
      {9, 100000, 10000, 10000, "9 / 10", "10级解锁新的安检站", 0.9f, "", false, false},
      {10, 100000, 10000, 10000, "10 / 20", "20级解锁新的安检站", 0.0f, "", false, false},
      {20, 100000, 10000, 10000, "20 / 30", "30级解锁新的安检站", 0.0f, "", false, false},
      {9, 0, 10000, 10000, "9 / 10", "10级解锁新的安检站", 0.9f, "金币不足！", true, false},
      {9, 0, 0, 10000, "9 / 10", "10级解锁新的安检站", 0.9f, "木材不足！", true, false},
      {9, 0, 0, 0, "9 / 10", "10级解锁新的安检站", 0.9f, "车票不足！", true, true},
      {9, 100000, 10000, 0, "9 / 10", "10级解锁新的安检站", 0.9f, "车票不足！", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " balance " + std::to_string(c.gold) + "/" +
                 std::to_string(c.wood) + "/" + std::to_string(c.tickets));
    PanelGame g;
    g.launch([&] {
      setBalances(c.gold, c.wood, c.tickets);
      raiseTo(HuoAllData::ShowAnJianLevel, HuoAllData::ChangeAnJianLevel, c.level);
    });
    ASSERT_EQ(g.tapHall(AllDFianji::安检), "");
    const std::string p = "AnJian/Panel/";
    EXPECT_EQ(g.text(p + "Band/Big"), c.big);
    EXPECT_EQ(g.text(p + "Band/Hint"), c.hint);
    EXPECT_NEAR(g.fill(p + "Band/Bar"), c.fill, 1e-5);
    // The first character tells an empty label from a filled one, so a row with "" expects the
    // shortage mark to be hidden.
    EXPECT_EQ(g.shown(p + "Short"), *c.label != 0);
    if (*c.label) EXPECT_EQ(g.text(p + "Short"), c.label);
    auto* page = g.component<NewUI_AnJian>("AnJian");
    // The page's own tmpWoodNo is the shortage colour for the gold and ticket costs as well, so
    // the test needs no colour value of its own.
    EXPECT_EQ(g.colour(p + "Cost/Gold") == page->costs.tmpWoodNo, c.goldRed);
    EXPECT_EQ(g.colour(p + "Cost/Ticket/Text") == page->costs.tmpWoodNo, c.ticketRed);
    const int level = HuoAllData::ShowAnJianLevel();
    // The press must be accepted even when short; the refusal shows in the level, which then stays
    // the same.
    ASSERT_EQ(g.press(p + "Buy"), "");
    EXPECT_EQ(HuoAllData::ShowAnJianLevel(), level + (*c.label ? 0 : 1)) << "a shortage only shakes the marks";
  }
}

TEST(CashOut, CollectingTakesTheAtmsGoldCountsItAndFliesTenCoins) {
  PanelGame g;
  g.launch([] { setBalances(1000, 0, 0); });
  HuoAllData::ChangeATMGold(120, true);
  const int earned = HuoAllData::ShowMERenWu1(), cashOuts = HuoAllData::ShowRenwU19_33(33);
  ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗), "");
  // Read after the pop-up has opened, because the ATM can earn more during the second that tapHall
  // runs.
  const int waiting = HuoAllData::ShowATMGold();
  EXPECT_EQ(g.text("ATM2/Panel/Money"), std::to_string(waiting));
  ASSERT_EQ(g.press("ATM2/Panel/Collect"), "");
  EXPECT_EQ(HuoAllData::ShowGard(), 1000 + waiting);
  EXPECT_EQ(HuoAllData::ShowATMGold(), 0);
  // The counter rises by twice the amount: collecting 120 adds 240 to it but 120 to the balance.
  // The clamp makes a negative earlier reading count as 0.
  EXPECT_EQ(HuoAllData::ShowMERenWu1(), std::max(earned, 0) + 2 * waiting) << "once through the gold, once more";
  EXPECT_EQ(HuoAllData::ShowRenwU19_33(33), std::max(cashOuts, 0) + 1);
  auto* popup = g.component<Newui_ATM2>("ATM2");
  EXPECT_EQ(popup->coinsWaiting(), 10);
  EXPECT_FALSE(popup->IsOpen());
  // They come out of the ATM's slot, above its floor, not from under the hall.
  const engine::Vec3 atm = g.hall().tmpATM->gameObject().transform().position();
  int shown = 0;
  // Picks out the coins of this flight: children named Money that have no OutMoney, or one already
  // destroyed. A Money object with a live OutMoney is a coin still to be picked up and must not be
  // counted.
  for (const engine::GameObject* c : g.hall().gameObject().children())
    if (const auto* pickup = c->getComponent<OutMoney>(); c->name() == "Money" && (!pickup || pickup->destroyed())) {
      ++shown;
      EXPECT_GT(c->transform().position().y, atm.y + 0.3f);
      EXPECT_LT(c->transform().position().y, atm.y + 1.6f);
    }
  EXPECT_EQ(shown, 10);
  // One coin every 0.15 s (a timer ends on the frame after its time).
  g.runSeconds(0.8);
  // At 0.15 s a coin, 0.8 s lets about five of the ten go. The range of 4 to 6 absorbs the frame
  // by which each timer may run over.
  EXPECT_GE(popup->coinsWaiting(), 4);
  EXPECT_LE(popup->coinsWaiting(), 6);
  // This makes 1.8 s in total, more than the 1.5 s that ten coins nominally need, which leaves
  // room for the late frames.
  g.runSeconds(1.0);
  EXPECT_EQ(popup->coinsWaiting(), 0) << "the last coin flew, the pop-up long closed";
  EXPECT_FALSE(g.shown("ATM2"));
}

// Both ways must end with the same result, twice the ATM's gold in the balance and an empty ATM.
// They differ in when it is paid: at the press with ads off, and after finishAd(true) with ads on.
TEST(CashOut, TheDoubleCollectsTwiceAfterAVerifiedAdOrAtOnceWithAdsOff) {
  for (bool ads : {false, true}) {
    SCOPED_TRACE(ads ? "ads on" : "ads off");
    PanelGame g;
    g.launch([] { setBalances(0, 0, 0); });
    // At the ATM's ceiling, so nothing accrues while the ad plays.
    const int full = g.hall().tmpATM->tmpATMData.Ceiling;
    HuoAllData::ChangeATMGold(full, true);
    GameMain::Ins->GuangGaoKaiGuan = ads;
    ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗), "");
    const size_t m = g.mark();
    ASSERT_EQ(g.press("ATM2/Panel/Double"), "");
    if (ads) {
      EXPECT_EQ(HuoAllData::ShowGard(), 0) << "nothing before the ad is verified";
      EXPECT_TRUE(g.shown("ATM2")) << "the pop-up waits for the ad";
      g.finishAd(true);
      g.runSeconds(1);
    }
    EXPECT_EQ(HuoAllData::ShowGard(), 2 * full);
    EXPECT_EQ(HuoAllData::ShowATMGold(), 0);
    auto events = g.eventsSince(m);
    // With ads on only the first event is fixed, so later ones may follow it; with ads off the
    // press must send none.
    if (ads)
      EXPECT_EQ(events.front(), "gt_ad_button_click:lev=0");
    else
      EXPECT_TRUE(events.empty());
  }
}

TEST(CashOut, AnUnverifiedAdGrantsNothingAndAnEmptyAtmOnlyCountsTheCashOut) {
  PanelGame g;
  g.launch([] { setBalances(0, 0, 0); });
  HuoAllData::ChangeATMGold(120, true);
  GameMain::Ins->GuangGaoKaiGuan = true;
  ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗), "");
  ASSERT_EQ(g.press("ATM2/Panel/Double"), "");
  g.finishAd(false);
  g.runSeconds(2);
  EXPECT_EQ(HuoAllData::ShowGard(), 0);
  EXPECT_TRUE(g.shown("ATM2"));
  // The refused ad left the pop-up open and the gold uncollected, so the ATM is emptied here
  // before the same pop-up is used for the second half of the test.
  HuoAllData::ChangeATMGold(0, true);
  const int cashOuts = std::max(HuoAllData::ShowRenwU19_33(33), 0);
  ASSERT_EQ(g.press("ATM2/Panel/Collect"), "");
  EXPECT_EQ(HuoAllData::ShowRenwU19_33(33), cashOuts + 1);
  EXPECT_EQ(g.component<Newui_ATM2>("ATM2")->coinsWaiting(), 0) << "no coins for an empty ATM";
}

TEST(CashOut, TwoOverlappingFlightsEachCountTheirOwnCoins) {
  PanelGame g;
  g.launch([] { setBalances(0, 0, 0); });
  auto* popup = static_cast<Newui_ATM2*>(nullptr);
  HuoAllData::ChangeATMGold(50, true);
  ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗), "");
  popup = g.component<Newui_ATM2>("ATM2");
  // Each amount is read just before its own collect, so whatever the ATM earned while the pop-up
  // opened is included in the final sum.
  int collected = HuoAllData::ShowATMGold();
  ASSERT_EQ(g.press("ATM2/Panel/Collect"), "");
  HuoAllData::ChangeATMGold(60, true);
  // A settle of 0.5 s instead of the usual 1.0 keeps the first flight in the air: about three of
  // its ten coins leave in that time and about seven remain.
  ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗, 0.5), "");
  collected += HuoAllData::ShowATMGold();
  const int firstLeft = popup->coinsWaiting();
  ASSERT_GT(firstLeft, 0) << "the first flight still runs";
  ASSERT_EQ(g.press("ATM2/Panel/Collect"), "");
  EXPECT_EQ(popup->coinsWaiting(), firstLeft + 10) << "the second collect flies ten coins of its own";
  // Allows 0.17 s a coin, the 0.15 s interval plus the late frame, so the first flight can finish.
  // With seven left that is 1.24 s, in which the second flight also sends at least seven of its
  // ten, leaving three or fewer but not none.
  g.runSeconds(firstLeft * 0.17 + 0.05);
  EXPECT_LE(popup->coinsWaiting(), 10 - firstLeft) << "each flight took only its own coins";
  EXPECT_GT(popup->coinsWaiting(), 0);
  g.runSeconds(2.0);
  EXPECT_EQ(popup->coinsWaiting(), 0);
  EXPECT_EQ(HuoAllData::ShowGard(), collected);
}

TEST(CashOut, ReopenedWhileItSlidesOutItComesBackToItsOwnHome) {
  PanelGame g;
  g.launch([] { setBalances(0, 0, 0); });
  ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗), "");
  auto* popup = g.component<Newui_ATM2>("ATM2");
  // Saved before the close starts. If reopening took the half-way position as the new home, the
  // last comparison would show the difference.
  const engine::Vec3 home = popup->tmpMEShow;
  ASSERT_EQ(g.press("ATM2/Panel/Close"), "");
  g.runSeconds(popup->slideTime() * 0.4);  // the panel is half-way out
  ASSERT_EQ(g.tapHall(AllDFianji::ATM弹窗), "");
  EXPECT_TRUE(popup->settled());
  EXPECT_TRUE(g.shown("ATM2/Panel")) << "the old close's hide did not run";
  EXPECT_EQ(g.at("ATM2/Panel")->transform().localPosition(), home);
}

// Goods open one level behind the mini-game: level 2 opens one, level 21 opens twenty, and the
// finished state, which reads -1, opens all 21.
TEST(Warehouse, SlotsOpenWithTheMiniGameLevelAndShowTheGoodsCard) {
  struct Case {
    int level;  // saved mini-game level (-1 after the last)
    int open;   // goods open
  };
  const Case cases[] = {{1, 0}, {2, 1}, {21, 20}, {-1, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mini-game level " + std::to_string(c.level));
    PanelGame g;
    g.launch([&] {
      setBalances(100000, 10000, 10000);
      HuoAllData::ChangeTeChanDianLevel();
      // The change function takes a difference. For the -1 row the target is 22, one past the last
      // level, and the clamp treats a current reading of -1 as 0 so that the difference is not one
      // too large.
      HuoAllData::ChangeLeve((c.level == -1 ? 22 : c.level) - std::max(HuoAllData::ShowLeves(), 0));
    });
    ASSERT_EQ(g.tapHall(AllDFianji::特产), "");
    EXPECT_EQ(g.text("TeChanDian/Panel/DianPu/RongLiang"), "26") << "the level-1 capacity";
    EXPECT_EQ(g.text("TeChanDian/Panel/DianPu/Te"), "10%");
    ASSERT_EQ(g.press("TeChanDian/Panel/DianPu/Tabs/ToCangKu"), "");
    ASSERT_TRUE(g.shown("TeChanDian/Panel/CangKu"));
    int open = 0;
    for (int i = 1; i <= 21; ++i) {
      const std::string slot = "TeChanDian/Panel/CangKu/Slots/Slot" + std::to_string(i);
      const bool isOpen = g.interactable(slot);
      // The lock picture and the button state must be opposites on every slot, so a slot that is
      // locked but pressable fails even if the count is right.
      EXPECT_EQ(g.shown(slot + "/Lock"), !isOpen);
      open += isOpen;
    }
    EXPECT_EQ(open, c.open);
    // The goods card is reached through Slot1, which is locked in the level 1 case.
    if (c.open > 0) {
      ASSERT_EQ(g.press("TeChanDian/Panel/CangKu/Slots/Slot1"), "");
      g.runSeconds(1);
      EXPECT_EQ(g.text("TeChanDian/Panel/CangKu/Card/MEShow/Name"), "北京烤鸭");
      EXPECT_EQ(g.sprite("TeChanDian/Panel/CangKu/Card/MEShow/Hand"), "UI/TeChan/TeChan_01");
      EXPECT_TRUE(g.interactable("TeChanDian/Panel/CangKu/Card/MEShow/GoBick"));
      ASSERT_EQ(g.press("TeChanDian/Panel/CangKu/Card/MEShow/GoBick"), "");
      g.runSeconds(1);
      EXPECT_FALSE(g.shown("TeChanDian/Panel/CangKu/Card/MEShow"));
    }
  }
}

TEST(Warehouse, SlotsBeyondTheGoodsTableStayLocked) {
  PanelGame g;
  g.launch([] {
    setBalances(100000, 10000, 10000);
    HuoAllData::ChangeTeChanDianLevel();
    HuoAllData::ChangeLeve(22);  // every level done: every good open
  });
  // Cut after launch and before the page opens, so the level would allow 21 goods while the table
  // has 18. Slots 19 to 21 must then stay locked, the smaller of the two limits deciding.
  GameMain::Ins->tmpShowTeChanWuPian.dataArray.resize(18);
  ASSERT_EQ(g.tapHall(AllDFianji::特产), "");
  ASSERT_EQ(g.press("TeChanDian/Panel/DianPu/Tabs/ToCangKu"), "");
  for (int i = 1; i <= 21; ++i) {
    const std::string slot = "TeChanDian/Panel/CangKu/Slots/Slot" + std::to_string(i);
    EXPECT_EQ(g.interactable(slot), i <= 18) << slot;
  }
}

}  // namespace

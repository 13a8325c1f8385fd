// The fragment panel as a player meets it: the HUD's fragments button opens it on the character
// tab, fragments found in matches buy the eight upgrades level by level up to the cap, and the
// red dot on the fragments button says whether anything can be bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/progress_rows.h"
#include "hall/Purchases.h"
#include "hud/NewUI_SuiPian.h"
#include "hud_game.h"

namespace {

using hud_test::HudGame;

// Relative to HudGame::root, the hall HUD, since the fixture's readers put that prefix on the
// paths they are given. The trailing slash lets callers append a child name directly.
constexpr const char* kPanel = "SuiPianPanel/";
constexpr const char* kOuterDot = "Left/SuiPian/HongDian";

// One panel row as plain data, so a single loop can drive all eight. The function pointers read
// and write the save and hold no game state, so the table outlives each launch.
struct Upgrade {
  const char* tabButton;  // under Up/
  const char* row;        // under Down/
  // The balance is a pool shared by the upgrades on the same tab, not one per row: the first three
  // entries all read ShowjueseSui.
  int (*fragments)();
  void (*give)(int);
  int (*level)();
  void (*setLevel)(int);
  // Picks this upgrade's column in a cost row. The row index is the level being left, so
  // dataArray[0] prices the step from 0 to 1 and dataArray[9] the step from 9 to 10.
  int32_t ItemToJSSJ::*cost;
  // Only the event's name. The recorded text adds the level before the purchase, so the first
  // speed upgrade gives "gt_Fragment_speed:lev=0".
  const char* event;
  // What the row says at level 0 and at level 9 with the shipped prop table.
  const char* atFirst;
  const char* atLast;
};

using H = HuoAllData;
// Tests pick entries by position (0 speed, 1 range, 3 smoke, 4 knife, 6 cloud, 7 bomb), so
// reordering changes what they exercise. The expected texts are tied to the shipped values: speed
// goes from 4 to 6 in ten steps of 0.2, hence 5.8 at level 9.
const Upgrade kUpgrades[] = {
    {"ShowJuese", "JueSe/YiSu", H::ShowjueseSui, H::ChangejueseSui, H::ShowYISULevel, H::ChangeYISULevel,
     &ItemToJSSJ::NumberToYD, "gt_Fragment_speed", "当前移动速度为4\n升级后增加为4.2", "当前移动速度为5.8\n升级后增加为6"},
    {"ShowJuese", "JueSe/FanWei", H::ShowjueseSui, H::ChangejueseSui, H::ShowTreeLevel, H::ChangeTreeLevel,
     &ItemToJSSJ::NumberToKSFW, "gt_Fragment_Range", "当前砍树范围为1.5\n升级后增加为1.65", "当前砍树范围为2.85\n升级后增加为3"},
    {"ShowJuese", "JueSe/PinLv", H::ShowjueseSui, H::ChangejueseSui, H::ShowKanshuSuDuLevel, H::ChangeKanshuSuDuLevel,
     &ItemToJSSJ::NumberToKSSD, "gt_Fragment_rate", "当前砍树速度为0.8\n升级后增加为0.76", "当前砍树速度为0.44\n升级后增加为0.4"},
    {"ShowJiChuDaoJu", "JiChu/YanWu", H::ShowPjinengSui, H::ChangePjinengSui, H::ShowYanWuLevel, H::ChangeYanWuLevel,
     &ItemToJSSJ::NumberToYWD, "gt_Props_smoke", "当前烟雾弹持续时间为2\n升级后增加为2.3", "当前烟雾弹持续时间为4.7\n升级后增加为5"},
    {"ShowJiChuDaoJu", "JiChu/Dao", H::ShowPjinengSui, H::ChangePjinengSui, H::ShowDaoLevel, H::ChangeDaoLevel,
     &ItemToJSSJ::NumberToD, "gt_Props_knife", "当前刀的持续时间为4\n升级后增加为4.5", "当前刀的持续时间为8.5\n升级后增加为9"},
    {"ShowJiChuDaoJu", "JiChu/MuGun", H::ShowPjinengSui, H::ChangePjinengSui, H::ShowMuBangLevel, H::ChangeMuBangLevel,
     &ItemToJSSJ::NumberToBZ, "gt_Props_stick", "当前木棍持续时间为4\n升级后增加为4.5", "当前木棍持续时间为8.5\n升级后增加为9"},
    {"ShowGaoJiDaoJu", "GaoJi/WuYun", H::ShowGjinengSui, H::ChangeGjinengSui, H::ShowWuYunLevel, H::ChangeWuYunLevel,
     &ItemToJSSJ::NumberToWY, "gt_senior_lightning", "当前乌云眩晕持续时间为1\n升级后增加为1.1", "当前乌云眩晕持续时间为1.9\n升级后增加为2"},
    {"ShowGaoJiDaoJu", "GaoJi/ZhaDan", H::ShowGjinengSui, H::ChangeGjinengSui, H::ShowBoolLevel, H::ChangeBoolLevel,
     &ItemToJSSJ::NumberToZD, "gt_senior_bomb", "当前炸弹的持续时间为3\n升级后增加为3", "当前炸弹的持续时间为5\n升级后增加为5"},
};

// Without a piece the path ends at the row itself, with no trailing slash. For the knife, "GoUp"
// gives "SuiPianPanel/Down/JiChu/Dao/GoUp".
std::string row(const Upgrade& u, const std::string& piece = "") {
  return std::string(kPanel) + "Down/" + u.row + (piece.empty() ? "" : "/" + piece);
}

// The fragments button shows from 15 tickets.
void launchWithFragmentsButton(HudGame& game, const std::function<void()>& prepare = {}) {
  // The lambda runs in the first launch and the game is then relaunched on the same save, so the
  // HUD under test starts with the tickets and whatever the caller prepared.
  game.launch([&] {
    HuoAllData::ChangeChePiao(20, true);
    if (prepare) prepare();
  });
}

// Opens the panel with the HUD's button and picks the row's tab.
void openOn(HudGame& game, const Upgrade& u) {
  // A failed ASSERT here returns from this helper only. The calling test carries on, so one
  // failure to open can be followed by several failed checks.
  ASSERT_EQ(game.press("Left/SuiPian"), "");
  game.step(2);
  ASSERT_TRUE(game.shown(std::string(kPanel) + "Up"));
  // The panel opens on the character tab, and the chosen tab's button is disabled, so pressing it
  // would be refused. The std::string makes this a comparison of text instead of pointers.
  if (std::string(u.tabButton) != "ShowJuese") {
    ASSERT_EQ(game.press(std::string(kPanel) + "Up/" + u.tabButton), "");
    game.step();
  }
  ASSERT_TRUE(game.shown(row(u)));
}

// Loops that call openOn again close the panel first, because openOn begins at the HUD's button
// and expects to land on the character tab.
void closePanel(HudGame& game) {
  ASSERT_EQ(game.press(std::string(kPanel) + "Up/tmpGoBick"), "");
  game.step(2);
}

// Makes 80 purchases, ten for each row, giving exactly one level's cost each time. Every purchase
// must bring the pool back to zero, or the next level, or the next row on the same tab, would
// start with leftovers.
TEST(FragmentPanel, EachUpgradeIsBoughtAtExactlyItsCostUpToTheCap) {
  HudGame game;
  launchWithFragmentsButton(game);
  const auto& costs = GameMain::Ins->tmpShowJSSJ.dataArray;
  // Ten rows cover levels 0 to 9. Level 10 has no price, which is why the loop stops there and the
  // cap is checked separately.
  ASSERT_EQ(costs.size(), 10u);
  for (const Upgrade& u : kUpgrades) {
    SCOPED_TRACE(u.row);
    ASSERT_EQ(u.fragments(), 0);
    for (int level = 0; level < 10; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      const int cost = costs[static_cast<size_t>(level)].*(u.cost);
      // Paid in before the panel opens, so the row is checked as it looks on opening, not after a
      // refresh while it is shown.
      u.give(cost);
      openOn(game, u);
      EXPECT_EQ(game.text(row(u, "LV")), "LV." + std::to_string(level));
      EXPECT_EQ(game.text(row(u, "tmpShowHand2/OneNumber")), std::to_string(cost));
      EXPECT_EQ(game.text(row(u, "tmpShowHand2/TwoNumber")), "/" + std::to_string(cost));
      if (level == 0) EXPECT_EQ(game.text(row(u, "ShowNextOrNow")), u.atFirst);
      if (level == 9) EXPECT_EQ(game.text(row(u, "ShowNextOrNow")), u.atLast);
      EXPECT_TRUE(game.shown(row(u, "GoUp/tmpOneShengJi")));
      EXPECT_FALSE(game.shown(row(u, "GoUp/tmpTwoBuZu")));
      EXPECT_TRUE(game.shown(row(u, "GoUp/HongDian")));
      const size_t mark = game.mark();
      ASSERT_EQ(game.press(row(u, "GoUp")), "");
      game.step();
      EXPECT_EQ(u.fragments(), 0) << "the cost is spent, no more";
      EXPECT_EQ(u.level(), level + 1);
      EXPECT_EQ(game.eventsSince(mark), (std::vector<std::string>{std::string(u.event) + ":lev=" + std::to_string(level)}));
      closePanel(game);
    }
    openOn(game, u);
    EXPECT_EQ(game.text(row(u, "LV")), "LV.MAX");
    EXPECT_EQ(game.text(row(u, "ShowNextOrNow")), "已满级");
    EXPECT_FALSE(game.shown(row(u, "GoUp"))) << "no buy button at the cap";
    EXPECT_EQ(u.level(), 10);
    closePanel(game);
  }
  // The race reads what was bought, after a new launch too.
  game.build();
  // The rebuilt world shares only the save with the old one, so levels still at 10 prove they were
  // stored there. The costs reference belongs to the earlier launch and is not used past this
  // point.
  game.step();
  for (const Upgrade& u : kUpgrades) EXPECT_EQ(u.level(), 10) << u.row;
}

TEST(FragmentPanel, ARowThatCannotBePaidIsDisabledUntilTheFragmentsReachTheCost) {
  HudGame game;
  launchWithFragmentsButton(game);
  const Upgrade& knife = kUpgrades[4];
  knife.setLevel(4);
  // Row 4 prices the step from level 4 to 5, matching the level just set.
  const int cost = GameMain::Ins->tmpShowJSSJ.dataArray[4].*(knife.cost);
  // With a cost of 1 the balance below would be zero, and the test would show an empty pool
  // instead of one that is a single fragment short.
  ASSERT_GT(cost, 1);
  knife.give(cost - 1);
  openOn(game, knife);
  EXPECT_FALSE(game.interactable(row(knife, "GoUp")));
  EXPECT_FALSE(game.shown(row(knife, "GoUp/tmpOneShengJi")));
  EXPECT_TRUE(game.shown(row(knife, "GoUp/tmpTwoBuZu")));
  EXPECT_FALSE(game.shown(row(knife, "GoUp/HongDian")));
  EXPECT_EQ(game.text(row(knife, "tmpShowHand2/OneNumber")), std::to_string(cost - 1));
  EXPECT_EQ(game.text(row(knife, "tmpShowHand2/TwoNumber")), "/" + std::to_string(cost));
  // press returns an empty string on success and a reason otherwise, so any text means the button
  // did not take the press.
  EXPECT_NE(game.press(row(knife, "GoUp")), "") << "the press is refused";
  // A direct call (a press that slipped through) buys nothing either.
  auto* r = game.at(row(knife))->getComponent<FragmentRow>();
  r->ButtonSHows();
  EXPECT_EQ(knife.level(), 4);
  EXPECT_EQ(knife.fragments(), cost - 1);
  closePanel(game);

  knife.give(1);
  openOn(game, knife);
  EXPECT_TRUE(game.interactable(row(knife, "GoUp"))) << "fragments equal to the cost are enough";
  EXPECT_TRUE(game.shown(row(knife, "GoUp/tmpOneShengJi")));
}

TEST(FragmentPanel, TheOuterRedDotFollowsWhatCanBeBought) {
  HudGame game;
  launchWithFragmentsButton(game);
  NewUI_SuiPian* panel = game.at("SuiPianPanel")->getComponent<NewUI_SuiPian>();
  // Slightly longer than one polling interval, so each wait of this length contains a poll. The
  // extra 0.1 s is six frames at the fixture's 60 per second.
  const double poll = panel->ShowHongDianTime + 0.1;
  game.runSeconds(poll);
  EXPECT_FALSE(game.shown(kOuterDot)) << "nothing to buy without fragments";

  // Two character fragments: enough for two first levels (each costs 1).
  ASSERT_EQ(GameMain::Ins->tmpShowJSSJ.dataArray[0].NumberToYD, 1);
  ASSERT_EQ(GameMain::Ins->tmpShowJSSJ.dataArray[0].NumberToKSFW, 1);
  // Changes the save without telling the panel, which leaves the poll as the way for the dot to
  // appear.
  HuoAllData::ChangejueseSui(2);
  game.runSeconds(poll);
  EXPECT_TRUE(game.shown(kOuterDot)) << "the poll finds an upgrade to buy";

  const Upgrade& speed = kUpgrades[0];
  const Upgrade& range = kUpgrades[1];
  openOn(game, speed);
  EXPECT_TRUE(game.shown(std::string(kPanel) + "Up/ShowJuese/HongDian"));
  EXPECT_FALSE(game.cameraEvents.empty());
  EXPECT_FALSE(game.cameraEvents.back()) << "the open panel locks the hall camera";
  ASSERT_EQ(game.press(row(speed, "GoUp")), "");
  game.step();
  EXPECT_TRUE(game.shown(kOuterDot)) << "one fragment left: the chop range can still be bought";
  EXPECT_TRUE(game.shown(std::string(kPanel) + "Up/ShowJuese/HongDian"));
  // The balance goes 2, 1, 0 over the two purchases. Only one frame is run after this one, so the
  // dot must be refreshed by the purchase and not by a later poll.
  ASSERT_EQ(game.press(row(range, "GoUp")), "");
  game.step();
  EXPECT_FALSE(game.shown(kOuterDot)) << "nothing left to buy: off at once";
  EXPECT_FALSE(game.shown(std::string(kPanel) + "Up/ShowJuese/HongDian"));

  // While the panel is open the poll changes nothing that is shown.
  HuoAllData::ChangeGjinengSui(5);
  // Two intervals pass with the panel open. Five advanced fragments are enough to buy something,
  // as the check after closing shows, so an unchanged dot means the poll held back.
  game.runSeconds(poll * 2);
  EXPECT_FALSE(game.shown(kOuterDot));
  closePanel(game);
  EXPECT_TRUE(game.cameraEvents.back()) << "closing frees the hall camera";
  game.runSeconds(poll);
  EXPECT_TRUE(game.shown(kOuterDot)) << "closed again, the poll sees the advanced fragments";
}

TEST(FragmentPanel, TheHudsCloseEverythingClosesThePanel) {
  HudGame game;
  launchWithFragmentsButton(game);
  // Starts on the advanced tab on purpose: reopening on the character tab at the end then proves
  // that the choice was reset.
  openOn(game, kUpgrades[6]);
  EXPECT_TRUE(game.shown(std::string(kPanel) + "Down/GaoJi"));
  EXPECT_FALSE(game.shown(std::string(kPanel) + "Down/JueSe"));
  EXPECT_FALSE(game.interactable(std::string(kPanel) + "Up/ShowGaoJiDaoJu")) << "the chosen tab's button is disabled";
  game.hud().AllCloseTan();
  game.step(2);
  EXPECT_FALSE(game.shown(std::string(kPanel) + "Up"));
  EXPECT_FALSE(game.shown(std::string(kPanel) + "Down"));
  EXPECT_FALSE(game.shown(std::string(kPanel) + "ShowMEiMAGE"));
  EXPECT_TRUE(game.cameraEvents.back());
  EXPECT_TRUE(game.hud().TeXiaoShown()) << "the HUD effects come back";
  // It opens on the character tab every time.
  ASSERT_EQ(game.press("Left/SuiPian"), "");
  game.step(2);
  EXPECT_TRUE(game.shown(std::string(kPanel) + "Down/JueSe"));
  EXPECT_FALSE(game.shown(std::string(kPanel) + "Down/GaoJi"));
}

// A level the tables cannot price or show is the cap: the row reads nothing past them.
TEST(FragmentPanel, ALevelPastTheTablesIsTreatedAsTheCap) {
  struct Case {
    const char* what;
    // Runs after the relaunch, on the world under test, because it alters the loaded tables or the
    // saved cap. The level and fragments go into the save earlier.
    std::function<void(HudGame&)> prepare;
    const Upgrade& upgrade;
    int level;
    bool capped;
  };
  // A level needs both a cost row and a next value. Four cost rows have indexes 0 to 3, so level 3
  // can still buy and level 4 cannot. Six bomb values have indexes 0 to 5, so level 5 lacks its
  // next value although its cost row exists.
  const Case cases[] = {
      {"a saved cap above the tables' ten levels", [](HudGame& g) { g.prefs->setInt("DaoJu", 12); }, kUpgrades[0],
       10, true},
      {"a cost table cut to four rows", [](HudGame&) { GameMain::Ins->tmpShowJSSJ.dataArray.resize(4); }, kUpgrades[3], 4, true},
      {"below a cut cost table", [](HudGame&) { GameMain::Ins->tmpShowJSSJ.dataArray.resize(4); }, kUpgrades[3], 3, false},
      {"a bomb array without the next value",
       [](HudGame&) { GameMain::Ins->tmpDaoJuConfig.zhadan.TimeToPlay.resize(6); }, kUpgrades[7], 5, true},
      {"a missing cap", [](HudGame& g) { g.prefs->deleteKey("DaoJu"); }, kUpgrades[2], 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudGame game;
    launchWithFragmentsButton(game, [&] {
      c.upgrade.setLevel(c.level);
      // Plenty of fragments, so a missing button points to the cap. A row that is merely too dear
      // keeps its button, disabled.
      c.upgrade.give(100);
    });
    c.prepare(game);
    openOn(game, c.upgrade);
    if (c.capped) {
      EXPECT_EQ(game.text(row(c.upgrade, "LV")), "LV.MAX");
      EXPECT_EQ(game.text(row(c.upgrade, "ShowNextOrNow")), "已满级");
      EXPECT_FALSE(game.shown(row(c.upgrade, "GoUp")));
    } else {
      EXPECT_EQ(game.text(row(c.upgrade, "LV")), "LV." + std::to_string(c.level));
      // This uses the last cost row, index 3. The level becomes 4, equal to the table's size, so
      // the reopened row must read as capped.
      ASSERT_EQ(game.press(row(c.upgrade, "GoUp")), "");
      game.step();
      EXPECT_EQ(c.upgrade.level(), c.level + 1);
      closePanel(game);
      openOn(game, c.upgrade);
      EXPECT_EQ(game.text(row(c.upgrade, "LV")), "LV.MAX") << "the last priced level is the end";
    }
  }
}

// Calls the purchase function directly with the panel closed, so its result, the save and the
// events are checked without the row's button state in the way.
TEST(FragmentPanel, ThePurchaseBelowThePanelPaysExactlyTheCostAndStopsAtTheCap) {
  struct Case {
    const char* what;
    int level;
    int shortBy;  // fragments missing from the cost
    hall::Outcome outcome;
  };
  const Case cases[] = {
      {"enough", 3, 0, hall::Outcome::Bought},
      {"one fragment short", 3, 1, hall::Outcome::TooPoor},
      {"at the cap", 10, 0, hall::Outcome::AtCap},
  };
  // Must be the same upgrade as kUpgrades[0]: the level and fragments are set through that entry
  // and read back through this one.
  const FragmentUpgrade& speed = FragmentRow::characterUpgrades()[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudGame game;
    launchWithFragmentsButton(game, [&] { kUpgrades[0].setLevel(c.level); });
    const auto& costs = GameMain::Ins->tmpShowJSSJ.dataArray;
    // The guard avoids reading a row 10 that does not exist. At the cap the cost counts as 0, so
    // the next line gives 5 fragments, all of which must remain.
    const int cost = c.level < 10 ? costs[static_cast<size_t>(c.level)].NumberToYD : 0;
    kUpgrades[0].give(c.shortBy ? cost - c.shortBy : cost + 5);  // the 5 beyond the cost stay
    const int had = speed.fragments();
    const size_t mark = game.mark();
    const hall::Purchase p = hall::buyFragmentUpgrade(speed);
    EXPECT_EQ(p.outcome, c.outcome);
    EXPECT_EQ(p.levelBefore, c.level);
    const bool bought = c.outcome == hall::Outcome::Bought;
    EXPECT_EQ(speed.level(), bought ? c.level + 1 : c.level);
    EXPECT_EQ(p.levelAfter, speed.level());
    EXPECT_EQ(speed.fragments(), bought ? had - cost : had);
    EXPECT_EQ(p.fragments, bought ? cost : 0);
    // A refused purchase sends no event at all, whichever reason it was refused for.
    EXPECT_EQ(game.eventsSince(mark).size(), bought ? 1u : 0u);
  }
}

}  // namespace

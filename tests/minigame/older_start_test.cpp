// The older start screen opened from its template: its gold upgrades with the ad dialog, and the
// special level.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/ui_mgr.h"
#include "minigame/EndScreens.h"
#include "minigame/OlderStart.h"
#include "core/TimeToShowAdd.h"
#include "minigame/older_world.h"

namespace {

// Root path of the panel as it stands in the scene. The shown() and at() checks look it up by this
// path, so at(kPanel) being null means the panel has been closed, not merely hidden.
const std::string kPanel = "GameScene/Canvas/Main/WindowUI/UIStart";

// The OlderWorld base is built first, so GameMain::Ins is there when the constructor opens the
// panel. The step gives the new panel a frame before a test looks for its buttons.
struct StartWorld : OlderWorld {
  explicit StartWorld(int level = 1) : OlderWorld(level) {
    GameMain::Ins->UIMgr->CreateUIByPath("Assets/Resources/UI/UIStart.prefab", true);
    step();
  }
  // Rows count from 0, and page is the name of the page's node: row("Props", 2) ends in
  // /Upgrade/Props/Row_2.
  std::string row(const char* page, int i) { return kPanel + "/Upgrade/" + page + "/Row_" + std::to_string(i); }
  // The path must lead to an existing object with a Text, since neither lookup is checked here;
  // sprite() asks the same of an Image.
  std::string text(const std::string& path) { return at(path)->getComponent<engine::Text>()->text(); }
  std::string sprite(const std::string& path) { return at(path)->getComponent<engine::Image>()->sprite(); }
  // The wait lets the page finish opening; the first test then finds it at full scale. A failed
  // ASSERT here leaves only this helper, so the calling test goes on.
  void openUpgrades() {
    ASSERT_TRUE(press(kPanel + "/Upgrades"));
    runSeconds(0.4);
  }
  // ChangeGard takes a difference, so the helper passes the gap to the wanted total: with 30 gold
  // held, setGold(100) passes 70.
  void setGold(int gold) { HuoAllData::ChangeGard(gold - HuoAllData::ShowGard(), true); }
};

// Returns the live configuration by reference, so expected prices and ranges follow the tuning
// values and need no copy in the tests.
const DaoJuConfig& props() { return GameMain::Ins->tmpDaoJuConfig; }

}  // namespace

TEST(OlderStart, GoldUpgradesRaiseTheSameSavedLevelsTheMatchReads) {
  StartWorld w;
  w.openUpgrades();
  ASSERT_TRUE(w.shown(kPanel + "/Upgrade/Abilities"));
  EXPECT_EQ(w.at(kPanel + "/Upgrade/Abilities")->transform().localScale(), (engine::Vec3{1, 1, 1}));
  // Chop range (row 2) from level 0.
  const auto& prices = props().kanshufanwei.TMPLEVEsGard;
  // Gold for exactly two purchases. The price at index n buys the step from level n to n + 1, so
  // the first purchase must leave prices[1].
  w.setGold(prices[0] + prices[1]);
  EXPECT_EQ(w.text(w.row("Abilities", 2) + "/Level"), "LV.0");
  EXPECT_EQ(w.text(w.row("Abilities", 2) + "/Price"), std::to_string(prices[0]));
  ASSERT_TRUE(w.press(w.row("Abilities", 2) + "/Buy"));
  EXPECT_EQ(HuoAllData::ShowTreeLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowGard(), prices[1]);
  EXPECT_EQ(w.text(w.row("Abilities", 2) + "/Level"), "LV.1");
  EXPECT_EQ(w.text(w.row("Abilities", 2) + "/Price"), std::to_string(prices[1]));
  // Prices are indexed by the level before the purchase, effects by the level after it: having
  // paid prices[0], the player gets TMPLEVEs[1].
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, props().kanshufanwei.TMPLEVEs[1]);
  // The button rests for a quarter second.
  auto* buy = w.at(w.row("Abilities", 2) + "/Buy")->getComponent<engine::Button>();
  EXPECT_FALSE(buy->interactable());
  w.runSeconds(0.3);
  EXPECT_TRUE(buy->interactable());
  // Move speed and chop interval rows save their own levels.
  w.setGold(props().yiSu.TMPLEVEsGard[0] + props().kanshupinlv.TMPLEVEsGard[0]);
  // The gold covers these two rows exactly, so the zero balance below shows that both were charged
  // in full.
  ASSERT_TRUE(w.press(w.row("Abilities", 0) + "/Buy"));
  ASSERT_TRUE(w.press(w.row("Abilities", 1) + "/Buy"));
  EXPECT_EQ(HuoAllData::ShowYISULevel(), 1);
  EXPECT_EQ(HuoAllData::ShowKanshuSuDuLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowGard(), 0);
  // The next match reads them.
  w.runSeconds(0.3);
  ASSERT_TRUE(w.enter());
  w.step(2);
  // The first check ties the range in use to the computed one, the second ties the computed one to
  // level 1. Together they show that the upgrade reached the new match and not just the panel.
  EXPECT_FLOAT_EQ(AllTreeManager::ins->TreeAllCanShow, AllTreeManager::playerRange());
  EXPECT_FLOAT_EQ(AllTreeManager::playerRange(), props().kanshufanwei.TMPLEVEs[1]);
}

TEST(OlderStart, ALockedPropIsBoughtForItsFirstPriceAndUnlocksAfterAQuarterSecond) {
  StartWorld w;
  w.openUpgrades();
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/Abilities/ToProps"));
  w.step();
  // Row 2 of this page is the knife: its icons come from Dao_D and its purchase raises the knife's
  // level.
  std::string knife = w.row("Props", 2);
  EXPECT_EQ(w.sprite(knife + "/Icon"), props().Dao_D.TouXiangSuo);
  EXPECT_EQ(w.sprite(knife), "UI/Start/Row_Suo");
  EXPECT_EQ(w.sprite(knife + "/Buy"), "UI/Start/Buy_Hui");
  // The price at index 0 takes the level from 0 to 1, which is what unlocks the prop.
  w.setGold(props().Dao_D.TMPLEVEsGard[0]);
  ASSERT_TRUE(w.press(knife + "/Buy"));
  EXPECT_EQ(HuoAllData::ShowDaoLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowGard(), 0);
  // Level and gold change at the press, while the row keeps its locked icon and a pressed grey
  // button. The unlocked pictures are there only after the wait below.
  EXPECT_EQ(w.sprite(knife + "/Buy"), "UI/Start/Buy_Hui_Down");
  EXPECT_EQ(w.sprite(knife + "/Icon"), props().Dao_D.TouXiangSuo);
  w.runSeconds(0.3);
  EXPECT_EQ(w.sprite(knife + "/Icon"), props().Dao_D.TouXiang);
  EXPECT_EQ(w.sprite(knife), "UI/Start/Row");
  EXPECT_EQ(w.sprite(knife + "/Buy"), "UI/Start/Buy");
}

TEST(OlderStart, ShortOfGoldTheDialogQueuesEveryRowAndOneAdvertisementGrantsThemAll) {
  StartWorld w;
  // With the switch on, the reward waits for the SDK's callbacks, which watchAd() delivers. The
  // tests that turn it off get their reward without that call.
  GameMain::Ins->GuangGaoKaiGuan = true;
  w.setGold(0);
  w.openUpgrades();
  ASSERT_TRUE(w.press(w.row("Abilities", 0) + "/Buy"));
  ASSERT_TRUE(w.shown(kPanel + "/Upgrade/AdDialog"));
  w.step();
  // The dialog stays open while the page changes, so a row from the other page can join the
  // request already pending.
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/Abilities/ToProps"));
  w.step();
  ASSERT_TRUE(w.press(w.row("Props", 4) + "/Buy"));
  // Taken before the press on Watch, so that eventsSince() returns only what the advertisement and
  // its rewards send.
  size_t mark = w.sdk.calls().size();
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/AdDialog/Watch"));
  EXPECT_FALSE(w.shown(kPanel + "/Upgrade/AdDialog"));
  EXPECT_EQ(HuoAllData::ShowYISULevel(), 0);
  w.watchAd();
  EXPECT_EQ(HuoAllData::ShowYISULevel(), 1);
  EXPECT_EQ(HuoAllData::ShowBoolLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowGard(), 0);
  // Two rows were queued, yet there is one "<ad>". Each row then reports its own reward in the
  // order of the requests, an ability under "value" and a prop under "prop".
  EXPECT_EQ(w.eventsSince(mark), (std::vector<std::string>{"gt_ad_show:lev=0", "<ad>", "gt_exad_show_end:value=yisu",
                                                          "gt_exad_show_end:prop=zhadan"}));

  // Closing the dialog drops what was pending: a later advertisement grants nothing.
  ASSERT_TRUE(w.press(w.row("Props", 3) + "/Buy"));
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/AdDialog/Close"));
  // After the close this row is the only one pending. Row 3's level staying at 0 and row 0's
  // reaching 1 shows that the earlier request did not survive.
  ASSERT_TRUE(w.press(w.row("Props", 0) + "/Buy"));
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/AdDialog/Watch"));
  w.watchAd();
  EXPECT_EQ(HuoAllData::ShowMuBangLevel(), 0);
  EXPECT_EQ(HuoAllData::ShowWuYunLevel(), 1);
}

TEST(OlderStart, TheCapShowsMaxAndNoRewardRaisesALevelPastIt) {
  StartWorld w;
  GameMain::Ins->GuangGaoKaiGuan = false;
  int cap = HuoAllData::ShowDaoJu();
  // One below the cap, so that two queued rewards would end at cap + 1 if each were simply added.
  HuoAllData::ChangeYanWuLevel(cap - 1);
  w.setGold(0);
  w.openUpgrades();
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/Abilities/ToProps"));
  w.step();
  std::string smoke = w.row("Props", 1);
  // The same row twice in the dialog, then one (switched-off) advertisement for both.
  ASSERT_TRUE(w.press(smoke + "/Buy"));
  w.step();
  w.at(smoke)->getComponent<UIStartButton2>()->KanUp();  // the dialog covers the rows; a second request all the same
  // The switch is off, so both rewards have run by the time the press returns and no watchAd() is
  // needed.
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/AdDialog/Watch"));
  EXPECT_EQ(HuoAllData::ShowYanWuLevel(), cap);
  w.runSeconds(0.3);
  // At the cap: the toast and "MAX", nothing spent even with gold enough.
  w.setGold(1000000);
  ASSERT_TRUE(w.press(smoke + "/Buy"));
  EXPECT_EQ(w.toast(), "已满级");
  EXPECT_EQ(w.text(smoke + "/Price"), "MAX");
  EXPECT_EQ(HuoAllData::ShowGard(), 1000000);
  EXPECT_EQ(HuoAllData::ShowYanWuLevel(), cap);
}

TEST(OlderStart, TheSpecialLevelStartsOnTheGameCameraAndItsWinPaysItsOwnPrize) {
  StartWorld w(2);
  GameMain::Ins->GuangGaoKaiGuan = false;
  // Taken before the match so the prize can be checked as a difference, whatever the fresh save
  // starts with.
  int gold = HuoAllData::ShowGard(), wood = HuoAllData::ShowWood();
  ASSERT_TRUE(w.press(kPanel + "/Special/Button"));
  w.step();
  ASSERT_TRUE(w.match().matchBuilt());
  // The special level has an asset index of its own, outside the usual rule of level minus one;
  // level 2 gets index 1 back at the end.
  EXPECT_EQ(GameMain::Ins->levelAssetIndex, 10086);
  EXPECT_TRUE(GameMain::Ins->tWO->activeSelf()) << "the game camera";
  EXPECT_FALSE(GameMain::Ins->One->activeSelf());
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{4, 5, 6}));  // the special level's scenery
  EXPECT_EQ(w.at(kPanel), nullptr) << "the start panel closed";
  EXPECT_NE(GameMain::Ins->tmpS.get(), nullptr) << "the play screen";
  auto r = w.play();
  ASSERT_TRUE(r.won);
  w.step();
  ASSERT_TRUE(testing_support::collectEndScreen(*w.world));
  EXPECT_EQ(HuoAllData::ShowGard(), gold + 2000);
  EXPECT_EQ(HuoAllData::ShowWood(), wood + 300);
  EXPECT_EQ(HuoAllData::ShowLeves(), 2) << "the level the player is on stays";
  EXPECT_EQ(GameMain::Ins->levelAssetIndex, 1) << "and its asset is held again";
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{17}));
}

TEST(OlderStart, TheSpecialLevelIsFreeOnceTheCountdownRunsOutAndLockedAgainAfterwards) {
  StartWorld w;
  GameMain::Ins->GuangGaoKaiGuan = true;
  auto* special = w.at(kPanel + "/Special")->getComponent<UIteshu>();
  ASSERT_NE(special, nullptr);
  EXPECT_FALSE(special->freeNow());
  EXPECT_TRUE(w.shown(kPanel + "/Special/Lock"));
  // Locked: the press asks for an advertisement, and its reward lets the next press start.
  ASSERT_TRUE(w.press(kPanel + "/Special/Button"));
  EXPECT_EQ(w.sdk.count("showReardAd"), 1u);
  w.watchAd();
  // The reward only opens the lock. No match is built until the button is pressed again.
  EXPECT_TRUE(special->cANsHOWme);
  EXPECT_FALSE(w.shown(kPanel + "/Special/Lock"));
  EXPECT_FALSE(w.match().matchBuilt());

  // The countdown running out makes it free.
  if (!TimeToShowAdd::ins) w.world->createObject("TimeToShowAdd").addComponent<TimeToShowAdd>();
  w.step();
  // Sets the flag the panel reads for a finished countdown, so the test need not wait for it. The
  // instance must exist by now, hence the creation and the step above.
  TimeToShowAdd::ins->tmpQ = true;
  w.step();
  EXPECT_TRUE(special->freeNow());
  EXPECT_FALSE(w.shown(kPanel + "/Special/AdBadge"));
}

TEST(OlderStart, PlayStartsTheLevelThePlayerIsOn) {
  StartWorld w(4);
  ASSERT_TRUE(w.press(kPanel + "/Play"));
  // The button is switched off at once, while the match is built during the wait that follows, so
  // a second press in between has no effect.
  EXPECT_FALSE(w.at(kPanel + "/Play")->getComponent<engine::Button>()->interactable());
  w.runSeconds(0.4);
  ASSERT_TRUE(w.match().matchBuilt());
  // Assets count from 0 and levels from 1: level 4 holds asset 3.
  EXPECT_EQ(GameMain::Ins->levelAssetIndex, 3);
  EXPECT_TRUE(GameMain::Ins->tWO->activeSelf());
  EXPECT_EQ(w.at(kPanel), nullptr);
  // Passing true plays the match to a loss, after which the saved level must still be 4.
  auto r = w.play(true);
  ASSERT_TRUE(r.lost);
  w.step();
  ASSERT_TRUE(testing_support::collectEndScreen(*w.world));
  EXPECT_EQ(HuoAllData::ShowLeves(), 4);
  EXPECT_EQ(w.lightsOn(), (std::vector<int>{17}));
}

TEST(OlderStart, ALostSpecialLevelPaysItsOwnLossAndGivesTheLevelBack) {
  StartWorld w(5);
  GameMain::Ins->GuangGaoKaiGuan = false;
  int gold = HuoAllData::ShowGard();
  ASSERT_TRUE(w.press(kPanel + "/Special/Button"));
  w.step();
  ASSERT_EQ(GameMain::Ins->levelAssetIndex, 10086);
  ASSERT_TRUE(w.play(true).lost);
  w.step();
  ASSERT_TRUE(testing_support::collectEndScreen(*w.world));
  // A loss pays 400 gold, against the 2000 of a win. The player's own level and its asset come
  // back either way.
  EXPECT_EQ(HuoAllData::ShowGard(), gold + 400);
  EXPECT_EQ(HuoAllData::ShowLeves(), 5);
  EXPECT_EQ(GameMain::Ins->levelAssetIndex, 4);
}

// A row of the panel whose template lost its link to the upgrade page: the panel still opens and
// its other rows work, and the row says once, by its path, what it lacks and what it does instead.
TEST(OlderStart, ARowMissingItsPageIsReportedOnceByPathWhileTheOtherRowsWork) {
  // A plain OlderWorld, because StartWorld would open the shipped panel before the link could be
  // cut.
  OlderWorld w;
  // A copy of the loaded template, so the cut below leaves the shared asset as it was.
  nlohmann::json panel = *w.world->assets()->json("UI/UIStart");
  bool cut = false;
  // A lambda cannot name itself, so it receives itself as the first argument in order to walk down
  // the children.
  auto unlink = [&](auto& self, nlohmann::json& node) -> void {
    if (node.contains("components"))
      for (auto& c : node["components"])
        if (c.value("type", "") == "UIStartButton" && c["TextLeve"].value("ref", "") == "Upgrade/Abilities/Row_1/Level")
          cut = c.erase("tmpMeFather") == 1;
    if (node.contains("children"))
      for (auto& child : node["children"]) self(self, child);
  };
  unlink(unlink, panel);
  // erase() returns the number of keys removed. If the row or its field is no longer found, the
  // test stops here instead of going on with an intact panel.
  ASSERT_TRUE(cut);
  auto tpl = engine::Template::fromJson(panel, "UI/UIStart without a row's page", w.world->assets());
  ASSERT_NE(engine::instantiate(*tpl, w.at("GameScene/Canvas/Main/WindowUI")), nullptr);
  // Capturing starts before the panel's first frame, so a report made in any later frame is
  // counted too.
  engine::LogCapture log;
  w.step();
  ASSERT_TRUE(w.press(kPanel + "/Upgrades"));
  w.runSeconds(0.5);
  const std::string row = kPanel + "/Upgrade/Abilities/Row_1";
  EXPECT_EQ(log.count(row + ": its upgrade page (USratSun, field tmpMeFather) is missing; "
                            "the buy button does not follow the gold"),
            1u);
  EXPECT_EQ(log.count("is missing"), 1u) << "the shipped rows beside it are wired";
  // The rows beside it still sell.
  HuoAllData::ChangeGard(props().kanshufanwei.TMPLEVEsGard[0] - HuoAllData::ShowGard(), true);
  ASSERT_TRUE(w.press(kPanel + "/Upgrade/Abilities/Row_2/Buy"));
  EXPECT_EQ(HuoAllData::ShowTreeLevel(), 1);
  w.runSeconds(0.5);
  EXPECT_EQ(log.count("is missing"), 1u) << "later frames stay quiet";
}


TEST(OlderStart, TheUpgradeBelowTheRowsPaysItsPriceOrAnAdvertisementAndStopsAtTheCap) {
  StartWorld w;
  const int cap = HuoAllData::ShowDaoJu();
  struct Case {
    const char* what;
    int level;      // the smoke bomb's saved level
    int goldShort;  // gold missing from the price
    bool forAd;
    hall::Outcome outcome;
  };
  const Case cases[] = {
      {"gold enough", 2, 0, false, hall::Outcome::Bought},
      {"one gold short", 2, 1, false, hall::Outcome::TooPoor},
      {"an advertisement, no gold", 2, 0, true, hall::Outcome::Bought},
      {"at the cap", cap, 0, false, hall::Outcome::AtCap},
      {"an advertisement at the cap", cap, 0, true, hall::Outcome::AtCap},
  };
  const auto& prices = props().yanwudan.TMPLEVEsGard;
  // Every pass sets both level and gold afresh, so the cases can share one world and stand in any
  // order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HuoAllData::ChangeYanWuLevel(c.level);
    // The price list may end before the cap; the price then counts as 0 and the index never runs
    // past the list.
    const int price = static_cast<size_t>(c.level) < prices.size() ? prices[static_cast<size_t>(c.level)] : 0;
    // An advertisement starts from no gold, "one gold short" from price - 1, and the others from
    // price + 3, so a paid purchase must leave exactly 3.
    const int gold = c.forAd ? 0 : c.goldShort ? price - c.goldShort : price + 3;
    w.setGold(gold);
    // The arguments pick the props page, row 1 (the smoke bomb), and whether an advertisement
    // pays.
    const hall::Purchase p = buyOlderStartUpgrade(true, 1, c.forAd);
    EXPECT_EQ(p.outcome, c.outcome);
    const bool bought = c.outcome == hall::Outcome::Bought;
    EXPECT_EQ(HuoAllData::ShowYanWuLevel(), bought ? c.level + 1 : c.level);
    EXPECT_EQ(p.levelAfter, HuoAllData::ShowYanWuLevel());
    EXPECT_EQ(HuoAllData::ShowGard(), bought && !c.forAd ? gold - price : gold);
  }
  EXPECT_EQ(buyOlderStartUpgrade(true, 9, false).outcome, hall::Outcome::Locked) << "no such row";
}

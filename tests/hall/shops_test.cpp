// The shops: a passenger served for the staff's time pays tip plus price; closed shops serve
// nobody; the specialty counter sells stocked goods; timed upgrades count down, survive a
// restart less the time away, and show the new tier.
#include <gtest/gtest.h>

#include <set>

#include "core/StoredTime.h"
#include "hall/HallHud.h"
#include "hall/Purchases.h"
#include "hall/Shops.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

// Plays the hall's shops through service, refusal, stock and timed upgrades. Each test seeds shop
// levels, staff levels, stock or job seconds while HallWorld is being set up, then steps once so
// the rooms pick their rows and resume their jobs. From there it either lets a passenger walk the
// whole way or places one at the counter and calls the shop directly. A sale shows as a coin in
// the manager's tmpAllMoney once the service time is over. CanGoBuy is refreshed by
// OutBoolCanShow, so that call comes before each reading of the flag.
ShopRoom& roomOf(HallWorld& h, AllRoomToBuy kind) { return *dynamic_cast<ShopRoom*>(h.root->shopOf(kind)); }

// The wall clock the fixture's manual time starts at.
std::chrono::system_clock::time_point startOfClock() { return engine::ManualTime().sources().now(); }

// A passenger standing still on the shop's floor, ready to be handed to a counter.
NPCgo_2D& standing(HallWorld& h, const ShopRoom& room) {
  NPCgo_2D& p = h.spawn();
  h.step();
  // Done after the first frame, which gives the passenger its route; cleared earlier, the route
  // would be filled in again.
  p.allDianWei.clear();
  p.CanGoS = false;
  // Floor and destination are set by hand, as if the passenger had chosen this shop and ridden up
  // to it.
  p.ToDianTi = room.MyLouID;
  p.tmpMERoom = room.traits().kind;
  p.transform().setPosition(room.tmpGouMai->transform().position());
  return p;
}

TEST(Shops, AServedPassengerPaysTipAndPriceAfterTheStaffTimeAndGoesOnToTheTicketOffice) {
  HallWorld h([](config::ConfigSet& s) {
    hall_test::addShopTables(s);
    HuoAllData::ChangeKFCLevel();
    HuoAllData::ChangeKFCPeoLevel();
  });
  h.step();
  ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
  kfc.OutBoolCanShow();
  ASSERT_TRUE(kfc.CanGoBuy);
  EXPECT_TRUE(kfc.NpcToMeOne) << "the clerk of staff tier 1";
  EXPECT_TRUE(kfc.Level1->activeSelf());
  NPCgo_2D& p = h.spawn();
  // The passenger leaves the game at the end of its trip, and a Ref then turns null where the
  // plain reference would dangle.
  engine::Ref<NPCgo_2D> ref(&p);
  ASSERT_TRUE(h.until([&] { return ref && ref->TeShuID == ArrivalCode::FastFoodQueue; }, 200)) << "heading for a queue spot";
  ASSERT_TRUE(h.until([&] { return ref && ref->TeShuID == ArrivalCode::FastFoodCounter && !ref->CanGoS; }, 60)) << "at the counter";
  // The clock starts when the passenger stands at the counter, so the walk is not counted as
  // service time.
  const double reached = h.world->time();
  const size_t coinsBefore = h.manager().tmpAllMoney.size();
  ASSERT_TRUE(h.until([&] { return ref && ref->TeShuID == ArrivalCode::FastFoodExit; }, 10));
  EXPECT_NEAR(h.world->time() - reached, 4.0, 0.05) << "staff level 1 serves in 4 s";
  ASSERT_EQ(h.manager().tmpAllMoney.size(), coinsBefore + 1);
  EXPECT_EQ(h.manager().tmpAllMoney.back()->MeNumber, 5 + 10) << "tip 5 + price 10";
  EXPECT_EQ(h.manager().tmpAllMoney.back()->OutLouID, 3);
  ASSERT_TRUE(h.until([&] { return ref && ref->TeShuID == ArrivalCode::TicketOfficeQueue; }, 120)) << "on to a ticket window";
  EXPECT_EQ(ref->tmpMERoom, AllRoomToBuy::RoomToMaiPiao);
  EXPECT_TRUE(kfc.tmpGouMai->CanBuy) << "the counter is free again";
}

TEST(Shops, AShopWithoutItsFitOutOrStaffOrWithAJobRunningServesNobody) {
  struct Case {
    const char* what;
    // The keys hold the seconds left of a fit-out or a training; 0 means that no job runs.
    int shopLevel, staffLevel, shopKey, staffKey;
    bool open;
  };
  const Case cases[] = {
      {"open", 1, 1, 0, 0, true},
      {"not built", 0, 1, 0, 0, false},
      {"no staff", 1, 0, 0, 0, false},
      {"a fit-out running", 2, 1, 3, 0, false},
      {"a training running", 1, 2, 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HallWorld h([&](config::ConfigSet& s) {
      hall_test::addShopTables(s);
      for (int i = 0; i < c.shopLevel; ++i) HuoAllData::ChangeKFCLevel();
      for (int i = 0; i < c.staffLevel; ++i) HuoAllData::ChangeKFCPeoLevel();
      HuoAllData::ChangeKFCADDLevel(c.shopKey);
      HuoAllData::ChangeKFCPeoADDLevel(c.staffKey);
    });
    h.step();
    ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
    kfc.OutBoolCanShow();
    EXPECT_EQ(kfc.CanGoBuy, c.open);
    // Only the fast food shop has any levels here, so the choice of room has one possible answer
    // when it is open and none when it is closed.
    EXPECT_EQ(h.root->GetOutRoom(), c.open ? AllRoomToBuy::RoomToKFCmain : AllRoomToBuy::nullRoom);
    // A customer reaching the spot of a closed shop walks off through the exit unserved.
    NPCgo_2D& p = standing(h, kfc);
    // The spot is handed out and then reported as reached at once, which leaves out the walk
    // between the two.
    engine::GameObject* spot = kfc.CanOutDIan(p);
    kfc.CanBuyMeGo(*spot, p);
    EXPECT_EQ(p.TeShuID, c.open ? ArrivalCode::FastFoodCounter : ArrivalCode::FastFoodExit) << "called to the free counter, or off to the exit";
    EXPECT_TRUE(kfc.AllCanShows.empty());
  }
}

TEST(Shops, SpotsAreHandedOutFromTheBackAndTheOverflowTakesAnyNumber) {
  HallWorld h([](config::ConfigSet& s) { hall_test::addShopTables(s); });
  h.step();
  ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
  NPCgo_2D& p = standing(h, kfc);
  std::vector<engine::GameObject*> got;
  // Seven requests use up everything: one goes to the overflow, four to the spots, and the last
  // two fall back to the overflow.
  for (int i = 0; i < 7; ++i) got.push_back(kfc.CanOutDIan(p));
  // Four spots plus the overflow: overflow first, then the spots from the last to the first.
  ASSERT_EQ(kfc.AllDian.size(), 5u);
  EXPECT_EQ(got[0], kfc.ALLDian.get());
  // got[1] is AllDian[3] and got[4] is AllDian[0], so the spot at index 0 is the last one given
  // out.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[1 + i], kfc.AllDian[3 - i].get());
  EXPECT_EQ(got[5], kfc.ALLDian.get());
  EXPECT_EQ(got[6], kfc.ALLDian.get());
}

TEST(Shops, TheSpecialtyCounterSellsOneRandomGoodInStockAndLetsACustomerGoWithNothing) {
  HallWorld h([](config::ConfigSet& s) {
    hall_test::addShopTables(s);
    HuoAllData::ChangeTeChanDianLevel();
    HuoAllData::ChangeTeChanDianPeoLevel();
    HuoAllData::ChangeTeChanNumber(3, 2);
    HuoAllData::ChangeTeChanNumber(7, 1);
  });
  h.step();
  ShopRoom& shop = roomOf(h, AllRoomToBuy::RoomToTeChanDian);
  ShopCounter& counter = *shop.tmpGouMai.get();
  ASSERT_TRUE(counter.canBuy());
  // The list holds the ids in stock, not the pieces: three pieces of two goods make two entries.
  EXPECT_EQ(counter.tmpNumber, (std::vector<int>{3, 7}));
  // The good is picked at random, so the order of the sales is open; a multiset ignores the order
  // but still counts 18 twice.
  std::multiset<int> paid;
  for (int sale = 0; sale < 3; ++sale) {
    NPCgo_2D& p = standing(h, shop);
    const int before = hall_test::coinsLying(h);
    counter.InGoBuy(p);
    // Just past the 4 s that staff level 1 takes, so the coin is already lying there.
    h.seconds(4.05);
    ASSERT_EQ(hall_test::coinsLying(h), before + 1) << "sale " << sale;
    paid.insert(h.manager().tmpAllMoney.back()->MeNumber);
    EXPECT_EQ(p.TeShuID, ArrivalCode::SpecialtyExit);
  }
  // Tip 5 plus the good's price (10 + id): good 3 twice and good 7 once, whatever the order.
  EXPECT_EQ(paid, (std::multiset<int>{18, 18, 22}));
  EXPECT_EQ(HuoAllData::ShowTeChanNumber(3), 0);
  EXPECT_EQ(HuoAllData::ShowTeChanNumber(7), 0);
  NPCgo_2D& last = standing(h, shop);
  const int before = hall_test::coinsLying(h);
  counter.InGoBuy(last);
  EXPECT_EQ(last.TeShuID, ArrivalCode::SpecialtyExit) << "nothing in stock: on at once";
  EXPECT_TRUE(counter.CanBuy);
  // Longer than a full service, so a payment that was merely late would still be noticed.
  h.seconds(5);
  EXPECT_EQ(hall_test::coinsLying(h), before) << "and without paying";
}

// The specialty shop's page shows a price share for its fit-out level; the goods sell at their
// price raised by it (good 3 lists at 13, the clerk's tip is 5).
TEST(Shops, TheSpecialtyGoodsSellAtThePriceShareTheirShopsPageShows) {
  struct Case {
    float share;
    // Tip plus raised price: at a share of 0.25 the good costs 13 x 1.25 = 16.25, paid as 16, and
    // the tip of 5 makes 21. At 1.0 it is 26 + 5 = 31.
    int paid;
  };
  for (const Case& c : {Case{0.0f, 18}, Case{0.25f, 21}, Case{1.0f, 31}}) {
    HallWorld h([&](config::ConfigSet& s) {
      hall_test::addShopTables(s);
      // The other levels get a share of 0.5, which gives none of the expected sums, so a price
      // read from the wrong row fails the test.
      for (auto& row : s.tmpShowTeChanDian.dataArray) row.PricePercentage = row.Level == 1 ? c.share : 0.5f;
      HuoAllData::ChangeTeChanDianLevel();
      HuoAllData::ChangeTeChanDianPeoLevel();
      HuoAllData::ChangeTeChanNumber(3, 1);
    });
    h.step();
    ShopRoom& shop = roomOf(h, AllRoomToBuy::RoomToTeChanDian);
    NPCgo_2D& p = standing(h, shop);
    shop.tmpGouMai->InGoBuy(p);
    h.seconds(4.05);
    ASSERT_FALSE(h.manager().tmpAllMoney.empty());
    EXPECT_EQ(h.manager().tmpAllMoney.back()->MeNumber, c.paid) << "share " << c.share;
    EXPECT_EQ(shop.takings, c.paid);
  }
}

TEST(Shops, ACustomerWhoLeftTheGameDuringTheServiceIsNotServedAndTheCounterMovesOn) {
  HallWorld h([](config::ConfigSet& s) {
    hall_test::addShopTables(s);
    HuoAllData::ChangeKFCLevel();
    HuoAllData::ChangeKFCPeoLevel();
  });
  h.step();
  ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
  NPCgo_2D& p = standing(h, kfc);
  // The counter is called directly, so it is marked as taken by hand. Finding it free at the end
  // then proves that the service finished.
  kfc.tmpGouMai->CanBuy = false;
  const size_t before = h.manager().tmpAllMoney.size();
  kfc.tmpGouMai->InGoBuy(p);
  // The manager lets go of the passenger before the object is destroyed, so it keeps no entry for
  // someone who is gone. From here on p must not be used.
  h.manager().forget(p);
  h.world->destroy(&p.gameObject());
  h.seconds(4.1);
  EXPECT_EQ(h.manager().tmpAllMoney.size(), before);
  EXPECT_TRUE(kfc.tmpGouMai->CanBuy);
}

TEST(ShopUpgrades, ATimedUpgradeCountsDownInItsKeyThenRaisesTheLevelAndShowsTheNewTier) {
  HallWorld h([](config::ConfigSet& s) {
    hall_test::addShopTables(s);
    HuoAllData::ChangeKFCLevel();
    HuoAllData::ChangeKFCLevel();  // level 2: the upgrade from here takes 3 s
    HuoAllData::ChangeKFCPeoLevel();
    // Keeps the level cap well above 3, so that it cannot be what stops the upgrade.
    s.tmpALLDataTOConfig.GameLevel = 30;
  });
  h.step();
  ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
  ASSERT_EQ(kfc.tmpMyData->tmpDianPuData.figure, 1);
  // The fit-out the page buys when the player starts it.
  HuoAllData::ChangeGard(kfc.tmpMyData->tmpDianPuData.Gold, false);
  ASSERT_EQ(hall::fitOutShop(AllRoomToBuy::RoomToKFCmain).jobSeconds, 3);
  EXPECT_TRUE(kfc.ShowIng->activeSelf());
  // The key is written back every second, 3 to 2 to 1 to 0, and that is what lets a job survive a
  // restart.
  std::vector<int> keys;
  for (int s = 0; s < 3; ++s) {
    kfc.OutBoolCanShow();
    EXPECT_FALSE(kfc.CanGoBuy) << "closed while the job runs";
    h.seconds(1.0);
    keys.push_back(HuoAllData::ShowKFCADDLevel());
  }
  EXPECT_EQ(keys, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 3);
  EXPECT_EQ(kfc.tmpMyData->tmpDianPuData.Level, 3);
  EXPECT_TRUE(kfc.Level2->activeSelf()) << "level 3 shows tier 2";
  EXPECT_FALSE(kfc.Level1->activeSelf());
  EXPECT_FALSE(kfc.ShowIng->activeSelf());
  kfc.OutBoolCanShow();
  EXPECT_TRUE(kfc.CanGoBuy);
  // Waits as long as the job itself took, so a countdown that started over would raise the level a
  // second time.
  h.seconds(3);
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 3) << "one level per job";
}

TEST(ShopUpgrades, TheHireSignMakesWayForTheFitOutSignWhileAJobRuns) {
  HallWorld h([](config::ConfigSet& s) {
    hall_test::addShopTables(s);
    HuoAllData::ChangeKFCLevel();
    HuoAllData::ChangeKFCLevel();  // level 2, nobody hired: the upgrade from here takes 3 s
    s.tmpALLDataTOConfig.GameLevel = 30;
  });
  h.step();
  ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
  // The shop is built but has no staff, which is the state that puts up the hire sign.
  EXPECT_TRUE(kfc.tmpShowNoPeoPle->activeSelf());
  HuoAllData::ChangeGard(kfc.tmpMyData->tmpDianPuData.Gold, false);
  ASSERT_EQ(hall::fitOutShop(AllRoomToBuy::RoomToKFCmain).jobSeconds, 3);
  EXPECT_TRUE(kfc.ShowIng->activeSelf());
  EXPECT_FALSE(kfc.tmpShowNoPeoPle->activeSelf()) << "one sign in the sign's place";
  // Half a second more than the job needs, so the level has risen and the signs have been swapped
  // back.
  h.seconds(3.5);
  EXPECT_EQ(HuoAllData::ShowKFCLevel(), 3);
  EXPECT_FALSE(kfc.ShowIng->activeSelf());
  EXPECT_TRUE(kfc.tmpShowNoPeoPle->activeSelf()) << "still nobody hired";
}

TEST(ShopUpgrades, AJobRunningAtTheLastExitResumesLessTheTimeAwayOrCompletesAtOnce) {
  struct Case {
    const char* what;
    int awaySeconds;
    int leftAfterStart;  // -1: completed
  };
  // The time away is taken off the 100 s: 30 leaves 70, and 100 or more finishes the job at the
  // start. A clock set back gives a negative time away, which counts as none, so the full 100 s
  // remain.
  const Case cases[] = {
      {"away 30 s of 100", 30, 70},
      {"away exactly 100 s", 100, -1},
      {"away a day", 90000, -1},
      {"the clock set back an hour", -3600, 100},
      {"no heartbeat at all", 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HallWorld h([&](config::ConfigSet& s) {
      hall_test::addShopTables(s);
      HuoAllData::ChangeKFCLevel();
      HuoAllData::ChangeKFCLevel();
      HuoAllData::ChangeKFCPeoLevel();
      HuoAllData::ChangeKFCADDLevel(100);
      // Zero stands for a save in which the time of the last exit was never written, which is not
      // the same as having been away for no time.
      if (c.awaySeconds != 0)
        HuoAllData::AddDisTime2(StoredTime::format(startOfClock() - std::chrono::seconds(c.awaySeconds)));
      hall_test::addHeartbeat();
    });
    h.step();
    ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
    kfc.OutBoolCanShow();
    // A finished job is settled within the first step, so the new level and the open shop are
    // expected without waiting a second.
    if (c.leftAfterStart < 0) {
      EXPECT_EQ(HuoAllData::ShowKFCLevel(), 3);
      EXPECT_EQ(HuoAllData::ShowKFCADDLevel(), 0);
      EXPECT_TRUE(kfc.Level2->activeSelf());
      EXPECT_TRUE(kfc.CanGoBuy);
    } else {
      EXPECT_EQ(kfc.timeToKFC, c.leftAfterStart);
      EXPECT_FALSE(kfc.CanGoBuy);
      EXPECT_TRUE(kfc.ShowIng->activeSelf());
      h.seconds(1.0);
      // The resumed count goes on from the reduced value, so after one second the key reads 69 in
      // the first case and 99 in the last two.
      EXPECT_EQ(HuoAllData::ShowKFCADDLevel(), c.leftAfterStart - 1);
      EXPECT_EQ(HuoAllData::ShowKFCLevel(), 2);
    }
  }
}

TEST(ShopUpgrades, AHireFoundFinishedAtStartShowsTheClerkAndOpensTheShop) {
  HallWorld h([](config::ConfigSet& s) {
    hall_test::addShopTables(s);
    HuoAllData::ChangeXMDLevel();
    HuoAllData::ChangeXMDPeoADDLevel(5);  // hiring from staff level 0 takes 5 s
    // A minute away covers the 5 s hire, so staff level 0 has become 1 by the first step.
    HuoAllData::AddDisTime2(StoredTime::format(startOfClock() - std::chrono::seconds(60)));
    hall_test::addHeartbeat();
  });
  h.step();
  ShopRoom& snack = roomOf(h, AllRoomToBuy::RoomToXiaoMaiDian);
  EXPECT_EQ(HuoAllData::ShowXMDPeoLevel(), 1);
  EXPECT_TRUE(snack.NpcToMeOne);
  EXPECT_FALSE(snack.tmpShowNoPeoPle->activeSelf());
  snack.OutBoolCanShow();
  EXPECT_TRUE(snack.CanGoBuy);
}

TEST(ShopUpgrades, AnUntimedRaiseShowsAtOnceAndTheUnbuiltShopShowsItsPriceInDigits) {
  HallWorld h([](config::ConfigSet& s) { hall_test::addShopTables(s); });
  h.step();
  ShopRoom& kfc = roomOf(h, AllRoomToBuy::RoomToKFCmain);
  EXPECT_TRUE(kfc.level0->activeSelf());
  EXPECT_TRUE(kfc.ShowIng2->activeSelf()) << "for sale";
  EXPECT_FALSE(kfc.tmpShowNoPeoPle->activeSelf());
  EXPECT_EQ(kfc.tmpMeNumberShow->tmpMeGold, "600");
  HuoAllData::ChangeKFCLevel();
  // The level was raised directly in the save, without a purchase, so the room's data is told here
  // to take the row of level 1 and show it.
  kfc.tmpMyData->StartMe(1);
  EXPECT_TRUE(kfc.Level1->activeSelf());
  EXPECT_FALSE(kfc.level0->activeSelf());
  EXPECT_TRUE(kfc.TeXiao->activeSelf()) << "the room effect of level 1";
  EXPECT_TRUE(kfc.tmpShowNoPeoPle->activeSelf()) << "built, nobody hired";
  h.seconds(0.8);
  EXPECT_FALSE(kfc.TeXiao->activeSelf());
}

TEST(ShopUpgrades, TheBuildPriceNeverWritesPastItsSlots) {
  HallWorld h([](config::ConfigSet& s) { hall_test::addShopTables(s); });
  h.step();
  ShowNumberToRoom& d = *roomOf(h, AllRoomToBuy::RoomToKFCmain).tmpMeNumberShow.get();
  ASSERT_EQ(d.One.size(), 5u);
  struct Case {
    int n;
    const char* shown;
  };
  // Numbers too large for the five slots show as 99999, and negative ones as 0. The same display
  // is used throughout, so going from 99999 to 0 also proves that the digits no longer needed are
  // hidden.
  for (const Case& c : {Case{2500, "2500"}, Case{99999, "99999"}, Case{1234567, "99999"}, Case{-40, "0"}}) {
    d.ShowNumber(c.n);
    EXPECT_EQ(d.tmpMeGold, c.shown) << c.n;
    const size_t len = std::string(c.shown).size();
    for (size_t i = 0; i < d.One.size(); ++i) {
      // One slot per digit, from the left: 2500 lights slots 0 to 3 and leaves slot 4 off.
      EXPECT_EQ(d.One[i]->activeSelf(), i < len) << c.n << " slot " << i;
      if (i < len)
        EXPECT_EQ(d.One[i]->getComponent<DigitSprite>()->sprite, "RoomNumber_" + std::string(1, c.shown[i]));
    }
  }
}

}  // namespace

// The purchases as the hall makes them, below any panel: each kind with its costs met, short, and
// at the level cap, and what each outcome leaves in the save.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/HuoAllData.h"
#include "hall/Purchases.h"
#include "hall/ShopRoom.h"
#include "hall_world.h"

namespace {

using hall::Facility;
using hall::Outcome;
using hall::ShopSide;
using H = HuoAllData;

// Runs the hall's purchase functions and checks each returned Purchase against what the save holds
// afterwards. A case seeds levels and running jobs while HallWorld is being set up, steps the hall
// once so it picks its table rows, sets the exact balance, and then makes one purchase. Prices
// come from the row of the current level, so the seeded level decides both the cost and whether
// the purchase takes effect at once or starts a timed job. The save is reached through static
// calls, so the hall, the purchase and the checks all work on the same data.
constexpr AllRoomToBuy kFastFood = AllRoomToBuy::RoomToKFCmain;
// With a cap of three, levels 0 to 2 can still be raised. The fit-out from level 2 is a timed one
// and lands exactly on the cap, which lets one test cover the job and the refusal that follows it.
constexpr int kCap = 3;

// The shop tables with a level cap of 3, staff rows that cost gold and wood (40 gold and 10 wood
// a level), and security and ticket-office rows that cost 50 gold a level and need 5 tickets.
void tables(config::ConfigSet& s) {
  hall_test::addShopTables(s);
  s.tmpALLDataTOConfig.GameLevel = kCap;
  // The added one keeps the level 0 row from being free, so a hire can fall one gold short. Row 0
  // costs 40 gold and 10 wood, row 1 costs 80 and 20, row 2 costs 120 and 30.
  for (StaffRow& r : s.tmpShowKFCPeo.dataArray) {
    r.Gold = 40 * (r.Level + 1);
    r.Wood = 10 * (r.Level + 1);
    r.Diamond = 7;
  }
  for (ShopRow& r : s.tmpShowKFC.dataArray) r.Diamond = 9;
  // There is no added one here, so the row of level 1 costs 50. Only these security rows are given
  // the ticket minimum, which is why the ticket office cases below can buy while holding no
  // tickets.
  for (Item& r : s.tmpAnJianData.dataArray) {
    r.Gold = 50 * r.Level;
    r.Ticket = 5;
  }
  for (ItemToShouPiao& r : s.tmpShowPiaoConfig.dataArray) r.Gold = 50 * r.Level;
}

// The save calls take a difference, not a target, so each line passes the wanted amount less the
// current one: from 10 gold to 600 it passes 590. Currencies left out of the call are brought to
// zero, not left as they were.
void setBalance(int gold, int wood, int diamonds = 0, int tickets = 0) {
  H::ChangeGard(gold - H::ShowGard(), false);
  H::ChangeWood(wood - H::ShowWood(), false);
  H::ChangeZuanShi(diamonds - H::ShowZuanShi(), false);
  H::ChangeChePiao(tickets - H::ShowChePiao(), false);
}

struct Case {
  const char* name;
  std::function<void()> save;  // levels and jobs in the save before the hall is built
  int gold, wood, diamonds, tickets;
  std::function<hall::Purchase()> buy;
  Outcome outcome;
  // A timed purchase reports the level it started from, because the rise comes only when the job
  // ends: the timed fit-out at level 2 expects 2, not 3.
  int levelAfter;  // the level the result reports
  int goldAfter, woodAfter, diamondsAfter;
  // On a refusal this is the time of the job that was already running, so it can be above zero
  // although nothing was bought.
  int jobAfter;  // the side's job seconds in the save afterwards
  // Selects which job key and which saved level the loop reads back, so every staff case has to
  // name its side.
  ShopSide side = ShopSide::FitOut;
};

// The save raises a level by one per call, so a starting level of N takes N calls, and zero leaves
// the save untouched.
void raise(void (*change)(), int times) {
  for (int i = 0; i < times; ++i) change();
}

TEST(Purchases, EachKindBuysWhenItsCostsAreMetAndChangesNothingWhenShortOrAtTheCap) {
  auto fitOut = [] { return hall::fitOutShop(kFastFood); };
  auto train = [] { return hall::trainStaff(kFastFood); };
  auto hire = [] { return hall::hireStaff(kFastFood); };
  auto skipFitOut = [] { return hall::skipShopJobByDiamonds(kFastFood, ShopSide::FitOut); };
  auto adFitOut = [] { return hall::skipShopJobByAd(kFastFood, ShopSide::FitOut); };
  auto skipStaff = [] { return hall::skipShopJobByDiamonds(kFastFood, ShopSide::Staff); };
  // The numbers are captured by value because the returned function runs later, while the hall is
  // being set up, when these parameters are gone.
  auto atShop = [](int fit, int staff) {
    return [=] {
      raise(&H::ChangeKFCLevel, fit);
      raise(&H::ChangeKFCPeoLevel, staff);
    };
  };
  // Level 2 is used because its row is a timed one. The seconds go straight into the job key, so
  // the hall starts with a job that nobody paid for in this case.
  auto fitOutJob = [](int seconds) {
    return [=] {
      raise(&H::ChangeKFCLevel, 2);
      H::ChangeKFCADDLevel(seconds);
    };
  };
  const Case cases[] = {
      // The opening (600 gold at level 0) raises at once.
      {"fit-out, enough", atShop(0, 0), 600, 0, 0, 0, fitOut, Outcome::Bought, 1, 0, 0, 0, 0},
      {"fit-out, one gold short", atShop(0, 0), 599, 0, 0, 0, fitOut, Outcome::TooPoor, 0, 599, 0, 0, 0},
      {"fit-out, at the cap", atShop(kCap, 1), 5000, 0, 0, 0, fitOut, Outcome::AtCap, kCap, 5000, 0, 0, 0},
      // From level 2 the fit-out is a 3 s job: paid now, the level rises when it ends.
      {"fit-out, a timed row", atShop(2, 1), 250, 0, 0, 0, fitOut, Outcome::Bought, 2, 50, 0, 0, 3},
      {"fit-out, a job already runs", fitOutJob(2), 5000, 0, 0, 0, fitOut, Outcome::Locked, 2, 5000, 0, 0, 2},
      // Staff level 1 costs 80 gold and 20 wood and raises at once; level 2 is a 4 s training.
      {"training, enough", atShop(1, 1), 80, 20, 0, 0, train, Outcome::Bought, 2, 0, 0, 0, 0, ShopSide::Staff},
      {"training, wood short", atShop(1, 1), 500, 19, 0, 0, train, Outcome::TooPoor, 1, 500, 19, 0, 0, ShopSide::Staff},
      {"training, a timed row", atShop(1, 2), 120, 30, 0, 0, train, Outcome::Bought, 2, 0, 0, 0, 4, ShopSide::Staff},
      {"training, at the cap", atShop(1, kCap), 5000, 500, 0, 0, train, Outcome::AtCap, kCap, 5000, 500, 0, 0,
       ShopSide::Staff},
      // The first clerk: 40 gold and 10 wood, a 5 s job.
      {"hire, enough", atShop(1, 0), 40, 10, 0, 0, hire, Outcome::Bought, 0, 0, 0, 0, 5, ShopSide::Staff},
      {"hire, gold short", atShop(1, 0), 39, 10, 0, 0, hire, Outcome::TooPoor, 0, 39, 10, 0, 0, ShopSide::Staff},
      {"hire, a clerk already there", atShop(1, 1), 500, 500, 0, 0, hire, Outcome::Locked, 1, 500, 500, 0, 0,
       ShopSide::Staff},
      // A running fit-out finished for the row's 9 diamonds, or after an ad for nothing.
      {"diamond skip, enough", fitOutJob(2), 0, 0, 9, 0, skipFitOut, Outcome::Bought, 3, 0, 0, 0, 0},
      {"diamond skip, one short", fitOutJob(2), 0, 0, 8, 0, skipFitOut, Outcome::TooPoor, 2, 0, 0, 8, 2},
      {"diamond skip, no job runs", atShop(2, 1), 0, 0, 50, 0, skipFitOut, Outcome::Locked, 2, 0, 0, 50, 0},
      {"diamond skip of a training", [] { raise(&H::ChangeKFCLevel, 1); raise(&H::ChangeKFCPeoLevel, 2); H::ChangeKFCPeoADDLevel(4); },
       0, 0, 7, 0, skipStaff, Outcome::Bought, 3, 0, 0, 0, 0, ShopSide::Staff},
      {"ad skip", fitOutJob(2), 0, 0, 0, 0, adFitOut, Outcome::Bought, 3, 0, 0, 0, 0},
      {"ad skip, the job ended meanwhile", atShop(2, 1), 0, 0, 0, 0, adFitOut, Outcome::Locked, 2, 0, 0, 0, 0},
  };
  // Each case gets its own hall, and a single step is too short to take a second off a seeded job,
  // so a job of 2 s still reads 2 after a refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hall_test::HallWorld h([&](config::ConfigSet& s) {
      tables(s);
      c.save();
    });
    h.step();
    // Set after the step, so the amounts are exact when the purchase reads them, whatever the
    // hall's start did to the balance.
    setBalance(c.gold, c.wood, c.diamonds, c.tickets);
    const hall::Purchase p = c.buy();
    EXPECT_EQ(p.outcome, c.outcome);
    EXPECT_EQ(p.levelAfter, c.levelAfter);
    EXPECT_EQ(H::ShowGard(), c.goldAfter);
    EXPECT_EQ(H::ShowWood(), c.woodAfter);
    EXPECT_EQ(H::ShowZuanShi(), c.diamondsAfter);
    EXPECT_EQ(hall::shopJobSeconds(kFastFood, c.side), c.jobAfter);
    const int saved = c.side == ShopSide::FitOut ? H::ShowKFCLevel() : H::ShowKFCPeoLevel();
    EXPECT_EQ(saved, p.levelAfter) << "the result reports the saved level";
    // The result reports the gold taken, not the price asked: 200 for the timed fit-out (250 down
    // to 50), and 0 for a refusal or a skip.
    EXPECT_EQ(p.gold, p.bought() ? c.gold - c.goldAfter : 0);
    // Only a job started by this purchase counts. When a job already runs, the save still shows 2
    // s but the result has to say 0.
    EXPECT_EQ(p.jobSeconds, c.outcome == Outcome::Bought ? c.jobAfter : 0);
    EXPECT_EQ(p.jobStarted, p.jobSeconds > 0);
  }
}

TEST(Purchases, AStartedJobClosesTheShopAndEndsByItselfRaisingTheLevel) {
  hall_test::HallWorld h([](config::ConfigSet& s) {
    tables(s);
    raise(&H::ChangeKFCLevel, 2);
    // One clerk level, so that the running job is the only reason left for the shop to be closed.
    H::ChangeKFCPeoLevel();
  });
  h.step();
  setBalance(200, 0);
  ShopRoom& kfc = *dynamic_cast<ShopRoom*>(h.root->shopOf(kFastFood));
  ASSERT_TRUE(hall::fitOutShop(kFastFood).bought());
  EXPECT_TRUE(kfc.ShowIng->activeSelf()) << "the room shows the job";
  // CanGoBuy is refreshed by this call, so it has to come before the flag is read.
  kfc.OutBoolCanShow();
  EXPECT_FALSE(kfc.CanGoBuy) << "closed while the job runs";
  h.seconds(3.5);
  EXPECT_EQ(hall::shopJobSeconds(kFastFood, ShopSide::FitOut), 0);
  EXPECT_EQ(H::ShowKFCLevel(), 3);
  // Ample gold leaves the cap as the only possible ground for the refusal.
  setBalance(5000, 0);
  EXPECT_EQ(hall::fitOutShop(kFastFood).outcome, Outcome::AtCap);
}

TEST(Purchases, AFacilityRisesAtOnceAndItsTicketMinimumIsNeverSpent) {
  struct FacilityCase {
    const char* name;
    Facility facility;
    int (*level)();
    int raisedBefore;
    int gold, tickets;
    Outcome outcome;
  };
  const FacilityCase cases[] = {
      {"security, enough", Facility::Security, &H::ShowAnJianLevel, 0, 50, 5, Outcome::Bought},
      {"security, tickets short", Facility::Security, &H::ShowAnJianLevel, 0, 500, 4, Outcome::TooPoor},
      {"security, gold short", Facility::Security, &H::ShowAnJianLevel, 0, 49, 5, Outcome::TooPoor},
      {"security, at the cap", Facility::Security, &H::ShowAnJianLevel, kCap, 5000, 5, Outcome::AtCap},
      {"ticket office, enough", Facility::TicketOffice, &H::ShowShouPiaoLevel, 1, 50, 0, Outcome::Bought},
      {"ticket office, gold short", Facility::TicketOffice, &H::ShowShouPiaoLevel, 1, 49, 0, Outcome::TooPoor},
  };
  for (const FacilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    hall_test::HallWorld h([&](config::ConfigSet& s) {
      tables(s);
      const Facility f = c.facility;
      for (int i = 0; i < c.raisedBefore; ++i)
        f == Facility::Security ? H::ChangeAnJianLevel() : H::ChangeShouPiaoLevel();
    });
    h.step();
    setBalance(c.gold, 0, 0, c.tickets);
    // Read after the step and not taken from raisedBefore: security with no raise already stands
    // at level 1 here, which is why its price is 50.
    const int before = c.level();
    // Copied before buying, because the purchase moves the facility to its next row. Read
    // afterwards, the price would be 100 and not the 50 that was paid.
    hall::FacilityRow row;
    ASSERT_TRUE(hall::facilityRow(c.facility, row));
    const hall::Purchase p = hall::upgradeFacility(c.facility);
    EXPECT_EQ(p.outcome, c.outcome);
    EXPECT_EQ(p.levelBefore, before);
    EXPECT_EQ(c.level(), c.outcome == Outcome::Bought ? before + 1 : before);
    EXPECT_EQ(H::ShowGard(), c.outcome == Outcome::Bought ? c.gold - row.gold : c.gold);
    EXPECT_EQ(H::ShowChePiao(), c.tickets) << "tickets are a minimum, not a price";
    hall::FacilityRow now;
    ASSERT_TRUE(hall::facilityRow(c.facility, now));
    EXPECT_EQ(now.level, c.level()) << "the data holder re-picked its row";
  }
}

TEST(Purchases, ACashOutCreditsTheAtmsGoldTimesOverAndEmptiesIt) {
  for (int times : {1, 2}) {
    SCOPED_TRACE(times);
    hall_test::HallWorld h(tables);
    h.step();
    setBalance(10, 0);
    // Leaves exactly 40 in the ATM. Cashed out twice over, that credits 80 and brings the 10 gold
    // held to 90.
    H::ChangeATMGold(40 - H::ShowATMGold(), false);
    const hall::Purchase p = hall::cashOutAtm(times);
    EXPECT_TRUE(p.bought());
    EXPECT_EQ(p.credited, 40 * times);
    EXPECT_EQ(H::ShowGard(), 10 + 40 * times);
    EXPECT_EQ(H::ShowATMGold(), 0);
    EXPECT_EQ(hall::cashOutAtm(times).credited, 0) << "an empty ATM credits nothing";
  }
}

}  // namespace

// The special visitors: they come at their ticket thresholds, and the thief hunts coins.
#include <gtest/gtest.h>

#include "engine/collider.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

using hall_test::dropCoin;

// The visitor needs two things in turn: the tickets reaching 30, which arms a timer, and the timer
// running out 60 s later. The waits of 59.9 and 0.2 s close in on that moment from both sides.
TEST(Visitors, TheWealthyVisitorComesWhenTheTicketsReachThirtyAndStopsToBeAsked) {
  HallWorld h;
  h.step();
  HuoAllData::ChangeChePiao(29, true);
  EXPECT_FALSE(h.manager().wealthyPending());
  HuoAllData::ChangeChePiao(1, true);  // exactly 30 arms the timer
  EXPECT_TRUE(h.manager().wealthyPending());
  h.seconds(59.9);
  EXPECT_FALSE(h.manager().tmpTuHao);
  h.seconds(0.2);
  ASSERT_TRUE(h.manager().tmpTuHao);
  // A Ref turns false when its object is destroyed, so the test can later wait for !v without
  // touching a dead visitor.
  engine::Ref<NPCgo_2D> v = h.manager().tmpTuHao;
  // Standing still is not enough, as it could be a pause on the way: tmpNextGo past the size of
  // the list means that every waypoint has been used. The cast keeps the comparison between signed
  // numbers.
  ASSERT_TRUE(h.until([&] { return !v->CanGoS && v->tmpNextGo > static_cast<int>(v->allDianWei.size()); }, 30));
  EXPECT_TRUE(v->getComponent<engine::BoxCollider>()->enabled());  // now the player can tap it
  // Declined, it walks the entrance back to the first waypoint and is gone.
  v->TuHaoGo(false);
  EXPECT_TRUE(h.until([&] { return !v; }, 30));
  // Leaving must also take the visitor off the manager's list, not only destroy its object.
  EXPECT_TRUE(h.manager().AllNpc.empty());
}

TEST(Visitors, AWealthyTimerThatFiresBelowThirtyTicketsSendsNobody) {
  HallWorld h;
  h.step();
  // Called directly, the timer is armed whatever the tickets are. The count is looked at again
  // when it fires, and here it is below 30, so nobody comes and no new timer is left waiting.
  h.manager().GetOutTuHao();
  h.manager().GetOutTuHao();  // armed twice: one timer waits
  h.seconds(61);
  EXPECT_FALSE(h.manager().tmpTuHao);
  EXPECT_FALSE(h.manager().wealthyPending());
}

TEST(Visitors, TheAcceptedWealthyVisitorPaysFiveTimesThePrice) {
  HallWorld h;
  h.step();
  HuoAllData::ChangeChePiao(30, true);
  // Reaching 30 has already armed the timer. This second call adds no other, so one visitor comes
  // after 60 s.
  h.manager().GetOutTuHao();
  h.seconds(61);
  engine::Ref<NPCgo_2D> v = h.manager().tmpTuHao;
  ASSERT_TRUE(v);
  ASSERT_TRUE(h.until([&] { return !v->CanGoS && v->tmpNextGo > static_cast<int>(v->allDianWei.size()); }, 30));
  v->TuHaoGo(true);
  // Counted after the 30 tickets were given, so the one added is the visitor's own, gained on its
  // way out.
  int before = h.tickets();
  ASSERT_TRUE(h.until([&] { return !v; }, 300));
  EXPECT_EQ(h.tickets(), before + 1);
  // An ordinary passenger pays 10, so the accepted visitor's coin is worth 5 * 10 = 50. The whole
  // list is searched because the position of that coin is not fixed, and m is tested first because
  // a listed coin may be gone.
  bool paidFive = std::any_of(h.manager().tmpAllMoney.begin(), h.manager().tmpAllMoney.end(),
                              [](const engine::Ref<OutMoney>& m) { return m && m->MeNumber == 50; });
  EXPECT_TRUE(paidFive);
}

TEST(Visitors, TheGiftBoxVisitorPacesOnFloorTwoAndLeavesThroughTheGateWhenItsTimeIsUp) {
  HallWorld h;
  h.step();
  h.manager().GetOutLiHe();
  h.seconds(90.1);
  engine::Ref<NPCgo_2D> g = h.manager().tmpLiHeNpc;
  ASSERT_TRUE(g);
  // The collider stays off while the visitor walks in, so it can't be tapped before it reaches one
  // of its two spots.
  EXPECT_FALSE(g->getComponent<engine::BoxCollider>()->enabled());
  // g is tested inside the condition because the visitor could leave during the wait, and reading
  // TeShuID through an empty Ref must not happen.
  ASSERT_TRUE(h.until([&] { return g && (g->TeShuID == ArrivalCode::GiftBoxUpperSpot || g->TeShuID == ArrivalCode::GiftBoxLowerSpot); }, 200));
  EXPECT_EQ(g->XiaoTouDangQiLouCeng, 2);
  EXPECT_TRUE(g->getComponent<engine::BoxCollider>()->enabled());
  int before = h.tickets();
  ASSERT_TRUE(h.until([&] { return !g; }, 120));
  EXPECT_EQ(h.tickets(), before + 1);
  EXPECT_TRUE(h.manager().giftBoxPending());  // the next one is due
}

TEST(Visitors, AClaimedGiftBoxVisitorLeavesAtItsNextSpot) {
  HallWorld h;
  h.step();
  h.manager().GetOutLiHe();
  h.seconds(90.1);
  engine::Ref<NPCgo_2D> g = h.manager().tmpLiHeNpc;
  ASSERT_TRUE(h.until([&] { return g && g->TeShuID == ArrivalCode::GiftBoxUpperSpot; }, 200));
  // Setting the flag does not move the visitor by itself; it finishes the walk it is on and turns
  // to the gate at the next spot, well within the 20 s allowed.
  g->CanGoPlaingLiHe = true;
  ASSERT_TRUE(h.until([&] { return g && g->TeShuID == ArrivalCode::GateEntry; }, 20));
  EXPECT_TRUE(g->CanBuy);
}

// Starts each thief test at 40 tickets with the 20 s timer already running. The count goes up in
// two steps so that the last one lands on 40 exactly.
struct ThiefHall : HallWorld {
  ThiefHall() {
    step();
    HuoAllData::ChangeChePiao(39, true);
    HuoAllData::ChangeChePiao(1, true);  // exactly 40 arms the thief's timer
  }
};

// Two thresholds are at work: 40 tickets arm the timer, but 60 are needed when it fires. The first
// hall stays at 40 and gets no thief; the second has 40 + 30 = 70 by then and does.
TEST(Visitors, TheThiefDueAtFortyTicketsComesOnlyWithSixtyWhenItsTimerFires) {
  ThiefHall h;
  EXPECT_TRUE(h.manager().thiefPending());
  h.seconds(20.1);
  EXPECT_FALSE(h.manager().tmpXiaoTouNpc);

  ThiefHall rich;
  HuoAllData::ChangeChePiao(30, true);
  rich.seconds(20.1);
  EXPECT_TRUE(rich.manager().tmpXiaoTouNpc);
}

TEST(Visitors, TheThiefRidesToACoinOnAnotherFloorStealsItAndWaitsWhenNoneIsLeft) {
  ThiefHall h;
  HuoAllData::ChangeChePiao(30, true);
  h.seconds(20.1);
  engine::Ref<NPCgo_2D> t = h.manager().tmpXiaoTouNpc;
  ASSERT_TRUE(t);
  // Past security with no coin about: it waits at its floor's spot.
  ASSERT_TRUE(h.until([&] { return t->TeShuID == ArrivalCode::ThiefWaiting && !t->CanGoS; }, 120));
  EXPECT_TRUE(t->getComponent<engine::BoxCollider>()->enabled());
  dropCoin(h, 3, -4);
  ASSERT_EQ(h.manager().tmpAllMoney.size(), 1u);
  // The new goal is already set when dropCoin returns: a waiting thief is told of a coin and does
  // not look for one later.
  EXPECT_EQ(t->TeShuID, ArrivalCode::ElevatorWait);  // off to the elevator: the coin lies on floor 3
  ASSERT_TRUE(h.until([&] { return h.manager().coinsStolen == 1; }, 60));
  EXPECT_TRUE(h.manager().tmpAllMoney.empty());
  // The ride changes the thief's floor for good: after the theft it waits on floor 3 and does not
  // go back down.
  EXPECT_EQ(t->XiaoTouDangQiLouCeng, 3);
  EXPECT_TRUE(h.until([&] { return t->TeShuID == ArrivalCode::ThiefWaiting && !t->CanGoS; }, 20));
}

TEST(Visitors, ACollectedCoinTurnsTheThiefToAnotherAtOnce) {
  ThiefHall h;
  HuoAllData::ChangeChePiao(30, true);
  h.seconds(20.1);
  engine::Ref<NPCgo_2D> t = h.manager().tmpXiaoTouNpc;
  ASSERT_TRUE(h.until([&] { return t->TeShuID == ArrivalCode::ThiefWaiting && !t->CanGoS; }, 120));
  dropCoin(h, 1, 8);
  dropCoin(h, 1, -14);
  // Both coins lie on the floor where the thief waits, so it runs straight to one without the
  // elevator.
  ASSERT_EQ(t->TeShuID, ArrivalCode::ThiefAtCoin);
  engine::Ref<OutMoney> target = t->Money;
  // The player collects the coin the thief runs for.
  auto& coins = h.manager().tmpAllMoney;
  // The coin leaves the list before its object is destroyed, so only the other coin is there to be
  // found when the thief chooses again.
  coins.erase(std::remove(coins.begin(), coins.end(), target), coins.end());
  h.world->destroy(&target->gameObject());
  h.step(2);
  ASSERT_TRUE(t->Money);
  EXPECT_FALSE(t->Money == target);
  EXPECT_TRUE(h.until([&] { return h.manager().coinsStolen == 1; }, 60));
}

TEST(Visitors, TheCaughtThiefLeavesThroughTheGateForATicketAndTheNextThiefIsDue) {
  ThiefHall h;
  HuoAllData::ChangeChePiao(30, true);
  h.seconds(20.1);
  engine::Ref<NPCgo_2D> t = h.manager().tmpXiaoTouNpc;
  ASSERT_TRUE(h.until([&] { return t->TeShuID == ArrivalCode::ThiefWaiting && !t->CanGoS; }, 120));
  int before = h.tickets();
  t->XiaoTouGetOut();
  EXPECT_EQ(t->GetOut, -100);
  ASSERT_TRUE(h.until([&] { return !t; }, 120));
  // The gate gives one ticket for a caught thief, as it does for the other visitors that leave
  // through it.
  EXPECT_EQ(h.tickets(), before + 1);
  // The thief is gone before its 5 s are up or after; either way the slot clears and the next is due.
  EXPECT_TRUE(h.until([&] { return h.manager().thiefPending(); }, 10));
  EXPECT_FALSE(h.manager().tmpXiaoTouNpc);
}

TEST(Visitors, DoubleIncomeDoublesEveryCoinAndItsPeriodsAddUpToTheCeiling) {
  HallWorld h;
  h.step();
  h.manager().CanGoDoubeToGetShow();
  EXPECT_EQ(h.manager().TimeTwoDown, 300);
  // 10 s of the first 300 are used up, so the second period brings the time to 290 + 300 = 590.
  h.seconds(10);
  h.manager().CanGoDoubeToGetShow();
  EXPECT_EQ(h.manager().TimeTwoDown, 590);
  HuoAllData::ChangeChePiao(30, true);
  dropCoin(h, 2, 4, 10);
  // The doubling is done when the coin is made, not when it is collected: 10 is already 20 here.
  EXPECT_EQ(h.manager().tmpAllMoney.back()->MeNumber, 20);
  // One second more than the 590 left, so the period has ended. The next call then starts again
  // from 300 with nothing carried over.
  h.seconds(591);
  EXPECT_FALSE(h.manager().CanDoubeBool);
  h.manager().CanGoDoubeToGetShow();
  EXPECT_EQ(h.manager().TimeTwoDown, 300);
}

}  // namespace

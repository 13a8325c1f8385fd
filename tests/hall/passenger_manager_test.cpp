// The passenger manager: spawning up to the cap, bursts, and the patience of a queueing passenger.
#include <gtest/gtest.h>

#include "hall/ShopRoomBase.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

TEST(PassengerManager, NothingComesBeforeCanGoThenTheHallFillsToItsCapPlusOne) {
  HallWorld h([](config::ConfigSet& s) {
    for (auto& r : s.tmpShowGKJinDu.dataArray) r.PeoNumber = 3;
    s.tmpALLDataTOConfig.TimeOutNpc = {0.5f};
    s.tmpShowPiaoConfig.dataArray[0].Speed = {600, 600, 600};  // nobody gets out
  });
  h.seconds(10);
  EXPECT_EQ(h.manager().peopleSpawned, 0);
  h.manager().CanGo();
  h.seconds(30);
  EXPECT_EQ(h.manager().AllNpc.size(), 4u);  // cap 3: spawning stops once 4 are counted
  EXPECT_EQ(HuoAllData::ShowMERenWu2(), 4);  // each counted passenger is a daily-task step
}

TEST(PassengerManager, AllLevelsWonKeepsTheLastLevelsCap) {
  HallWorld h;
  EXPECT_EQ(h.manager().cap(), 6);  // level 1
  HuoAllData::ChangeLeve(100);       // past the last level: saved level -1
  ASSERT_EQ(HuoAllData::ShowLeves(), -1);
  EXPECT_EQ(h.manager().cap(), 26);
}

TEST(PassengerManager, ABurstMakesItsPassengersApartWithoutCountingThem) {
  HallWorld h;
  h.step();
  h.manager().ButtonLoadNpc(1);
  EXPECT_FALSE(h.manager().CanOutNPC2);
  h.seconds(0.1);
  EXPECT_EQ(h.manager().peopleSpawned, 0);
  h.seconds(0.1);
  EXPECT_EQ(h.manager().peopleSpawned, 1);  // the first 0.15 s after the call
  h.seconds(0.7);
  EXPECT_EQ(h.manager().peopleSpawned, 5);
  EXPECT_TRUE(h.manager().AllNpc.empty());
  EXPECT_TRUE(h.manager().CanOutNPC2);
  EXPECT_TRUE(h.manager().tmpD.isActive());  // the regular spawning resumes with a fresh timer
}

// A shop with one queue spot that never calls anyone to its counter.
struct SlowShop : ShopRoomBase {
  engine::ObjectRef spot;
  int released = 0;
  void OutBoolCanShow() override { CanGoBuy = true; }
  engine::GameObject* CanOutDIan(NPCgo_2D&) override { return spot.get(); }
  ArrivalCode queueArrivalCode() const override { return ArrivalCode::FastFoodQueue; }
  void CanBuyMeGo(engine::GameObject& at, NPCgo_2D& person) override { person.CanSHowTime(&at, 1, 0); }
  void CanGONpcBuy(engine::GameObject&, NPCgo_2D&) override { ++released; }
};

TEST(PassengerManager, APassengerWhosePatienceRunsOutLeavesTheQueueForTheTicketOffice) {
  HallWorld h;
  engine::GameObject& shopObject = h.world->createObject("KFC", &h.root->gameObject());
  auto& shop = shopObject.addComponent<SlowShop>();
  shop.MyLouID = 3;
  shop.spot = &h.world->createObject("QueueSpot", &shopObject);
  shop.spot->transform().setPosition({-6, 8, 0});
  h.root->tmpKfcMain = &shop;
  h.root->AddDicToRoomBuy();
  h.step();
  engine::Ref<NPCgo_2D> p = &h.spawn();
  ASSERT_TRUE(h.until([&] { return p->TeShuID == ArrivalCode::FastFoodQueue && !p->CanGoS; }, 200));
  EXPECT_EQ(p->tmpMERoom, AllRoomToBuy::RoomToKFCmain);
  double arrived = h.world->time();
  ASSERT_TRUE(h.until([&] { return p->tmpMERoom == AllRoomToBuy::RoomToMaiPiao; }, 10));
  EXPECT_NEAR(h.world->time() - arrived, 5.0, 0.05);
  EXPECT_EQ(shop.released, 1);
  EXPECT_EQ(p->TeShuID, ArrivalCode::ElevatorWait);  // back to the elevator, for the office's floor
  // It still buys its ticket and passes the gate.
  int before = h.tickets();
  ASSERT_TRUE(h.until([&] { return !p; }, 200));
  EXPECT_EQ(h.tickets(), before + 1);
}

TEST(PassengerManager, ACounterThatTakesThePassengerEndsItsPatience) {
  HallWorld h;
  h.step();
  NPCgo_2D& p = h.spawn();
  h.step();  // its first frame
  p.allDianWei.clear();
  p.CanGoS = false;
  p.CanSHowTime(nullptr, -1, 0);
  h.seconds(2);
  p.TotalTime = -5;  // what a counter does when it takes its customer
  p.CanBuy = true;
  h.seconds(10);
  EXPECT_EQ(p.TeShuID, ArrivalCode::EntranceWaypoint);  // still where it was: it never gave up
}

}  // namespace

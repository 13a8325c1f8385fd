// One passenger's whole route through the hall, and what it leaves behind.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

TEST(PassengerRoute, FromTheEntranceThroughSecurityElevatorAndOfficeToTheGateForOneTicket) {
  HallWorld h;
  h.step();  // first frames: rows picked, the car starts for floor 1
  ASSERT_EQ(HuoAllData::ShowAnJianLevel(), 1);
  ASSERT_EQ(HuoAllData::ShowShouPiaoLevel(), 1);
  const int before = h.tickets();

  engine::Ref<NPCgo_2D> p = &h.spawn();
  std::vector<ArrivalCode> codes;
  auto record = [&] {
    if (p && (codes.empty() || codes.back() != p->TeShuID)) codes.push_back(p->TeShuID);
  };
  engine::ObjectRef coin;
  bool rodeTheCar = false;
  bool done = h.until(
      [&] {
        record();
        if (p && p->gameObject().parent() == h.elevator().JiaoZi.get()) rodeTheCar = true;
        if (!coin && !h.manager().tmpAllMoney.empty()) coin = &h.manager().tmpAllMoney.front()->gameObject();
        return !p;
      },
      240);
  ASSERT_TRUE(done) << "the passenger never left the hall";

  EXPECT_EQ(h.tickets(), before + 1);
  EXPECT_EQ(h.gate().passes, 1);
  EXPECT_TRUE(rodeTheCar);
  // Entrance, security (front spot, scanner, bag pickup), past security, the car, the office,
  // its window, its exit, the gate and out.
  using A = ArrivalCode;
  std::vector<A> expected{A::EntranceWaypoint, A::SecurityFront,     A::Scanner,      A::BagPickup,
                          A::PastSecurity,     A::ElevatorWait,      A::IntoCar,      A::OutOfCar,
                          A::TicketOfficeQueue, A::TicketWindow,     A::TicketOfficeExit, A::GateEntry,
                          A::GateQueue,        A::GatePassage,       A::ExitWaypoint};
  std::vector<A> seen;
  for (A c : codes)
    if (std::find(expected.begin(), expected.end(), c) != expected.end() && (seen.empty() || seen.back() != c))
      seen.push_back(c);
  EXPECT_EQ(seen, expected);
  // The ticket was paid with a coin of the row's price, lying on the office's floor.
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->getComponent<OutMoney>()->MeNumber, 10);
  EXPECT_EQ(coin->getComponent<OutMoney>()->OutLouID, 2);
  EXPECT_TRUE(h.manager().AllNpc.empty());
}

TEST(PassengerRoute, DoubleSpeedDoublesTheWalkAndHalvesEveryWait) {
  auto timeToLeave = [](bool fast) {
    HallWorld h;
    h.step();
    h.manager().DubeSpeed = fast;
    engine::Ref<NPCgo_2D> p = &h.spawn();
    double start = h.world->time();
    EXPECT_TRUE(h.until([&] { return !p; }, 300));
    return h.world->time() - start;
  };
  double normal = timeToLeave(false);
  double fast = timeToLeave(true);
  // The car's speed and door waits do not change, so the whole trip is less than halved.
  EXPECT_LT(fast, normal * 0.8);
  EXPECT_GT(fast, normal * 0.3);
}

TEST(PassengerRoute, WithNoShopOpenEveryPassengerHeadsForTheTicketOffice) {
  HallWorld h;
  h.step();
  EXPECT_EQ(h.root->GetOutRoom(), AllRoomToBuy::nullRoom);
  engine::Ref<NPCgo_2D> p = &h.spawn();
  ASSERT_TRUE(h.until([&] { return p && p->TeShuID == ArrivalCode::ElevatorWait; }, 120));
  EXPECT_EQ(p->tmpMERoom, AllRoomToBuy::RoomToMaiPiao);
  EXPECT_EQ(p->ToDianTi, h.office().MyLouID);
}

}  // namespace

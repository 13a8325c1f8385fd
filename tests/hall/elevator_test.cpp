// The elevator: its dispatch rule as a table, and rides that show the rule at work.
#include <gtest/gtest.h>

#include "hall/ElevatorDispatch.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

struct DispatchCase {
  int car;
  bool up;
  std::vector<int> calls;
  std::optional<int> target;  // none: stays at rest
  bool upAfter;
};

TEST(ElevatorDispatch, ServesCallsInItsDirectionAndFallsBackToFloorOne) {
  const DispatchCase cases[] = {
      {1, false, {}, std::nullopt, true},  // nothing called: rest at floor 1, facing up
      {1, true, {4, 2}, 2, true},          // the nearest call above first
      {1, true, {3, 4}, 3, true},
      {1, true, {4}, 4, true},
      {2, true, {3, 4}, 3, true},          // going up: on up
      {2, true, {4, 1}, 4, true},
      {2, true, {}, 1, false},             // nothing above: down to 1
      {2, false, {3}, 1, false},           // going down: the call above waits
      {3, true, {4, 2}, 4, true},
      {3, true, {2}, 2, false},
      {3, false, {4}, 1, false},           // going down ignores 4
      {3, true, {}, 1, false},
      {4, true, {3, 2}, 3, false},
      {4, false, {2}, 2, false},
      {4, false, {}, 1, false},
  };
  for (const auto& c : cases) {
    auto got = chooseElevatorTarget(c.car, c.up, c.calls);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->target, c.target) << "car at " << c.car << (c.up ? " going up" : " going down");
    EXPECT_EQ(got->up, c.upAfter) << "car at " << c.car;
  }
  EXPECT_FALSE(chooseElevatorTarget(-1, true, {2}));  // before the first arrival: no choice
}

// A passenger standing at floor `from` calling the car, headed for floor `to`.
NPCgo_2D& waiter(HallWorld& h, int from, int to) {
  NPCgo_2D& p = h.spawn();
  h.step();  // its first frame
  p.allDianWei.clear();
  p.CanGoS = false;
  p.ToDianTi = from;
  DaiTiMain* f = h.elevator().floor(from);
  p.transform().setPosition(f->tmpDianTodIANtIQIna->transform().position());
  KanPlayDian* spot = f->GetOutDian(p);
  p.ToDianTi = to;
  spot->CanAddToPaiDuiList(p);
  p.CanPlayer(&spot->gameObject(), ArrivalCode::ElevatorWait);
  return p;
}

TEST(Elevator, StartsOpenAtFloorOneAndTheFirstWaiterBoardsAtOnce) {
  HallWorld h;
  h.seconds(3.5);  // 2 s to floor 1, 1 s to open
  DianTiJiao& car = h.elevator();
  EXPECT_EQ(car.DianTiID, 1);
  EXPECT_TRUE(car.floor(1)->Doors);
  NPCgo_2D& p = waiter(h, 1, 3);
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::IntoCar; }, 10));
  ASSERT_TRUE(h.until([&] { return car.DianTiID == 3 && p.TeShuID == ArrivalCode::OutOfCar; }, 30));
  EXPECT_EQ(p.XiaoTouDangQiLouCeng, 1);  // set when it reaches the alighting spot
}

TEST(Elevator, RidersToTwoAndFourStopAtTwoThenFourThenReturnToOne) {
  HallWorld h;
  h.seconds(3.5);
  DianTiJiao& car = h.elevator();
  waiter(h, 1, 2);
  waiter(h, 1, 4);
  std::vector<int> stops;
  h.until(
      [&] {
        if (car.CanGos && (stops.empty() || stops.back() != car.DianTiID)) stops.push_back(car.DianTiID);
        return stops.size() >= 4;
      },
      90);
  EXPECT_EQ(stops, (std::vector<int>{1, 2, 4, 1}));
}

TEST(Elevator, ACallFromAboveWhileTheCarRestsEmptyFetchesItOneSecondLater) {
  HallWorld h;
  h.seconds(3.5);
  DianTiJiao& car = h.elevator();
  NPCgo_2D& p = waiter(h, 3, 2);
  h.seconds(0.9);
  EXPECT_FALSE(car.CanGoBool);
  h.seconds(0.2);
  EXPECT_TRUE(car.CanGoBool);
  EXPECT_EQ(car.MuBiaoID, 3);
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::OutOfCar && p.ToDianTi == 2; }, 40));
}

TEST(Elevator, APassengerWhoseDestinationIsItsOwnFloorStepsOutInsteadOfBoarding) {
  HallWorld h;
  h.seconds(3.5);
  engine::LogCapture log;
  NPCgo_2D& p = waiter(h, 1, 1);
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::OutOfCar; }, 10));
  EXPECT_TRUE(log.contains("就是你卡死的电梯"));
  EXPECT_EQ(h.elevator().floor(1)->tmpNumberToNpc, 0);
  // The doors close and the car stays usable: a later rider is carried.
  NPCgo_2D& q = waiter(h, 1, 3);
  EXPECT_TRUE(h.until([&] { return q.TeShuID == ArrivalCode::OutOfCar && q.ToDianTi == 3; }, 40));
}

TEST(Elevator, ABoarderThatLeavesTheGameNoLongerHoldsTheDoors) {
  HallWorld h;
  h.seconds(3.5);
  NPCgo_2D& a = waiter(h, 1, 3);
  NPCgo_2D& b = waiter(h, 1, 4);
  ASSERT_TRUE(h.until([&] { return a.TeShuID == ArrivalCode::IntoCar && b.TeShuID == ArrivalCode::IntoCar; }, 5));
  engine::Ref<NPCgo_2D> kept = &a;
  h.world->destroy(&b.gameObject());
  EXPECT_TRUE(h.until([&] { return kept && kept->TeShuID == ArrivalCode::OutOfCar; }, 30)) << "the car never left floor 1";
}

TEST(Elevator, AFloorCalledAgainAsTheCarLeavesItIsServedOnTheNextRound) {
  HallWorld h;
  h.seconds(3.5);
  DianTiJiao& car = h.elevator();
  // Someone rides to 3; as the car leaves 3, a second passenger calls from 3.
  NPCgo_2D& a = waiter(h, 1, 3);
  ASSERT_TRUE(h.until([&] { return car.DianTiID == 3 && car.CanGoBool; }, 60));
  NPCgo_2D& b = waiter(h, 3, 2);
  EXPECT_TRUE(h.until([&] { return b.TeShuID == ArrivalCode::OutOfCar && b.ToDianTi == 2; }, 90)) << "floor 3 was left stranded";
  (void)a;
}

}  // namespace

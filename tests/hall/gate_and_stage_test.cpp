// The ticket gate lets one passenger through at a time for one ticket each; the hall stage
// switches the dressing of the hall, the gate and the elevator halls.
#include <gtest/gtest.h>

#include "hall_world.h"

namespace {

using hall_test::HallWorld;

// A passenger standing at the gate entry, as if it came from the ticket office.
NPCgo_2D& atGate(HallWorld& h) {
  NPCgo_2D& p = h.spawn();
  h.step();
  p.allDianWei.clear();
  p.CanGoS = false;
  p.transform().setPosition(h.gate().tmpJinZhan->transform().position());
  p.CanPlayer(h.gate().tmpJinZhan.get(), ArrivalCode::GateEntry);
  return p;
}

TEST(TicketGate, QueuedPassengersPassOneAtATimeEachForOneTicket) {
  HallWorld h;
  h.step();
  std::vector<engine::Ref<NPCgo_2D>> people;
  for (int i = 0; i < 6; ++i) people.push_back(&atGate(h));  // more than the gate's spots
  const int before = h.tickets();
  int most = 0;
  ASSERT_TRUE(h.until(
      [&] {
        int passing = static_cast<int>(std::count_if(people.begin(), people.end(), [](auto& p) {
          return p && p->TeShuID == ArrivalCode::GatePassage;
        }));
        most = std::max(most, passing);
        return std::none_of(people.begin(), people.end(), [](auto& p) { return static_cast<bool>(p); });
      },
      120));
  EXPECT_EQ(most, 1);
  EXPECT_EQ(h.tickets(), before + 6);
  EXPECT_EQ(h.gate().passes, 6);
  EXPECT_TRUE(h.gate().tmpMEchu->CanSHows);  // free again
}

TEST(TicketGate, DoubleSpeedHalvesTheGateTimeAndTheIconRisesFromItsStart) {
  HallWorld h;
  h.step();
  h.manager().DubeSpeed = true;
  NPCgo_2D& p = atGate(h);
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::GatePassage && !p.CanGoS; }, 30));
  double reached = h.world->time();
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::ExitWaypoint; }, 5));
  EXPECT_NEAR(h.world->time() - reached, 0.5, 0.05);
  engine::GameObject* icon = h.gate().CanGoPlaying.get();
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_NEAR(icon->transform().position().y, -1.5f, 0.05f);
  h.seconds(1.1);
  EXPECT_FALSE(icon->activeSelf());
}

TEST(HallStage, StageThreeShowsItsDressingGateAndElevatorHallsAndANewAttendant) {
  HallWorld h;
  h.step();
  engine::ObjectRef first = h.gate().MyNpc;
  HuoAllData::ChangeDatingLeve(2);  // 1 -> 3; the save data shows the hall the stored stage
  ASSERT_EQ(HuoAllData::ShowDaTingLeves(), 3);
  EXPECT_TRUE(h.root->Qing3->activeSelf());
  EXPECT_FALSE(h.root->Qing1->activeSelf());
  EXPECT_TRUE(h.gate().LEVE3->activeSelf());
  EXPECT_TRUE(h.root->tmpDianTi2->Level3->activeSelf());
  EXPECT_FALSE(h.root->tmpDianTi2->tmpmeFathersss->activeSelf());
  EXPECT_EQ(h.gate().Number, 3);
  EXPECT_FALSE(first);  // the stage-1 attendant was replaced
  EXPECT_TRUE(h.gate().MyNpc);
  h.seconds(0.6);
  EXPECT_NEAR(h.gate().ThreeDoor1->transform().localPosition().y, h.gate().DoorOnePos.y, 1e-3);
  h.root->AllStartMe(7);  // outside 1 to 3: the dressing stays
  EXPECT_TRUE(h.root->Qing3->activeSelf());
}

TEST(HallRoot, ThePromotionCooldownCountsWholeSecondsDown) {
  HallWorld h;
  h.step();
  h.root->CantIME();
  EXPECT_FLOAT_EQ(h.root->TotalTime, 30);
  h.seconds(10.05);
  EXPECT_FLOAT_EQ(h.root->TotalTime, 20);
  h.seconds(20.1);
  EXPECT_FLOAT_EQ(h.root->TotalTime, 0);
  EXPECT_FALSE(h.root->isRunning(h.root->TMPcANpLAYING));
}

}  // namespace

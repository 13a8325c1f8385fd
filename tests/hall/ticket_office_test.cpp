// The ticket office: the window choice as a table, and a sale at a window.
#include <gtest/gtest.h>

#include "hall/TicketWindowChoice.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

TEST(TicketWindowChoice, TheShortestQueueWithTiesToTheLowerWindow) {
  struct Case {
    int windows;
    size_t q1, q2, q3;
    int chosen;
  };
  const Case cases[] = {
      {1, 5, 0, 0, 1},  // one window on show: always window 1
      {2, 2, 1, 0, 2},  // two: window 3 is never chosen
      {2, 1, 1, 0, 1},
      {2, 0, 1, 0, 1},
      {3, 2, 1, 1, 2},  // tie between 2 and 3 goes to 2
      {3, 1, 1, 1, 1},
      {3, 2, 2, 1, 3},
      {3, 3, 1, 2, 2},
      {3, 1, 2, 0, 3},
      {0, 1, 0, 0, 2},  // before the first row: as three windows
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooseTicketWindow(c.windows, c.q1, c.q2, c.q3).window, c.chosen)
        << c.windows << " windows, queues " << c.q1 << "/" << c.q2 << "/" << c.q3;
  EXPECT_EQ(chooseTicketWindow(3, 2, 2, 1).logLine, "GetOutDianThree--------------------3");
  EXPECT_EQ(chooseTicketWindow(1, 2, 2, 1).logLine, "");
}

TEST(TicketOffice, LevelZeroUsesRowZeroAndSavesLevelOne) {
  HallWorld h;
  ASSERT_EQ(HuoAllData::ShowShouPiaoLevel(), 0);
  h.step();
  EXPECT_EQ(HuoAllData::ShowShouPiaoLevel(), 1);
  EXPECT_EQ(h.office().tmpLeveID, 1);
  EXPECT_TRUE(h.office().NpcToMeOne);  // the one-window clerk
  EXPECT_FALSE(h.office().NpcToMeThree);
}

TEST(TicketOffice, AThreeWindowOfficeSpreadsNewcomersOverItsQueues) {
  HallWorld h([](config::ConfigSet& s) {
    for (auto& r : s.tmpShowPiaoConfig.dataArray) r.LeveNumbewr = 3;
  });
  h.step();
  ASSERT_EQ(h.office().tmpLeveID, 3);
  std::vector<int> windows;
  for (int i = 0; i < 6; ++i) {
    NPCgo_2D& p = h.spawn();
    p.allDianWei.clear();
    engine::GameObject* spot = h.office().GetOutDian(p);
    windows.push_back(spot->getComponent<ShouPiaoDian>()->MyID);
  }
  EXPECT_EQ(windows, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(TicketOffice, AServedPassengerPaysThePriceAndWalksToTheExitAfterTheWindowTime) {
  HallWorld h;
  h.step();
  NPCgo_2D& p = h.spawn();
  h.step();  // its first frame
  p.allDianWei.clear();
  p.CanGoS = false;
  p.ToDianTi = 2;
  p.transform().setPosition(h.office().tmpMeGetOutDian->transform().position());
  p.tmpMERoom = AllRoomToBuy::RoomToMaiPiao;
  p.GOBuyMeIDTo_4(0);
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::TicketWindow && !p.CanGoS; }, 20));
  double reached = h.world->time();
  ASSERT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::TicketOfficeExit; }, 10));
  EXPECT_NEAR(h.world->time() - reached, 3.0, 0.05);
  ASSERT_EQ(h.manager().tmpAllMoney.size(), 1u);
  EXPECT_EQ(h.manager().tmpAllMoney[0]->MeNumber, 10);
  EXPECT_TRUE(h.office().TMPOne->CanReading);  // nobody else queued: the window is free
}

}  // namespace

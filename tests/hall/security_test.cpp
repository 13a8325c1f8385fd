// The security check: its queue, the scanner, the waiting list and the thief's alarm.
#include <gtest/gtest.h>

#include "hall/HallAnimStates.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

// Sends passengers through the security check and follows each one by its arrival code, which
// names the place it is heading for or standing at; it has got there once CanGoS is false. A
// passenger asks for a place with GoRoomNei, takes a queue spot or joins the waiting list, moves
// up to spot 0, is scanned, and goes on to pick up its bag. A spot's CanPlay is true while it is
// taken, and the end of a scan is what calls the next passenger forward.
JinZhanDianWei& spotOf(HallWorld& h, int i) { return *h.security().tmpALLDian[i]->getComponent<JinZhanDianWei>(); }
JinZhanDianWei& scanner(HallWorld& h) { return *h.security().AnJianDian->getComponent<JinZhanDianWei>(); }

// A passenger placed just before the security queue, asking for a spot.
NPCgo_2D& arrive(HallWorld& h) {
  NPCgo_2D& p = h.spawn();
  h.step();  // its first frame
  // Drops the route the first frame gave it and stops the walk, so that the request below alone
  // decides where it goes.
  p.allDianWei.clear();
  p.CanGoS = false;
  p.transform().setPosition(h.security().tmpALLDian.back()->transform().position() + engine::Vec3{-0.5f, 0, 0});
  p.GoRoomNei();
  return p;
}

TEST(Security, LevelZeroTakesRowZeroAndShowsItsTier) {
  HallWorld h;
  h.step();
  // No level was raised beforehand; the first step brings the saved level from nothing to 1.
  EXPECT_EQ(HuoAllData::ShowAnJianLevel(), 1);
  EXPECT_EQ(h.security().tmpLeveID, 1);
  EXPECT_TRUE(h.security().NpcToMe);
  EXPECT_TRUE(h.security().One->activeSelf());
  EXPECT_FALSE(h.security().Two->activeSelf());
}

TEST(Security, AFullQueueSendsNewcomersToTheWaitingListAndAdmitsThemOnAMoveUp) {
  HallWorld h;
  h.step();
  const int n = static_cast<int>(h.security().tmpALLDian.size());
  // A Ref becomes null once its passenger has left the game, so the check below counts a null as
  // someone who got through.
  std::vector<engine::Ref<NPCgo_2D>> people;
  for (int i = 0; i < n + 3; ++i) people.push_back(&arrive(h));
  EXPECT_EQ(h.security().CanShowTmpallDianID, n);
  EXPECT_EQ(h.security().allNpcNo.size(), 3u);
  // Everyone is scanned in turn; nobody is stranded on the waiting list.
  ASSERT_TRUE(h.until(
      [&] { return std::all_of(people.begin(), people.end(), [](auto& p) { return !p || p->TeShuID == ArrivalCode::PastSecurity || p->TeShuID == ArrivalCode::ElevatorWait; }); },
      120));
  EXPECT_TRUE(h.security().allNpcNo.empty());
}

TEST(Security, WithASingleQueueSpotTheWaitingListIsStillAdmitted) {
  HallWorld h;
  // Shortened before the first step. The one spot is then both front and back, so nobody moves up
  // between spots, and admission has to work without that.
  h.security().tmpALLDian.resize(1);
  h.step();
  std::vector<engine::Ref<NPCgo_2D>> people;
  for (int i = 0; i < 4; ++i) people.push_back(&arrive(h));
  EXPECT_EQ(h.security().allNpcNo.size(), 3u);
  EXPECT_TRUE(h.until(
      [&] { return std::all_of(people.begin(), people.end(), [](auto& p) { return !p || p->TeShuID == ArrivalCode::PastSecurity || p->TeShuID == ArrivalCode::ElevatorWait; }); },
      60));
}

TEST(Security, TheFrontPassengerWaitsWhileTheScannerIsBusyAndIsCalledWhenItFrees) {
  HallWorld h;
  h.step();
  NPCgo_2D& a = arrive(h);
  ASSERT_TRUE(h.until([&] { return a.TeShuID == ArrivalCode::Scanner && !a.CanGoS; }, 20));  // a stands at the scanner
  NPCgo_2D& b = arrive(h);
  ASSERT_TRUE(h.until([&] { return b.TeShuID == ArrivalCode::WaitingForScanner && !b.CanGoS; }, 20));  // b waits at the front spot
  EXPECT_TRUE(scanner(h).CanPlay);
  ASSERT_TRUE(h.until([&] { return a.TeShuID == ArrivalCode::BagPickup; }, 3));
  EXPECT_EQ(b.TeShuID, ArrivalCode::Scanner);  // called the moment the scan ended
  EXPECT_FALSE(spotOf(h, 0).CanPlay);
}

TEST(Security, AThiefSetsOffTheAlarmAndIsScannedForTheFullTimeEvenAtDoubleSpeed) {
  HallWorld h([](config::ConfigSet& s) {
    // Both passengers face the same 2 s scan. Double speed halves it to 1 s for the ordinary one,
    // while the thief keeps the full 2 s.
    for (auto& r : s.tmpAnJianData.dataArray) r.figure = 2;
  });
  h.step();
  h.manager().DubeSpeed = true;
  auto scanTime = [&](const char* templ, bool thief) {
    NPCgo_2D& p = h.spawn(templ);
    h.step();  // its first frame
    p.allDianWei.clear();
    p.CanGoS = false;
    // Placed on the front spot to skip the queue.
    p.transform().setPosition(h.security().tmpALLDian[0]->transform().position());
    p.GoRoomNei();
    EXPECT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::Scanner && !p.CanGoS; }, 20));
    auto* officer = h.security().NpcToMe->getComponent<HallFsmHost>();
    EXPECT_EQ(officer->currentState(), thief ? 1 : 2);
    EXPECT_EQ(h.security().Deng2H->activeSelf(), thief);  // the alarm light
    EXPECT_EQ(h.security().Deng2L->activeSelf(), !thief);  // the pass light
    // Timed from standing at the scanner, so the walk, which double speed also shortens, stays out
    // of the result.
    double start = h.world->time();
    EXPECT_TRUE(h.until([&] { return p.TeShuID == ArrivalCode::BagPickup; }, 5));
    EXPECT_EQ(officer->currentState(), 0);
    EXPECT_FALSE(h.security().Deng2H->activeSelf());
    return h.world->time() - start;
  };
  EXPECT_NEAR(scanTime("Hall/People/XiaoTou", true), 2.0, 0.05);
  EXPECT_NEAR(scanTime("Hall/People/ChengKe0", false), 1.0, 0.05);
}

}  // namespace

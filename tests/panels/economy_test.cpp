// The idle loop's economy in simulated time: the same save with every facility at level 1 and at
// level 10, the hall run unattended with every coin collected as it lands. The upgraded hall earns
// clearly more gold per hour and keeps shorter queues (fewer people queuing on average; the
// longest single queue, a burst at the security check, is printed with the other figures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "hall/CoinCollector.h"
#include "hall/JInZhanRoom.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/RoomToShouPiao.h"
#include "panel_game.h"

namespace {

using panels_test::PanelGame;

struct Figures {
  double goldPerHour = 0;
  double passengersPerHour = 0;
  size_t longestQueue = 0;  // the longest single queue seen
  double meanWaiting = 0;   // people in all queues together, on average
};

// The queues of the hall now: the security check, each ticket window and each shop.
std::vector<size_t> queues(AllRoomMain& hall) {
  std::vector<size_t> out;
  if (JInZhanRoom* security = hall.tmpJinZhan.get()) {
    size_t n = security->allNpcNo.size();
    for (const engine::ObjectRef& spot : security->tmpALLDian)
      if (JinZhanDianWei* s = spot ? spot->getComponent<JinZhanDianWei>() : nullptr) n += s->Npc ? 1 : 0;
    out.push_back(n);
  }
  if (RoomToShouPiao* office = hall.tmpShowPiaoMain.get())
    for (const auto* q : {&office->AllNpcToMe1, &office->AllNpcToMe2, &office->AllNpcToMe3}) out.push_back(q->size());
  for (AllRoomToBuy kind : {AllRoomToBuy::RoomToKFCmain, AllRoomToBuy::RoomToCoffeeMain, AllRoomToBuy::RoomToTeChanDian,
                            AllRoomToBuy::RoomToChaPuMain, AllRoomToBuy::RoomToXiaoMaiDian})
    if (auto* shop = dynamic_cast<ShopRoom*>(hall.shopOf(kind))) out.push_back(shop->AllCanShows.size());
  return out;
}

Figures run(int level, double minutes) {
  PanelGame g;
  g.launch([level] {
    HuoAllData::ChangeGard(1000 - HuoAllData::ShowGard(), true);
    HuoAllData::ChangeChePiao(100 - HuoAllData::ShowChePiao(), true);
    // A player half-way through the mini-game: up to 19 passengers in the hall at once.
    HuoAllData::ChangeLeve(8 - std::max(HuoAllData::ShowLeves(), 0));
    for (int i = 0; i < level; ++i) {
      HuoAllData::ChangeKFCLevel(), HuoAllData::ChangeCoffeeLevel(), HuoAllData::ChangeChaPuLevel();
      HuoAllData::ChangeXMDLevel(), HuoAllData::ChangeTeChanDianLevel();
      HuoAllData::ChangeKFCPeoLevel(), HuoAllData::ChangeCoffeePeoLevel(), HuoAllData::ChangeChaPuPeoLevel();
      HuoAllData::ChangeXMDPeoLevel(), HuoAllData::ChangeTeChanDianPeoLevel();
    }
    // The security check, ticket office and ATM start at level 1.
    for (int i = 1; i < level; ++i) HuoAllData::ChangeAnJianLevel(), HuoAllData::ChangeShouPiaoLevel(), HuoAllData::ChangeATMLevel();
  });
  EXPECT_TRUE(hall::collectCoinsAsTheyLand(*g.world));
  NpcGetOutToShow& flow = *g.hall().tmpMeShowNPC.get();
  const long long served = flow.peopleOut;
  const int gold = HuoAllData::ShowGard() + HuoAllData::ShowATMGold();
  Figures f;
  double waiting = 0;
  const int samples = static_cast<int>(minutes * 60);
  for (int s = 0; s < samples; ++s) {
    g.runSeconds(1);
    for (size_t q : queues(g.hall())) {
      f.longestQueue = std::max(f.longestQueue, q);
      waiting += static_cast<double>(q);
    }
  }
  f.meanWaiting = waiting / samples;
  const double hours = minutes / 60.0;
  f.goldPerHour = (HuoAllData::ShowGard() + HuoAllData::ShowATMGold() - gold) / hours;
  f.passengersPerHour = static_cast<double>(flow.peopleOut - served) / hours;
  return f;
}

TEST(Economy, EveryFacilityAtLevelTenEarnsClearlyMoreThanAtLevelOneWithShorterQueues) {
  const double minutes = 20;
  const Figures one = run(1, minutes), ten = run(10, minutes);
  std::printf("economy over %.0f simulated minutes, every facility at level 1 / level 10:\n", minutes);
  std::printf("  gold per hour        %10.0f / %10.0f\n", one.goldPerHour, ten.goldPerHour);
  std::printf("  passengers per hour  %10.0f / %10.0f\n", one.passengersPerHour, ten.passengersPerHour);
  std::printf("  longest queue        %10zu / %10zu\n", one.longestQueue, ten.longestQueue);
  std::printf("  people queuing       %10.2f / %10.2f  (on average, all queues)\n", one.meanWaiting, ten.meanWaiting);
  EXPECT_GT(ten.goldPerHour, 1.5 * one.goldPerHour);
  // The passenger flow is capped by the level progress, not by the facilities.
  EXPECT_GE(ten.passengersPerHour, 0.95 * one.passengersPerHour);
  EXPECT_LT(ten.meanWaiting, one.meanWaiting);
}

}  // namespace

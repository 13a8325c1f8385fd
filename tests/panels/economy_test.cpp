// The idle loop's economy in simulated time: the same save with every facility at level 1 and at
// level 10, the hall run unattended with every coin collected as it lands. The upgraded hall earns
// clearly more gold per hour and keeps shorter queues.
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
  size_t longestQueue = 0;
};

// The longest single queue in the hall now: the security check, a ticket window or a shop.
size_t longestQueue(AllRoomMain& hall) {
  size_t longest = 0;
  if (JInZhanRoom* security = hall.tmpJinZhan.get()) {
    size_t n = security->allNpcNo.size();
    for (const engine::ObjectRef& spot : security->tmpALLDian)
      if (JinZhanDianWei* s = spot ? spot->getComponent<JinZhanDianWei>() : nullptr) n += s->Npc ? 1 : 0;
    longest = std::max(longest, n);
  }
  if (RoomToShouPiao* office = hall.tmpShowPiaoMain.get())
    for (const auto* q : {&office->AllNpcToMe1, &office->AllNpcToMe2, &office->AllNpcToMe3})
      longest = std::max(longest, q->size());
  for (AllRoomToBuy kind : {AllRoomToBuy::RoomToKFCmain, AllRoomToBuy::RoomToCoffeeMain, AllRoomToBuy::RoomToTeChanDian,
                            AllRoomToBuy::RoomToChaPuMain, AllRoomToBuy::RoomToXiaoMaiDian})
    if (auto* shop = dynamic_cast<ShopRoom*>(hall.shopOf(kind))) longest = std::max(longest, shop->AllCanShows.size());
  return longest;
}

Figures run(int level, double minutes) {
  PanelGame g;
  g.launch([level] {
    HuoAllData::ChangeGard(1000 - HuoAllData::ShowGard(), true);
    HuoAllData::ChangeChePiao(100 - HuoAllData::ShowChePiao(), true);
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
  for (int s = 0; s < static_cast<int>(minutes * 60); ++s) {
    g.runSeconds(1);
    f.longestQueue = std::max(f.longestQueue, longestQueue(g.hall()));
  }
  const double hours = minutes / 60.0;
  f.goldPerHour = (HuoAllData::ShowGard() + HuoAllData::ShowATMGold() - gold) / hours;
  f.passengersPerHour = static_cast<double>(flow.peopleOut - served) / hours;
  return f;
}

TEST(Economy, EveryFacilityAtLevelTenEarnsClearlyMoreThanAtLevelOneWithShorterQueues) {
  const double minutes = 30;
  const Figures one = run(1, minutes), ten = run(10, minutes);
  std::printf("economy over %.0f simulated minutes, every facility at level 1 / level 10:\n", minutes);
  std::printf("  gold per hour        %10.0f / %10.0f\n", one.goldPerHour, ten.goldPerHour);
  std::printf("  passengers per hour  %10.0f / %10.0f\n", one.passengersPerHour, ten.passengersPerHour);
  std::printf("  longest queue        %10zu / %10zu\n", one.longestQueue, ten.longestQueue);
  EXPECT_GT(ten.goldPerHour, 1.5 * one.goldPerHour);
  EXPECT_GE(ten.passengersPerHour, one.passengersPerHour);
  EXPECT_LT(ten.longestQueue, one.longestQueue);
}

}  // namespace

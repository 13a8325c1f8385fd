// Ten simulated hours of the hall at its passenger cap, with the hall's invariants checked every
// simulated minute. A "player" answers the wealthy visitor, catches the thief and collects coins.
#include <gtest/gtest.h>

#include "engine/internal/scheduler.h"
#include "engine/tween.h"
#include "framework/delay.h"
#include "hall_world.h"

namespace {

using hall_test::HallWorld;

constexpr int kCap = 20;

void busyHall(config::ConfigSet& s) {
  for (auto& r : s.tmpShowGKJinDu.dataArray) r.PeoNumber = kCap;
  s.tmpALLDataTOConfig.TimeOutNpc = {1.0f, 1.5f, 2.0f};
}

TEST(HallSoak, TenHoursAtTheCapKeepEveryInvariant) {
  HallWorld h(busyHall, 2024);
  HuoAllData::ChangeChePiao(100, true);  // every visitor is due from the start
  const int ticketsAtStart = h.tickets();
  h.manager().CanGo();
  h.seconds(60);
  const size_t baseObjects = h.world->objectCount();

  const double kMaxStill = 240;    // seconds anyone stands without being moved on
  const double kMaxInHall = 1200;  // seconds from the entrance to the platform
  size_t peakPeople = 0;
  long long stolen = 0;
  for (int minute = 1; minute <= 600; ++minute) {
    h.seconds(60);
    const double now = h.world->time();
    NpcGetOutToShow& m = h.manager();

    // The player: answers a waiting wealthy visitor, catches a thief that has been about for a
    // while, and collects the coins.
    if (NPCgo_2D* v = m.tmpTuHao.get(); v && !v->CanGoS && v->tmpNextGo > static_cast<int>(v->allDianWei.size())) {
      v->TuHaoGo(minute % 2 == 0);
      m.GetOutTuHao();
    }
    if (NPCgo_2D* t = m.tmpXiaoTouNpc.get(); t && t->GetOut != NPCgo_2D::kCaught && now - t->bornTime > 180) t->XiaoTouGetOut();
    for (auto& c : m.tmpAllMoney)
      if (c) h.world->destroy(&c->gameObject());
    m.tmpAllMoney.clear();

    m.prune();
    auto people = h.world->findObjectsOfType<NPCgo_2D>();
    peakPeople = std::max(peakPeople, people.size());
    ASSERT_LE(m.AllNpc.size(), static_cast<size_t>(kCap + 1 + 3)) << "minute " << minute;
    for (NPCgo_2D* p : people) {
      ASSERT_LT(now - p->lastMoveTime, kMaxStill)
          << "minute " << minute << ": " << p->gameObject().name() << " stuck with code " << code(p->TeShuID);
      ASSERT_LT(now - p->bornTime, kMaxInHall) << "minute " << minute << ": " << p->gameObject().name();
    }
    ASSERT_EQ(h.tickets() - ticketsAtStart, h.gate().passes) << "minute " << minute;
    // Nothing piles up: objects, tweens, routines and timer cells stay within the people's share.
    ASSERT_LE(h.world->objectCount(), baseObjects + 12 * (kCap + 4)) << "minute " << minute;
    ASSERT_LE(h.world->tweens().activeCount(), static_cast<size_t>(40 + 4 * (kCap + 4))) << "minute " << minute;
    ASSERT_LE(h.world->scheduler().routineCount(), static_cast<size_t>(10 + kCap)) << "minute " << minute;
    ASSERT_LE(VURovev::Common::Delay::TimerCellCount(), 4u) << "minute " << minute;
    stolen = m.coinsStolen;
  }
  // The hall really ran at its cap, served thousands and met its visitors.
  EXPECT_GE(peakPeople, static_cast<size_t>(kCap));
  EXPECT_GT(h.gate().passes, 5000);
  EXPECT_GT(h.manager().peopleOut, 5000);
  (void)stolen;
}

}  // namespace

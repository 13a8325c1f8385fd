#pragma once
// A headless world holding the station hall: an in-memory save after its first launch, the
// shipped layout and templates, and small tables whose numbers the tests can reason about.
#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "core/HuoAllData.h"
#include "core/TimeToShowAdd.h"
#include "core/config/config_load.h"
#include "engine/assets.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/time_sources.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/DianTiJiao.h"
#include "hall/HallConfig.h"
#include "hall/HallHud.h"
#include "hall/HallScene.h"
#include "hall/JInZhanRoom.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"
#include "hall/RoomToShouPiao.h"
#include "hall/Room_JianPiao.h"
#include "support/hall_tables.h"

// Failure messages show an arrival code as its number.
inline void PrintTo(ArrivalCode c, std::ostream* os) { *os << code(c); }

namespace hall_test {

// Tables with round numbers: scans of 2 s, ticket windows of 3 s, a gate of 1 s.
inline config::ConfigSet smallTables(engine::Assets& assets) { return test_support::hallTables(assets); }

// Shop and staff tables for all five shops with round numbers: at staff level 1 a service takes
// 4 s and tips 5; the fast-food price is 10 at level 1; upgrading from shop level 2 is timed
// (3 s), hiring (staff level 0) takes 5 s and training from staff level 2 takes 4 s. The goods of
// the specialty shop cost 10 + their id.
inline void addShopTables(config::ConfigSet& s) {
  auto shopRows = [](auto& table) {
    table.dataArray.clear();
    for (int level = 0; level <= 5; ++level) {
      auto& r = table.dataArray.emplace_back();
      r.Level = level;
      r.Gold = level == 0 ? 600 : 100 * level;
      r.figure = level == 2 ? 1 : 0;
      r.DecorateTime = level == 2 ? 3 : 0;
      r.tmpAllNumber = level == 0 ? 0 : level <= 2 ? 1 : level <= 4 ? 2 : 3;
      if constexpr (requires { r.Price; }) r.Price = level == 0 ? 0 : 8 + 2 * level;
    }
  };
  auto staffRows = [](auto& table) {
    table.dataArray.clear();
    for (int level = 0; level <= 4; ++level) {
      auto& r = table.dataArray.emplace_back();
      r.Level = level;
      r.Speed = level == 0 ? 4.0f : 5.0f - level;
      r.ATipGold = level == 0 ? 0 : 4 + level;
      r.figure = level == 0 || level == 2 ? 1 : 0;
      r.TrainingTime = level == 0 ? 5 : level == 2 ? 4 : 0;
      r.tmpAllNumber = level == 0 ? 0 : std::min(level, 3);
    }
  };
  shopRows(s.tmpShowKFC);
  shopRows(s.tmpShowCoffee);
  shopRows(s.tmpShowCp);
  shopRows(s.tmpShowXiaoMaiDian);
  shopRows(s.tmpShowTeChanDian);
  staffRows(s.tmpShowKFCPeo);
  staffRows(s.tmpShowCoffeePeo);
  staffRows(s.tmpShowCPPeo);
  staffRows(s.tmpShowXiaoMaiDianPeo);
  staffRows(s.tmpShowTeChanDianPeo);
  s.tmpShowTeChanWuPian.dataArray.clear();
  for (int id = 1; id <= 21; ++id) {
    auto& g = s.tmpShowTeChanWuPian.dataArray.emplace_back();
    g.ID = id;
    g.Price = 10 + id;
  }
}

// The game scene's heartbeat (the last-seen time and the seconds away), for a hall world that
// catches up on time away: made in a tweak, after the previous run's heartbeat is in the save.
inline void addHeartbeat() { engine::World::current()->createObject("TimeToShowAdd").addComponent<TimeToShowAdd>(); }

struct HallWorld {
  engine::ManualTime clock;
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::openInMemory();
  engine::Assets assets;
  std::unique_ptr<engine::World> world;
  AllRoomMain* root = nullptr;

  // Builds the hall; `tweak` may change the tables first.
  template <class Tweak>
  explicit HallWorld(Tweak&& tweak, uint32_t seed = 7) {
    engine::WorldOptions o;
    o.sources = clock.sources();
    o.seed = seed;
    world = std::make_unique<engine::World>(o);
    world->setPrefs(store.get());
    world->setAssets(&assets);
    HuoAllData::GoCanSeeOne();
    HallConfig& cfg = world->service<HallConfig>();
    cfg.set = smallTables(assets);
    tweak(cfg.set);
    cfg.loaded = true;
    root = &buildHallScene(*world);
  }
  HallWorld() : HallWorld([](config::ConfigSet&) {}) {}

  NpcGetOutToShow& manager() const { return *root->tmpMeShowNPC.get(); }
  DianTiJiao& elevator() const { return *root->tmpDainTi.get(); }
  JInZhanRoom& security() const { return *root->tmpJinZhan.get(); }
  RoomToShouPiao& office() const { return *root->tmpShowPiaoMain.get(); }
  Room_JianPiao& gate() const { return *root->tmpJianPiao.get(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->step();
  }
  void seconds(double s) { world->runSeconds(s); }
  // Steps until the condition holds (true) or the time runs out (false).
  template <class Cond>
  bool until(Cond&& cond, double maxSeconds) {
    int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (cond()) return true;
      world->step();
    }
    return cond();
  }
  // One ordinary passenger made the way the manager makes them.
  NPCgo_2D& spawn(const std::string& templatePath = "Hall/People/ChengKe0") {
    NpcGetOutToShow& m = manager();
    engine::GameObject* o = engine::instantiate(templatePath, m.tmpPeopleFather.get());
    o->transform().setPosition(m.tmpGetOutDian->transform().position());
    NPCgo_2D& p = o->addComponent<NPCgo_2D>();
    p.allDianWei.assign(m.AllcANgO.begin(), m.AllcANgO.end());
    p.GoRoom();
    m.AllNpc.push_back(&p);
    return p;
  }
  int tickets() const { return HuoAllData::ShowChePiao(); }
};

// Coins lying in the hall, however they have piled up.
inline int coinsLying(const HallWorld& h) {
  int n = 0;
  for (const auto& c : h.manager().tmpAllMoney)
    if (c) n += c->count();
  return n;
}

// A coin dropped by a passenger standing on `floor` at x, the way a paying passenger drops one
// (it falls for a second, at one of the payment offsets).
inline void dropCoin(HallWorld& h, int floor, float x, int value = 10) {
  NPCgo_2D& payer = h.spawn();
  h.step();  // its first frame
  payer.allDianWei.clear();
  payer.CanGoS = false;
  payer.ToDianTi = floor;
  payer.transform().setPosition({x, (floor - 1) * 4.0f, 0});
  payer.CanShowMoney(value);
  h.manager().forget(payer);
  h.world->destroy(&payer.gameObject());
}

}  // namespace hall_test

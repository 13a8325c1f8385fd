// The station hall at its passenger cap.
//   scripts/run-bench hall_bench
// Target: at least 1,000 times faster than real time on one core: one simulated minute (3,600
// frames) in at most 60 ms, so one simulated hour in at most 3.6 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/HuoAllData.h"
#include "core/config/config_load.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallConfig.h"
#include "hall/HallLinks.h"
#include "hall/HallScene.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"

namespace {

constexpr int kCap = 30;

struct BusyHall {
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::openInMemory();
  engine::Assets assets;
  engine::World world;
  AllRoomMain* root = nullptr;

  BusyHall() {
    engine::log::setConsole(false);
    world.setPrefs(store.get());
    world.setAssets(&assets);
    HuoAllData::GoCanSeeOne();
    HallConfig& cfg = world.service<HallConfig>();
    config::ConfigSet& s = cfg.set;
    AllOutDataConfig& t = s.tmpALLDataTOConfig;
    t.TimeOutNpc = {1.0f, 1.5f, 2.0f};
    t.SpeedToNpc2 = 0.08f;
    t.SpeedToNpc = 0.06f;
    t.SpeedToXiaoTou = 0.09f;
    t.Money = "Hall/Money";
    t.Speed = 1.0f;
    t.ShowXiaoTouTime = 20;
    for (int level = 1; level <= 3; ++level) {
      Item scan;
      scan.Level = level;
      scan.Speed = 1.5f;
      scan.figure = level;
      s.tmpAnJianData.dataArray.push_back(scan);
      ItemToShouPiao office;
      office.Level = level;
      office.Price = 10;
      office.Speed = {3.0f, 3.0f, 3.0f};
      office.LeveNumbewr = 3;
      s.tmpShowPiaoConfig.dataArray.push_back(office);
    }
    ItemGKJinDu row;
    row.PeoNumber = kCap;
    s.tmpShowGKJinDu.dataArray.assign(21, row);
    s.tmpShowGG.dataArray.resize(7);
    s.tmpShowGG.dataArray[1].intervaltime = 60;
    s.tmpShowGG.dataArray[2].intervaltime = 90;
    s.tmpShowGG.dataArray[2].time = 20;
    s.tmpNPCConfig = config::loadOrThrow<AllPeoPleConfig>(assets, "Release/NPC");
    cfg.loaded = true;
    linkHallToSaveData(world);
    root = &buildHallScene(world);
    root->tmpMeShowNPC->CanGo();
    for (int minute = 0; minute < 5; ++minute) {  // fill the hall to its cap
      world.runSeconds(60);
      for (auto& c : root->tmpMeShowNPC->tmpAllMoney)
        if (c) world.destroy(&c->gameObject());
      root->tmpMeShowNPC->tmpAllMoney.clear();
    }
  }
};

// The player collects the coins lying in the hall, as a player does now and then.
void collectCoins(BusyHall& hall) {
  NpcGetOutToShow& m = *hall.root->tmpMeShowNPC.get();
  for (auto& c : m.tmpAllMoney)
    if (c) hall.world.destroy(&c->gameObject());
  m.tmpAllMoney.clear();
}

void BM_HallAtCapSimulatedMinute(benchmark::State& state) {
  BusyHall hall;
  for (auto _ : state) {
    hall.world.runSeconds(60);
    collectCoins(hall);
  }
  NpcGetOutToShow& m = *hall.root->tmpMeShowNPC.get();
  state.counters["people"] = static_cast<double>(m.AllNpc.size());
  state.counters["served"] = static_cast<double>(m.peopleOut);
  // Simulated seconds per real second.
  state.counters["x_realtime"] = benchmark::Counter(60.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HallAtCapSimulatedMinute)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

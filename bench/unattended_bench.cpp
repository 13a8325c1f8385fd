// A day of the station hall left alone, as the station program runs it: the whole game scene on
// the file store, from a save late in the game (every level won, every facility at level 20,
// the hall at its last stage), nobody collecting coins.
//   scripts/run-bench unattended_bench
// Targets (24 simulated hours at the cap):
// - peak memory under 40 MB for the whole process;
// - the frame cost flat: the last hour at most 1.2 times the first;
// - the day at least 1,000 times faster than real time (under 86.4 s).
// It prints, for hours 1, 6 and 24, the coins lying (as coins, however they pile), the coin
// objects that hold them, the scene's objects, the memory in use and the peak so far.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/scene_registry.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"

namespace {

// Kilobytes of the process's resident memory: now, and the peak since the last reset.
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string name;
  long kb = 0;
  while (in >> name) {
    if (name == field) {
      in >> kb;
      return kb;
    }
    std::getline(in, name);
  }
  return -1;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct LateSave {
  std::filesystem::path dir;
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  std::unique_ptr<engine::PrefsStore> store;
  std::unique_ptr<engine::World> world;

  LateSave() {
    engine::log::setConsole(false);
    GameMain::timeSite = "none";
    dir = std::filesystem::temp_directory_path() / ("station-unattended-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = engine::PrefsStore::open(dir / "prefs.sqlite");
    launch();  // the first launch writes every default
    world->step();
    store->setInt("X_StartManHua", 1);
    for (int step = 1; step <= 7; ++step) store->setInt("X_StartXinShou1" + std::to_string(step), 1);
    HuoAllData::ChangeLeve(22 - HuoAllData::ShowLeves());
    HuoAllData::ChangeChePiao(8000, true);
    HuoAllData::ChangeDatingLeve(3 - HuoAllData::ShowDaTingLeves());
    for (int level = 0; level < 20; ++level)
      for (auto raise : {&HuoAllData::ChangeATMLevel, &HuoAllData::ChangeAnJianLevel, &HuoAllData::ChangeShouPiaoLevel,
                         &HuoAllData::ChangeKFCLevel, &HuoAllData::ChangeKFCPeoLevel, &HuoAllData::ChangeCoffeeLevel,
                         &HuoAllData::ChangeCoffeePeoLevel, &HuoAllData::ChangeChaPuLevel, &HuoAllData::ChangeChaPuPeoLevel,
                         &HuoAllData::ChangeXMDLevel, &HuoAllData::ChangeXMDPeoLevel, &HuoAllData::ChangeTeChanDianLevel,
                         &HuoAllData::ChangeTeChanDianPeoLevel})
        raise();
    store->commit();
    world.reset();
    launch();
  }
  void launch() {
    world = std::make_unique<engine::World>();
    world->setPrefs(store.get());
    world->setAssets(&assets);
    engine::SceneRegistry::get()->build(*world);
  }
  ~LateSave() {
    world.reset();
    store.reset();
    GameMain::timeSite.clear();
    std::filesystem::remove_all(dir);
  }
};

void BM_HallUnattendedDay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<LateSave>();
    resetPeak();
    state.ResumeTiming();
    std::vector<double> hours;
    long long coins = 0;
    for (int hour = 1; hour <= 24; ++hour) {
      auto t0 = std::chrono::steady_clock::now();
      game->world->runSeconds(3600);
      hours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      NpcGetOutToShow* m = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr;
      coins = 0;
      size_t piles = m ? m->tmpAllMoney.size() : 0;
      if (m)
        for (const auto& c : m->tmpAllMoney)
          if (c) coins += c->count();
      if (hour == 1 || hour == 6 || hour == 24)
        std::fprintf(stderr, "hour %2d: %.2f s, %lld coins lying in %zu objects, %zu objects, %ld kB in use, peak %ld kB, %zu trains queued\n",
                     hour, hours.back(), coins, piles, game->world->objectCount(), statusKb("VmRSS:"), statusKb("VmHWM:"),
                     m ? m->trainGo.size() : 0);
      if (hour == 24) {
        state.counters["coins_lying"] = static_cast<double>(coins);
        state.counters["coin_objects"] = static_cast<double>(piles);
        state.counters["stolen"] = m ? static_cast<double>(m->coinsStolen) : 0;
        state.counters["served"] = m ? static_cast<double>(m->peopleOut) : 0;
        state.counters["trains_queued"] = m ? static_cast<double>(m->trainGo.size()) : 0;
      }
    }
    double total = 0;
    for (double h : hours) total += h;
    state.counters["objects"] = static_cast<double>(game->world->objectCount());
    state.counters["peak_MB"] = statusKb("VmHWM:") / 1024.0;
    state.counters["first_hour_s"] = hours.front();
    state.counters["last_hour_s"] = hours.back();
    state.counters["last_over_first"] = hours.back() / hours.front();
    state.counters["x_realtime"] = 3600.0 * static_cast<double>(hours.size()) / total;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HallUnattendedDay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

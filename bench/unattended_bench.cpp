// A day of the station hall left alone, as the station program runs it: the whole game scene on
// the file store, from the late save of the stage saves (every level won, every facility at
// level 20, the hall at its last stage), nobody collecting coins.
//   scripts/run-bench unattended_bench
// Targets (24 simulated hours at the cap):
// - peak memory under 40 MB for the whole process;
// - the frame cost flat: the last hour at most 1.2 times the first;
// - the day at least 1,000 times faster than real time (under 86.4 s of processor time).
// It prints, for hours 1, 6 and 24, the coins lying (as coins, however they pile), the coin
// objects that hold them, the scene's objects, the memory in use and the peak so far.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/assembly/StageSaves.h"
#include "engine/template.h"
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

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void BM_HallUnattendedDay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<stage::HeadlessGame>(stage::kCap, 12345, false);
    resetPeak();
    state.ResumeTiming();
    std::vector<double> hours;
    long long coins = 0;
    for (int hour = 1; hour <= 24; ++hour) {
      // Processor time: on a shared machine the wall clock also counts the other processes.
      const double t0 = cpuSeconds();
      game->world().runSeconds(3600);
      hours.push_back(cpuSeconds() - t0);
      NpcGetOutToShow* m = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr;
      coins = 0;
      size_t piles = m ? m->tmpAllMoney.size() : 0;
      if (m)
        for (const auto& c : m->tmpAllMoney)
          if (c) coins += c->count();
      if (hour == 1 || hour == 6 || hour == 24)
        std::fprintf(stderr, "hour %2d: %.2f s, %lld coins lying in %zu objects, %zu objects, %ld kB in use, peak %ld kB, %zu trains queued\n",
                     hour, hours.back(), coins, piles, game->world().objectCount(), statusKb("VmRSS:"), statusKb("VmHWM:"),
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
    state.counters["objects"] = static_cast<double>(game->world().objectCount());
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

// One simulated hour of the same late save with N coins lying (on top of those its first ten
// minutes left): they lie as the hall lays them, stacked on the spots where coins fall, and the
// thief hunts them. Target: 250,000 coins cost the hour at most 20% more than none.
void BM_HourWithCoinsLying(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<stage::HeadlessGame>(stage::kCap, 12345, false);
    game->run(600);
    NpcGetOutToShow& m = *AllRoomMain::ins->tmpMeShowNPC.get();
    std::vector<OutMoney*> piles;
    for (const auto& c : m.tmpAllMoney)
      if (c && c->landed()) piles.push_back(c.get());
    for (int64_t i = 0; !piles.empty() && i < state.range(0); ++i) {
      OutMoney* pile = piles[static_cast<size_t>(i) % piles.size()];
      engine::GameObject* o = engine::instantiate("Hall/Money", &AllRoomMain::ins->gameObject());
      o->transform().setPosition(pile->transform().position());
      OutMoney& coin = *o->getComponent<OutMoney>();
      coin.MeNumber = 10;
      coin.OutLouID = pile->OutLouID;
      OutMoney::addTo(m.tmpAllMoney, coin);
      coin.land();
    }
    game->world().step();
    state.ResumeTiming();
    const double t0 = cpuSeconds();
    game->run(3600);
    state.counters["hour_cpu_s"] = cpuSeconds() - t0;
    long long coins = 0;
    for (const auto& c : m.tmpAllMoney)
      if (c) coins += c->count();
    state.counters["coins_lying"] = static_cast<double>(coins);
    state.counters["stolen"] = static_cast<double>(m.coinsStolen);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HourWithCoinsLying)->Arg(0)->Arg(250000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

// The game's start-up, from an empty world to the first interface opened.
//   scripts/run-bench startup_bench
// Targets: a first launch (empty save) in at most 150 ms, a later launch in at most 100 ms.
#include <benchmark/benchmark.h>

#include "core/GameMain.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/world.h"

namespace {

void launch(engine::PrefsStore& prefs, engine::Assets& assets) {
  engine::World world;
  world.setPrefs(&prefs);
  world.setAssets(&assets);
  engine::instantiate("Scenes/Game");
  world.step();
  benchmark::DoNotOptimize(GameMain::Ins);
}

void BM_FirstLaunch(benchmark::State& state) {
  engine::log::setConsole(false);
  engine::FakePublisherSdk sdk;
  GameMain::timeSite = "none";
  for (auto _ : state) {
    state.PauseTiming();
    auto prefs = engine::PrefsStore::openInMemory();
    state.ResumeTiming();
    engine::Assets assets(engine::Assets::defaultRoot());  // nothing cached: every asset is read
    launch(*prefs, assets);
  }
}
BENCHMARK(BM_FirstLaunch)->Unit(benchmark::kMillisecond);

void BM_LaterLaunch(benchmark::State& state) {
  engine::log::setConsole(false);
  engine::FakePublisherSdk sdk;
  GameMain::timeSite = "none";
  auto prefs = engine::PrefsStore::openInMemory();
  {
    engine::Assets assets(engine::Assets::defaultRoot());
    launch(*prefs, assets);
  }
  for (auto _ : state) {
    engine::Assets assets(engine::Assets::defaultRoot());
    launch(*prefs, assets);
  }
}
BENCHMARK(BM_LaterLaunch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

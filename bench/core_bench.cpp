// Speed of the save data: a busy frame of change calls with its commit, and the launch of a
// long-played save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/HuoAllData.h"
#include "core/StoredTime.h"
#include "core/TimeToShowAdd.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/world.h"

namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// A save file that has been through its first run and grown to 1,000 keys with task states.
struct ScratchSave {
  fs::path dir = fs::temp_directory_path() / ("core_bench-" + std::to_string(getpid()));
  fs::path file = dir / "prefs.db";

  ScratchSave() {
    engine::log::setConsole(false);
    fs::remove_all(dir);
    auto store = engine::PrefsStore::open(file);
    engine::World world;
    world.setPrefs(store.get());
    HuoAllData::GoCanSeeOne();
    for (int id = 1; store->size() < kKeys; ++id) {
      HuoAllData::StartRenWU(id);
      if (store->size() < kKeys) HuoAllData::StartChengJiu(id);
    }
    world.step();
  }
  ~ScratchSave() { fs::remove_all(dir); }
};

// Target: at most 1 ms for the frame, its 100 change calls and its commit.
void BM_FrameOf100ChangeCallsThenCommit(benchmark::State& state) {
  ScratchSave scratch;
  auto store = engine::PrefsStore::open(scratch.file);
  engine::World world;
  world.setPrefs(store.get());
  HuoAllData::GoCanSeeOne();
  world.createObject("Time").addComponent<TimeToShowAdd>();
  world.step();
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      HuoAllData::ChangeGard(3, false);
      HuoAllData::ChangeWood(1, false);
      HuoAllData::ChangeChePiao(1, false);
      HuoAllData::ChangeRenwu2();
      HuoAllData::ChangeATMGold(5, false);
      HuoAllData::ChangeKFCADDLevel(600 - frame % 600);
      HuoAllData::ChangeTeChanNumber(1 + i, 1);
      HuoAllData::ChangeRenwu19_33(20, 1);
      HuoAllData::ChangeZuanShi(-1, false);
      HuoAllData::AddDisTime2(StoredTime::format(world.sources().now()));
    }
    world.step();
    if (store->hasPendingChanges()) state.SkipWithError("the frame did not commit");
    ++frame;
  }
}
BENCHMARK(BM_FrameOf100ChangeCallsThenCommit)->Unit(benchmark::kMicrosecond);

// Target: at most 5 ms from opening the store to the end of the launch step.
void BM_OpenSaveOf1000KeysAndLaunch(benchmark::State& state) {
  ScratchSave scratch;
  for (auto _ : state) {
    auto store = engine::PrefsStore::open(scratch.file);
    if (!store || store->size() < kKeys) state.SkipWithError("the save did not open whole");
    engine::World world;
    world.setPrefs(store.get());
    benchmark::DoNotOptimize(HuoAllData::GoCanSeeOne());
    state.PauseTiming();
    world.setPrefs(nullptr);  // keep the launch counter as it was for the next round
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSaveOf1000KeysAndLaunch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

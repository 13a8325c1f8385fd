// Speed of the preferences store: opening a store the size of a long-played save, and the commit
// the world makes at the end of a busy frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// A scratch folder per run, removed when the benchmark is done.
struct ScratchStore {
  fs::path dir = fs::temp_directory_path() / ("prefs_bench-" + std::to_string(getpid()));
  fs::path file = dir / "prefs.db";
  std::vector<std::string> keys;

  ScratchStore() {
    fs::remove_all(dir);
    auto store = engine::PrefsStore::open(file);
    for (int i = 0; i < kKeys; ++i) {
      keys.push_back("R_ShowKFCLevel_" + std::to_string(i));
      if (i % 2)
        store->setInt(keys.back(), i);
      else
        store->setString(keys.back(), "value of key " + std::to_string(i));
    }
    store->commit();
  }
  ~ScratchStore() { fs::remove_all(dir); }
};

// Target: at most 5 ms.
void BM_OpenStoreOf1000Keys(benchmark::State& state) {
  ScratchStore scratch;
  for (auto _ : state) {
    auto store = engine::PrefsStore::open(scratch.file);
    if (!store || store->size() != kKeys) state.SkipWithError("store did not open whole");
    benchmark::DoNotOptimize(store.get());
  }
}
BENCHMARK(BM_OpenStoreOf1000Keys)->Unit(benchmark::kMillisecond);

// Target: at most 1 ms.
void BM_FrameOf100SetIntThenCommit(benchmark::State& state) {
  ScratchStore scratch;
  auto store = engine::PrefsStore::open(scratch.file);
  int32_t frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) store->setInt(scratch.keys[(frame * 100 + i) % kKeys], frame);
    if (!store->commit()) state.SkipWithError("commit failed");
    ++frame;
  }
}
BENCHMARK(BM_FrameOf100SetIntThenCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Whole matches of the tree-chopping race, played headless by the scripted player through the
// joystick, with the ability levels the balance plans for each level.
//   scripts/run-bench match_bench
// Target: the median match (from the level build to the end screen) takes at most 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/log.h"
#include "game/game_world.h"
#include "support/scripted_player.h"

namespace {

struct Match {
  ShippedSceneWorld game;
  explicit Match(int level) {
    engine::log::setConsole(false);
    game.launch();
    game.world->screen() = {1080, 1920};
    game.step();
    testing_support::setSavedLevel(level);
    auto a = testing_support::plannedAbilities(*game.world, level);
    testing_support::setAbilities(a[0], a[1], a[2]);
  }
  // Seconds of wall time from the build to the end screen.
  int frames = 0;
  double play(bool& won) {
    auto t0 = std::chrono::steady_clock::now();
    testing_support::enterMatch(*game.world);
    auto r = testing_support::playMatch(*game.world, [this] { game.step(); }, false);
    won = r.won;
    frames = r.frames;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
};

void BM_Match(benchmark::State& state) {
  int level = static_cast<int>(state.range(0));
  int wins = 0;
  for (auto _ : state) {
    Match m(level);
    bool won = false;
    state.SetIterationTime(m.play(won));
    wins += won ? 1 : 0;
    state.counters["frames"] = m.frames;
  }
  state.counters["wins"] = wins;
}
BENCHMARK(BM_Match)->DenseRange(1, 21)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The median over the 21 levels, reported as the iteration time.
void BM_MedianMatch(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> times;
    int wins = 0;
    for (int level = 1; level <= 21; ++level) {
      Match m(level);
      bool won = false;
      times.push_back(m.play(won));
      wins += won ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    state.SetIterationTime(times[times.size() / 2]);
    state.counters["wins"] = wins;
    state.counters["slowest_ms"] = times.back() * 1000;
  }
}
BENCHMARK(BM_MedianMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

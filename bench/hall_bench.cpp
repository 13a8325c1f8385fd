// The station hall at its passenger cap, alone and as part of the whole game scene.
//   scripts/run-bench hall_bench
// Targets:
// - the whole game scene (composition root, interface and hall, as the station program builds
//   it) on a save in a file at the last mini-game level, the HUD up, at its passenger cap: one
//   simulated hour in at most 0.36 s on one core (10,000 times real time), aiming at 0.2 s; at
//   most 100 commits of the save per simulated hour and 1 MB written per 24 simulated hours.
//   BM_Floor beside it runs the same number of calls, walkers and lerps a frame of that scene
//   makes in a tight loop over plain arrays: the ratio of the two is what the engine and the
//   game cost above the floor;
// - the hall alone at a cap of 30: one simulated minute (3,600 frames) in at most 60 ms;
// - a pile of 5,000 coins lying where passengers pay adds at most 20% to a hall frame.
// A day of the hall left alone is unattended_bench.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/assembly/StageSaves.h"
#include "core/HuoAllData.h"
#include "core/config/config_load.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallConfig.h"
#include "hall/HallScene.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/NPCgo_2D.h"
#include "hall/OutMoney.h"
#include "hud/NewUI_Start.h"
#include "support/hall_tables.h"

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
    // The tests' hall tables, busier: a passenger every 1 to 2 s, quicker scans, every level at
    // the cap, and no promotion, double income or pickup distance to set.
    cfg.set = test_support::hallTables(assets, {.arrivalGaps = {1.0f, 1.5f, 2.0f},
                                                .scanSeconds = 1.5f,
                                                .promotionBurst = 0,
                                                .largerBurst = 0,
                                                .pickupDistance = 0,
                                                .officeByLevel = false,
                                                .passengerCap = kCap,
                                                .doubleIncomeSeconds = 0,
                                                .doubleIncomeCeiling = 0,
                                                .promotionCooldown = 0});
    cfg.loaded = true;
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

// One frame of the hall at its cap; the coins are collected every simulated minute.
void runFrames(benchmark::State& state, BusyHall& hall) {
  int frame = 0;
  for (auto _ : state) {
    hall.world.step();
    if (++frame % 3600 == 0) collectCoins(hall);
  }
  state.counters["objects"] = static_cast<double>(hall.world.objectCount());
}

void BM_HallFrame(benchmark::State& state) {
  BusyHall hall;
  runFrames(state, hall);
}
BENCHMARK(BM_HallFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same with 5,000 coins nobody collects, lying where passengers pay (the few spots the
// coins of the first minutes fell on).
void BM_HallFrameWithCoinPile(benchmark::State& state) {
  BusyHall hall;
  NpcGetOutToShow& m = *hall.root->tmpMeShowNPC.get();
  hall.world.runSeconds(60);
  std::vector<engine::Vec3> spots;
  for (auto& c : m.tmpAllMoney)
    if (c) spots.push_back(c->transform().localPosition());
  if (spots.empty()) spots.push_back({0, 0, -0.3f});
  for (int i = 0; i < 5000; ++i) {
    engine::GameObject* coin = engine::instantiate("Hall/Money", &hall.root->gameObject());
    coin->transform().setLocalPosition(spots[i % spots.size()]);
  }
  collectCoins(hall);
  hall.world.step();
  runFrames(state, hall);
}
BENCHMARK(BM_HallFrameWithCoinPile)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The whole game as the station program builds it, on a save in a file as a player late in the
// game has it: past the intro comic and the tutorial, at the last mini-game level (the largest
// passenger cap), every facility and shop raised a few levels; the HUD up and the player taking
// every coin as it lands (as `station --collect-coins` does). The hall is filled to its cap first.
struct WholeGame {
  stage::HeadlessGame game{stage::kLevel21, 12345, true, stage::stockLevel21};
  engine::World* world = &game.world();
  engine::PrefsStore* store = &game.store();
  WholeGame() { game.fillHall(); }
  static NpcGetOutToShow* people() { return AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr; }
};

// A line of /proc/self/io: "wchar" counts the bytes this process has handed to write() so far
// (the save's file and its log; nothing else writes while a benchmark runs), "write_bytes" the
// bytes of file pages it has dirtied, as the kernel counts what goes to the disk.
double ioCount(const char* what) {
  std::ifstream io("/proc/self/io");
  std::string name;
  double value = 0;
  while (io >> name >> value)
    if (name == what) return value;
  return 0;
}
double bytesWritten() { return ioCount("wchar:"); }

void BM_GameSceneSimulatedHour(benchmark::State& state) {
  WholeGame game;
  const int64_t commits0 = game.store->commits();
  const double bytes0 = bytesWritten();
  for (auto _ : state) game.world->runSeconds(3600);
  const double hours = static_cast<double>(state.iterations());
  if (NpcGetOutToShow* m = WholeGame::people()) {
    state.counters["people"] = static_cast<double>(m->AllNpc.size());
    state.counters["cap"] = static_cast<double>(m->cap());
    state.counters["served"] = static_cast<double>(m->peopleOut);
  }
  state.counters["hud"] = NewUI_Start::Ins ? 1 : 0;
  state.counters["objects"] = static_cast<double>(game.world->objectCount());
  state.counters["commits_per_hour"] = static_cast<double>(game.store->commits() - commits0) / hours;
  state.counters["MB_per_24h"] = (bytesWritten() - bytes0) / hours * 24 / 1e6;
  state.counters["x_realtime"] = benchmark::Counter(3600.0 * hours, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSceneSimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// An hour of play in the window, as the disk sees it: the same game, with the save's routine
// commits falling every 8 seconds of play as they do in the window (where a simulated second is a
// wall second) instead of every 8 seconds of this run's wall time. Counts the commits, the bytes
// each hands to the save's files and the bytes of file pages the kernel counts as written. With
// the argument 1 the save's files are written out to the disk after every commit, as a busy
// machine (or a phone) does well within the 8 seconds: each commit's pages then count afresh,
// where an idle machine lets a page written by several commits count once.
void BM_WindowHourOfWrites(benchmark::State& state) {
  const bool writtenOut = state.range(0) != 0;
  WholeGame game;
  engine::World* world = game.world;
  game.store->setRoutineInterval(8);  // as the station program sets it
  game.store->setClock([world] { return world->time(); });
  game.store->commit();
  const std::string save = game.store->file().string();
  auto writeOut = [&save] {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const int fd = ::open((save + suffix).c_str(), O_RDWR);
      if (fd < 0) continue;
      ::fdatasync(fd);
      ::close(fd);
    }
  };
  writeOut();
  const int64_t commits0 = game.store->commits();
  const double handed0 = ioCount("wchar:"), dirtied0 = ioCount("write_bytes:");
  const auto frames = static_cast<int64_t>(3600 / world->clock().fixedStep + 0.5);
  for (auto _ : state) {
    for (int64_t f = 0; f < frames; ++f) {
      const int64_t before = game.store->commits();
      world->step();
      if (writtenOut && game.store->commits() != before) writeOut();
    }
  }
  const double hours = static_cast<double>(state.iterations());
  const double commits = static_cast<double>(game.store->commits() - commits0);
  state.counters["commits_per_hour"] = commits / hours;
  state.counters["bytes_per_commit"] = commits > 0 ? (ioCount("wchar:") - handed0) / commits : 0;
  state.counters["disk_bytes_per_commit"] = commits > 0 ? (ioCount("write_bytes:") - dirtied0) / commits : 0;
  state.counters["disk_MB_per_hour"] = (ioCount("write_bytes:") - dirtied0) / hours / 1e6;
}
BENCHMARK(BM_WindowHourOfWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor under the hour above: the same number of calls, walkers and lerps a frame of the
// scene makes (measured on it), in a tight loop over plain arrays, for the same 216,000 frames.
struct FloorCall {
  virtual ~FloorCall() = default;
  virtual void update(float dt) = 0;
};
struct FloorTimer final : FloorCall {
  float left = 1;
  int fired = 0;
  void update(float dt) override {
    left -= dt;
    if (left <= 0) left += 1, ++fired;
  }
};
struct FloorWalker {
  engine::Vec3 at, to;
  float speed = 1.5f;
};
struct FloorLerp {
  engine::Vec3 from, to, now;
  float t = 0, seconds = 0.6f;
};

struct FloorSizes {
  size_t calls = 0, walkers = 0, lerps = 0;
};

// What a frame of the whole scene does, averaged over a simulated minute.
FloorSizes measureScene() {
  WholeGame game;
  engine::World& w = *game.world;
  double calls = 0, walkers = 0, lerps = 0;
  std::vector<std::pair<engine::Ref<NPCgo_2D>, engine::Vec3>> last;
  constexpr int kFrames = 3600;
  for (int f = 0; f < kFrames; ++f) {
    last.clear();
    if (NpcGetOutToShow* m = WholeGame::people())
      for (auto& p : m->AllNpc)
        if (p) last.emplace_back(p, p->transform().position());
    w.step();
    calls += static_cast<double>(w.steppingCount());
    lerps += static_cast<double>(w.tweens().playingCount());  // the waiting ones cost nothing
    for (auto& [p, was] : last)
      if (p && p->transform().position() != was) walkers += 1;
  }
  return {static_cast<size_t>(calls / kFrames + 0.5), static_cast<size_t>(walkers / kFrames + 0.5),
          static_cast<size_t>(lerps / kFrames + 0.5)};
}

void BM_Floor(benchmark::State& state) {
  const FloorSizes n = measureScene();
  std::vector<std::unique_ptr<FloorCall>> calls;
  for (size_t i = 0; i < n.calls; ++i) {
    auto timer = std::make_unique<FloorTimer>();
    timer->left = 0.1f * static_cast<float>(i % 10 + 1);
    calls.push_back(std::move(timer));
  }
  std::vector<FloorWalker> walkers(n.walkers);
  for (size_t i = 0; i < walkers.size(); ++i) walkers[i].to = {static_cast<float>(i), 5, 0};
  std::vector<FloorLerp> lerps(n.lerps);
  for (size_t i = 0; i < lerps.size(); ++i) lerps[i].to = {1, static_cast<float>(i), 0};
  constexpr float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (int frame = 0; frame < 216'000; ++frame) {
      for (auto& c : calls) c->update(dt);
      for (FloorWalker& wk : walkers) {
        engine::Vec3 d = wk.to - wk.at;
        const float left = d.length();
        const float stepLength = wk.speed * dt;
        if (left <= stepLength) {
          wk.at = wk.to;
          wk.to = {-wk.to.x, wk.to.y + 1, 0};  // on to the next point of the route
        } else {
          wk.at = wk.at + d * (stepLength / left);
        }
      }
      for (FloorLerp& l : lerps) {
        l.t += dt / l.seconds;
        if (l.t >= 1) l.t = 0, std::swap(l.from, l.to);
        const float e = l.t * l.t * (3 - 2 * l.t);
        l.now = l.from + (l.to - l.from) * e;
      }
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(walkers.data());
    benchmark::DoNotOptimize(lerps.data());
  }
  state.counters["calls"] = static_cast<double>(n.calls);
  state.counters["walkers"] = static_cast<double>(n.walkers);
  state.counters["lerps"] = static_cast<double>(n.lerps);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(5);


}  // namespace

BENCHMARK_MAIN();

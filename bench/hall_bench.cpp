// The station hall at its passenger cap, alone and as part of the whole game scene.
//   scripts/run-bench hall_bench
// Targets:
// - the whole game scene (composition root, interface and hall, as the station program builds
//   it) at its passenger cap: one simulated hour in at most 0.6 s on one core (6,000 times real
//   time), aiming at 0.36 s;
// - the hall alone at a cap of 30: one simulated minute (3,600 frames) in at most 60 ms;
// - a pile of 5,000 coins lying where passengers pay adds at most 20% to a hall frame.
// A day of the hall left alone is unattended_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/config/config_load.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/scene_registry.h"
#include "engine/template.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallConfig.h"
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

// The whole game as the station program builds it, on the launch after the first (the shipped
// tables, so the first level's passenger cap) of a player past the intro comic and the tutorial
// (a new save's hall stays empty until the tutorial brings passengers), filled to its cap first.
struct WholeGame {
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::openInMemory();
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  std::unique_ptr<engine::World> world;

  WholeGame() {
    engine::log::setConsole(false);
    GameMain::timeSite = "none";
    launch();  // the first launch writes every default
    world->step();
    world.reset();
    store->setInt("X_StartManHua", 1);
    for (int step = 1; step <= 7; ++step) store->setInt("X_StartXinShou1" + std::to_string(step), 1);
    store->commit();
    launch();
    for (int minute = 0; minute < 5; ++minute) minute_();
  }
  void launch() {
    world = std::make_unique<engine::World>();
    world->setPrefs(store.get());
    world->setAssets(&assets);
    engine::SceneRegistry::get()->build(*world);
  }
  ~WholeGame() {
    world.reset();
    GameMain::timeSite.clear();
  }
  // A simulated minute, then the player collects the coins.
  void minute_() {
    world->runSeconds(60);
    if (NpcGetOutToShow* m = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr) {
      for (auto& c : m->tmpAllMoney)
        if (c) world->destroy(&c->gameObject());
      m->tmpAllMoney.clear();
    }
  }
};

void BM_GameSceneSimulatedHour(benchmark::State& state) {
  WholeGame game;
  for (auto _ : state)
    for (int minute = 0; minute < 60; ++minute) game.minute_();
  if (NpcGetOutToShow* m = AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr) {
    state.counters["people"] = static_cast<double>(m->AllNpc.size());
    state.counters["cap"] = static_cast<double>(m->cap());
    state.counters["served"] = static_cast<double>(m->peopleOut);
  }
  state.counters["objects"] = static_cast<double>(game.world->objectCount());
  state.counters["x_realtime"] = benchmark::Counter(3600.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSceneSimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(3);


}  // namespace

BENCHMARK_MAIN();

// One rendered frame of the shipped game: the hall at its passenger cap with the interface on top
// (its icons drawn from the emoji font, its texts cut to their boxes), drawn by the software
// renderer into a 540 x 960 and a 1080 x 1920 picture.
//   scripts/run-bench render_bench
// Targets: at most 2 ms a frame at 540 x 960 and 4 ms at 1080 x 1920; texts and icons come from
// their caches, and a frame draws again only where the picture changed (the people walk between
// frames, as in play). The whole-frame rows draw every pixel each time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "hud/NewUI_Start.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/prefs_store.h"
#include "engine/render/draw_list.h"
#include "engine/render/front_end.h"
#include "engine/render/sdl/sdl_renderer.h"
#include "engine/scene_registry.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"

namespace {

struct BusyGame {
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::openInMemory();
  engine::Assets assets;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::render::SdlRenderer> renderer;

  int width, height;

  std::unique_ptr<engine::World> launch() {
    auto w = std::make_unique<engine::World>();
    w->setPrefs(prefs.get());
    w->setAssets(&assets);
    w->screen() = {width, height};
    engine::SceneRegistry::get()->build(*w);
    w->step();
    return w;
  }

  BusyGame(int w = 540, int h = 960) : width(w), height(h) {
    engine::log::setConsole(false);
    auto data = std::filesystem::temp_directory_path() / "station-render-bench";
    engine::desktop_sdk::setup({.dataFolder = data});
    GameMain::timeSite = "none";
    {
      // The first launch writes the defaults; the player has since seen the intro (so the hall's
      // HUD opens) and reached the last level (the largest passenger cap).
      auto first = launch();
      HuoAllData::ChangeManHua();
      for (int step = 1; step <= 7; ++step) HuoAllData::ChangeXinShou(step, 1);
      first->step();
    }
    prefs->setInt("LevesGo_", 21);
    prefs->commit();
    world = launch();
    NpcGetOutToShow* m = AllRoomMain::ins->tmpMeShowNPC.get();
    for (int minute = 0; minute < 30 && m->AllNpc.size() < static_cast<size_t>(m->cap()); ++minute) {
      world->runSeconds(60);
      collectCoins();
    }
    world->runSeconds(5);  // a few coins on the floor, as a player sees it
    std::string error;
    renderer = engine::render::SdlRenderer::offscreen(width, height, engine::render::interfaceFont(*world), &error,
                                                     engine::render::emojiFont(*world));
    if (!renderer) engine::log::error(error);
  }
  void collectCoins() {
    NpcGetOutToShow& m = *AllRoomMain::ins->tmpMeShowNPC.get();
    for (auto& c : m.tmpAllMoney)
      if (c) world->destroy(&c->gameObject());
    m.tmpAllMoney.clear();
  }
};

void BM_HallFrameAtCap(benchmark::State& state) {
  BusyGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!game.renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  // The third argument 1 draws every frame whole (what a frame costs with nothing to keep).
  game.renderer->setPartialRedraw(state.range(2) == 0);
  engine::render::DrawListBuilder builder;
  engine::render::DrawList list;
  double drawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.world->step();  // the people move between frames, as in play
    state.ResumeTiming();
    builder.build(*game.world, list);
    game.renderer->draw(list);
    game.renderer->present();
    drawn += game.renderer->lastDrawnShare();
  }
  state.counters["drawn_share"] = drawn / std::max<double>(1, static_cast<double>(state.iterations()));
  NpcGetOutToShow& m = *AllRoomMain::ins->tmpMeShowNPC.get();
  state.counters["people"] = static_cast<double>(m.AllNpc.size());
  state.counters["cap"] = m.cap();
  state.counters["commands"] = static_cast<double>(list.cmds.size());
  state.counters["texts_made"] = static_cast<double>(game.renderer->stats().textsRasterised);
  state.counters["hud"] = NewUI_Start::Ins ? 1 : 0;
  state.counters["icons"] = static_cast<double>(game.renderer->stats().icons);
}
BENCHMARK(BM_HallFrameAtCap)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Building the draw list alone (no pixels): what the headless renderer pays.
void BM_HallDrawListAtCap(benchmark::State& state) {
  BusyGame game;
  engine::render::DrawListBuilder builder;
  engine::render::DrawList list;
  for (auto _ : state) {
    builder.build(*game.world, list);
    benchmark::DoNotOptimize(list.cmds.data());
  }
  state.counters["commands"] = static_cast<double>(list.cmds.size());
}
BENCHMARK(BM_HallDrawListAtCap)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

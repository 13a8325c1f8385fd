#pragma once
// A world with a hand-driven clock, a scripted ad network (network 4) and an ad center whose
// results and statistics are recorded. step() runs a frame and the center's update, as the
// composition root does.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/time_sources.h"
#include "engine/world.h"
#include "framework/ads/ad_center.h"
#include "framework/ads/scripted_ad_network.h"
#include "support/temp_dir.h"

struct AdWorld {
  using Result = std::pair<int, std::string>;

  test_support::TempDir dir;
  engine::ManualTime clock;
  std::unique_ptr<engine::Assets> assets;
  std::unique_ptr<engine::World> world;
  VURovev::AD::ScriptedAdNetwork net{VURovev::AD::ADMgrType::TopOn};
  std::unique_ptr<VURovev::AD::ADCenter> center;
  std::vector<Result> loads;
  std::vector<Result> plays;
  std::vector<std::string> stats;
  std::vector<std::thread::id> resultThreads;

  AdWorld() {
    dir.write("Resources/.keep", "");
    assets = std::make_unique<engine::Assets>(dir.path());
    engine::WorldOptions options;
    options.sources = clock.sources();
    world = std::make_unique<engine::World>(options);
    world->setAssets(assets.get());
  }
  ~AdWorld() {
    center.reset();
    world.reset();
  }

  // The local rule configuration asset.
  void writeLocalConfig(const std::string& json) {
    dir.write("Resources/ADRuleCfg_Android.txt", json);
    assets->releaseAll();
  }

  void makeCenter(std::optional<std::vector<std::string>> urls = std::nullopt) {
    center = std::make_unique<VURovev::AD::ADCenter>(std::move(urls), [this](const std::string& s) { stats.push_back(s); });
    center->OnLoadResult.Add([this](int id, const std::string& e) { loads.push_back({id, e}); });
    center->OnResult.Add([this](int id, const std::string& e) {
      plays.push_back({id, e});
      resultThreads.push_back(std::this_thread::get_id());
    });
  }

  // A center over a configuration given as JSON text.
  void makeCenterWith(const std::string& json) {
    makeCenter();
    std::vector<std::string> problems;
    auto cfg = VURovev::AD::ADCenterConfig::Parse(json, "test", problems);
    center->LoadCfg(cfg ? std::move(*cfg) : VURovev::AD::ADCenterConfig());
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(world->clock().fixedStep);
      world->step();
      if (center) center->OnUpdate();
    }
  }
  void runSeconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
};

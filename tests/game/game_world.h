#pragma once
// The shipped scene template in a test ("Scenes/Game": the composition root, the interface root,
// the cameras and the SDK bridge, without the hall): the shipped assets, a preferences store that
// outlives each launch (so a second launch finds the first one's save), the scripted publisher
// SDK, and a hand-driven clock. Network time is never read.
#include <memory>

#include "core/GameMain.h"
#include "core/SDKToZentry.h"
#include "engine/assets.h"
#include "engine/platform/fake_sdk.h"
#include "engine/prefs_store.h"
#include "engine/template.h"
#include "engine/time_sources.h"
#include "engine/world.h"

struct ShippedSceneWorld {
  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::openInMemory();
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::FakePublisherSdk sdk;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;

  // Builds the scene and runs the first frame, as a launch of the game does.
  void launch() {
    quit();
    engine::WorldOptions options;
    options.sources = clock.sources();
    world = std::make_unique<engine::World>(options);
    world->setPrefs(prefs.get());
    world->setAssets(&assets);
    GameMain::timeSite = "none";
    engine::instantiate("Scenes/Game");
    world->step();
  }
  void quit() {
    world.reset();
    GameMain::timeSite.clear();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock.advance(world->clock().fixedStep);
      world->step();
    }
  }
  void runSeconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
  ~ShippedSceneWorld() { quit(); }
};

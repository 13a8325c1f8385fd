#pragma once
// The shipped game for the lighting, the skin stage, the older screens and the props: the match
// world on a fresh save (a phone held upright) with helpers that read what a player would see.
#include <memory>
#include <string>
#include <vector>

#include "core/UICanGoShowGuangGao.h"
#include "engine/camera.h"
#include "engine/lighting.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_testing.h"
#include "minigame/LightCanToMeClose.h"
#include "minigame/match_world.h"
#include "support/sdk_events.h"

struct OlderWorld : MatchWorld {
  explicit OlderWorld(int level = 1, bool planned = false) : MatchWorld(level, planned) {}

  LightCanToMeClose& lights() { return *GameMain::Ins->getComponent<LightCanToMeClose>(); }
  engine::Lighting& lighting() { return world->service<engine::Lighting>(); }
  // The numbers (1 to 17) of the lights shown.
  std::vector<int> lightsOn() {
    std::vector<int> on;
    for (int n = 1; n <= LightCanToMeClose::kLightCount; ++n)
      if (engine::GameObject* o = lights().light(n).get(); o && o->activeInHierarchy()) on.push_back(n);
    return on;
  }
  engine::GameObject* at(const std::string& path) { return engine::findByPath(*world, path); }
  bool shown(const std::string& path) {
    engine::GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  bool press(const std::string& path) {
    std::string why;
    bool ok = engine::pressButton(*world, path, &why);
    EXPECT_TRUE(ok) << path << ": " << why;
    return ok;
  }
  std::string toast() {
    auto* t = UICanGoShowGuangGao::ins ? UICanGoShowGuangGao::ins->tmpOnes.get() : nullptr;
    return t ? t->text() : std::string();
  }
  // Analytics events sent since `from` calls, as "name:key=value"; "<ad>" for an ad shown.
  std::vector<std::string> eventsSince(size_t from) const { return test_support::analyticsSince(sdk, from); }
  // A verified rewarded ad closing, and the half second before its reward runs.
  void watchAd(bool verified = true) {
    sdk.deliverFromThread("onRewardVerify", verified, 1.0f, std::string("coin"));
    sdk.deliverFromThread("onRewardedAdClosed");
    runSeconds(0.6);
  }
};

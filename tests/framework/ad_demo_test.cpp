// The ad test screen opened from its template over the shipped rule configuration, driving the
// ad center by its buttons; and the shipped configuration played on the simulated desktop network.
#include "framework/ads/ad_demo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/template.h"
#include "engine/time_sources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"
#include "framework/ads/ad_center.h"
#include "framework/ads/desktop_ad_network.h"
#include "framework/ads/scripted_ad_network.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using namespace VURovev::AD;

// The assets and the clock are declared before the world, so they outlive it; the world keeps a
// pointer to the assets and takes its time from the clock. For the same reason a ScreenWorld must
// not be moved once built.
struct ScreenWorld {
  engine::Assets assets;
  engine::ManualTime clock;
  std::unique_ptr<engine::World> world;
  explicit ScreenWorld(std::filesystem::path root = engine::Assets::defaultRoot()) : assets(std::move(root)) {
    engine::WorldOptions o;
    o.sources = clock.sources();
    world = std::make_unique<engine::World>(o);
    world->setAssets(&assets);
    engine::GameObject& canvas = world->createObject("Canvas");
    engine::RectTransform::ensure(canvas);
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasScaler>();
    canvas.addComponent<engine::GraphicRaycaster>();
  }
  // Time moves only here, by exactly one fixed step a frame, so results do not depend on the speed
  // of the machine.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.advance(world->clock().fixedStep);
      world->step();
    }
  }
  // Gives "(none)" when the rule has no button or no text, so a missing button shows up as a plain
  // mismatch.
  std::string caption(int rule) {
    return engine::textAt(*world, "Canvas/ADDemo/List/Rule" + std::to_string(rule)).value_or("(none)");
  }
  bool press(int rule) { return engine::pressButton(*world, "Canvas/ADDemo/List/Rule" + std::to_string(rule)); }
};

// The scripted network in place of the desktop one, over the shipped ad unit table.
void useShippedTable(ScriptedAdNetwork& net, engine::Assets& assets) {
  std::vector<std::string> problems;
  net.table = ADConfigAsset::FromJson(*assets.json("EXTypeADConfig_Android"), "EXTypeADConfig_Android", problems);
  EXPECT_TRUE(problems.empty());
}

// Takes rule 1 through load, play and result, and rule 2 through failure, by pressing buttons and
// answering as the network would. The network and its table must be in place before the screen is
// instantiated.
TEST(AdDemo, ButtonsFollowEachRuleThroughLoadAndPlay) {
  ScreenWorld s;
  ScriptedAdNetwork net(kDesktopAdNetwork);
  useShippedTable(net, s.assets);
  ASSERT_NE(engine::instantiate("Demo/ADDemo", s.world->find("Canvas")), nullptr);
  s.step();
  EXPECT_EQ(s.caption(1), "Load:1");
  EXPECT_EQ(s.caption(4), "Load:4");
  // The screen makes buttons only for the rules it is given, and there is no rule 5 here.
  EXPECT_EQ(s.caption(5), "(none)");
  engine::LogCapture log;

  ASSERT_TRUE(s.press(1));
  EXPECT_EQ(s.caption(1), "Loading:1");
  ASSERT_TRUE(s.press(1));  // pressed again: loads again, still loading
  EXPECT_EQ(s.caption(1), "Loading:1");
  // One loaded ad is enough to make the whole rule playable; the others have not answered.
  net.finishLoad("desk-rewarded-2");
  // The network's answer reaches the caption only after a frame, so every finishLoad is followed
  // by a step before the caption is read.
  s.step();
  EXPECT_EQ(s.caption(1), "Play:1");
  EXPECT_TRUE(log.contains("OnLoadResult:1|"));

  ASSERT_TRUE(s.press(1));
  // The caption returns to "Load:" on the press itself, before the network reports that the ad is
  // shown.
  EXPECT_EQ(s.caption(1), "Load:1");
  EXPECT_EQ(net.count("play", "desk-rewarded-2"), 1u);
  net.show("desk-rewarded-2");
  net.reward("desk-rewarded-2");
  net.close("desk-rewarded-2");
  EXPECT_TRUE(log.contains("OnPlayResult:1|"));

  // A rule whose every ad fails goes back to "Load:".
  ASSERT_TRUE(s.press(2));
  // Both ads of rule 2 have to fail before the rule gives up; the shared message then ends up in
  // the logged result.
  net.finishLoad("desk-fullvideo-1", "no fill");
  net.finishLoad("desk-interstitial-1", "no fill");
  s.step();
  EXPECT_EQ(s.caption(2), "Load:2");
  EXPECT_TRUE(log.contains("OnLoadResult:2|no fill"));
}

TEST(AdDemo, WithoutTheLocalConfigurationTheScreenHasNoButtons) {
  test_support::TempDir dir;
  // Only the screen's template is copied, so the prefab loads while the rule configuration cannot
  // be found.
  dir.write("Resources/Demo/ADDemo.prefab", engine::Assets::readFile(engine::Assets::defaultRoot() /
                                                                     "Resources/Demo/ADDemo.prefab"));
  ScreenWorld s(dir.path());
  // The log switches are global: the state is saved, SYS is turned on so that the message checked
  // below gets written, and the old state is put back for later tests.
  uint32_t before = XDebug::LogState();
  XDebug::SetLogActive(LogHelper::SYS);
  engine::LogCapture log;
  ASSERT_NE(engine::instantiate("Demo/ADDemo", s.world->find("Canvas")), nullptr);
  XDebug::SetLogActive(before);
  s.step();
  EXPECT_TRUE(log.contains("InitLocalConfig NO File:ADRuleCfg_Android"));
  // The list object itself still exists; only its buttons are missing.
  EXPECT_EQ(s.world->find("Canvas/ADDemo/List")->children().size(), 0u);
}

// The shipped configuration on the simulated desktop network, with the settings of sdk.json.
struct DesktopNetworkWorld {
  test_support::TempDir data;
  ScreenWorld s;
  std::unique_ptr<ADCenter> center;
  std::vector<std::pair<int, std::string>> loads, plays;
  std::vector<std::string> stats;

  explicit DesktopNetworkWorld(engine::DesktopSdkSettings settings) {
    // The SDK settings have to be in place before the ADCenter is built. Passing nullopt gives it
    // no configuration of its own, and it goes by the shipped rules.
    engine::desktop_sdk::setup({.dataFolder = data.path(), .settings = settings});
    center = std::make_unique<ADCenter>(std::nullopt, [this](const std::string& t) { stats.push_back(t); });
    // An empty string in the second place means success, otherwise it holds the error. The
    // handlers capture this, so the object must stay where it was built.
    center->OnLoadResult.Add([this](int id, const std::string& e) { loads.push_back({id, e}); });
    center->OnResult.Add([this](int id, const std::string& e) { plays.push_back({id, e}); });
  }
  ~DesktopNetworkWorld() {
    // The center goes first, while the SDK settings and the data folder it was built on are still
    // there; the settings are global and are then reset for the next test.
    center.reset();
    engine::desktop_sdk::setup({});
  }
  // Frames until the condition holds; the network answers in real time.
  bool until(const std::function<bool()>& done) {
    // Real time sets the limit, as the manual clock says nothing about when the network answers.
    // After 10 seconds the loop gives up.
    auto limit = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
      s.step();
      center->OnUpdate();
      std::this_thread::sleep_for(1ms);
    }
    // Asks once more, so a condition met in the very last frame still counts. Callers assert the
    // result before reading loads[0] or plays[0], which would not exist after a timeout.
    return done();
  }
};

// Zero waiting times let the simulated loads and ads finish as soon as they can.
engine::DesktopSdkSettings quick() {
  engine::DesktopSdkSettings q;
  q.loadSeconds = 0;
  q.adSeconds = 0;
  return q;
}

TEST(DesktopAdNetwork, PlaysTheShippedRulesAsItsSettingsSay) {
  DesktopNetworkWorld w(quick());
  w.center->Load(1);
  ASSERT_TRUE(w.until([&] { return !w.loads.empty(); }));
  EXPECT_EQ(w.loads[0], (std::pair<int, std::string>{1, ""}));
  w.center->Play(1);
  ASSERT_TRUE(w.until([&] { return !w.plays.empty(); }));
  EXPECT_EQ(w.plays[0], (std::pair<int, std::string>{1, ""}));
  EXPECT_NE(std::find(w.stats.begin(), w.stats.end(), "A--D--S+7+1+desk-rewarded-1+3"), w.stats.end());

  // The banner rule shows and stays until closed.
  w.plays.clear();
  // Without clearing both lists the next waits would end at once on the results of rule 1.
  w.loads.clear();
  w.center->Load(3);
  ASSERT_TRUE(w.until([&] { return !w.loads.empty(); }));
  w.center->Play(3);
  ASSERT_TRUE(w.until([&] { return !w.plays.empty(); }));
  // A banner reports its play result when it appears, so the rule is still playing after the
  // result has arrived.
  EXPECT_TRUE(w.center->GetRule(3)->Playing());
  w.center->Close(3);
  EXPECT_FALSE(w.center->GetRule(3)->Playing());
}

// Each block has its own scope, so one world is torn down and the global SDK settings are reset
// before the next block applies its own.
TEST(DesktopAdNetwork, UnverifiedRewardsFailuresAndNoFill) {
  {
    auto s = quick();
    s.rewardVerified = false;
    DesktopNetworkWorld w(s);
    w.center->Load(1);
    ASSERT_TRUE(w.until([&] { return !w.loads.empty(); }));
    w.center->Play(1);
    ASSERT_TRUE(w.until([&] { return !w.plays.empty(); }));
    // The ad does load and play, but a reward that is not verified turns the result into an error.
    EXPECT_EQ(w.plays[0].second, "no play complete");
  }
  {
    auto s = quick();
    s.fail = true;
    DesktopNetworkWorld w(s);
    w.center->Load(2);
    ASSERT_TRUE(w.until([&] { return !w.loads.empty(); }));
    EXPECT_NE(w.loads[0].second.find("failing"), std::string::npos) << w.loads[0].second;
  }
  {
    auto s = quick();
    s.fillRate = 0;
    DesktopNetworkWorld w(s);
    w.center->Load(4);
    ASSERT_TRUE(w.until([&] { return !w.loads.empty(); }));
    EXPECT_EQ(w.loads[0].second, "desktop ad network: no fill");
  }
}

// Checks the two shipped files against each other: each ad must have an id of its own and be known
// to the network's table, and each rule must name existing ads.
TEST(DesktopAdNetwork, ShippedConfigurationIsWholeAndConsistent) {
  engine::Assets assets(engine::Assets::defaultRoot());
  std::vector<std::string> problems;
  auto cfg = ADCenterConfig::Parse(*assets.text("ADRuleCfg_Android"), "ADRuleCfg_Android", problems);
  ASSERT_TRUE(cfg);
  EXPECT_TRUE(problems.empty());
  auto table = ADConfigAsset::FromJson(*assets.json("EXTypeADConfig_Android"), "EXTypeADConfig_Android", problems);
  EXPECT_TRUE(problems.empty());
  std::set<int> ids;
  for (const auto& ad : *cfg->ADInfo) {
    EXPECT_EQ(ad.ADMgrType, static_cast<int>(kDesktopAdNetwork));
    // insert reports false in second when the id is already there, which is how duplicates are
    // found.
    EXPECT_TRUE(ids.insert(ad.Id).second) << "ad id " << ad.Id << " twice";
    bool listed = false;
    // Goes through ad types 1 to 5 and looks for the unit id in each list. A type without a list
    // gives null and is passed over.
    for (int k = 1; k <= 5; ++k)
      if (auto* list = table.GetADInfo(static_cast<ADType>(k)))
        for (const auto& e : *list) listed = listed || e.adUnitId == ad.ADId;
    EXPECT_TRUE(listed) << ad.ADId << " is in no list of the network's table";
  }
  std::set<int> rules;
  for (const auto& rule : *cfg->RuleInfo) {
    EXPECT_TRUE(rules.insert(rule.Id).second);
    EXPECT_FALSE(rule.Ads.empty());
    // Relies on the loop above having collected every ad id first.
    for (int id : rule.Ads) EXPECT_TRUE(ids.contains(id)) << "rule " << rule.Id << " names ad " << id;
  }
}

}  // namespace

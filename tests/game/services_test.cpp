// The framework and core services in the running game: the ranking client, the analytics
// dispatcher and the ad center made at start-up, the ad center's statistics reaching the
// analytics log through the dispatcher, and the analytics test screen driven by its button.
#include <gtest/gtest.h>

#include "core/HuoAllData.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/ICMgr.h"
#include "core/RankConnect.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/template.h"
#include "engine/ui/ui_testing.h"
#include "framework/ads/ad_center.h"
#include "framework/net_mgr.h"
#include "game/game_world.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

std::vector<nlohmann::json> analyticsLines(const std::filesystem::path& folder) {
  std::ifstream in(folder / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

struct ServicesGame : ::testing::Test {
  test_support::TempDir data;
  ShippedSceneWorld game;
  void SetUp() override {
    engine::DesktopSdkSettings quick;
    quick.loadSeconds = 0;
    quick.adSeconds = 0;
    engine::desktop_sdk::setup({.dataFolder = data.path(), .settings = quick});
  }
  void TearDown() override {
    game.quit();
    engine::desktop_sdk::setup({});
  }
};

TEST_F(ServicesGame, StartUpMakesTheRankingClientTheDispatcherAndTheIdleAdCenter) {
  game.launch();
  GameMain& root = *GameMain::Ins;
  ASSERT_TRUE(root.RankConnect);
  EXPECT_EQ(root.RankConnect->countryID, 1);
  EXPECT_EQ(root.RankConnect->nickName, "1");
  ASSERT_TRUE(root.ICMgr);
  EXPECT_EQ(root.ICMgr.get(), InformationCollection::ICMgr::Instance());
  ASSERT_EQ(root.ICMgr->ICBases().size(), 1u);  // the shipped desktop back-end
  ASSERT_TRUE(root.ADCenter);
  game.runSeconds(2);
  // Idle: no configuration read, no network, no request, nothing written.
  EXPECT_FALSE(root.ADCenter->m_cfg());
  EXPECT_TRUE(root.ADCenter->ADMgrs().empty());
  EXPECT_FALSE(root.ADCenter->Downloading());
  EXPECT_EQ(root.NetMgr->PendingCount(), 0u);
  EXPECT_TRUE(analyticsLines(data.path()).empty());
}

TEST_F(ServicesGame, AdCenterStatisticsReachTheAnalyticsLogThroughTheDispatcher) {
  game.launch();
  VURovev::AD::ADCenter& center = *GameMain::Ins->ADCenter;
  std::vector<std::string> loads;
  center.OnLoadResult.Add([&](int, const std::string& e) { loads.push_back(e); });
  center.Load(1);  // reads the local configuration: the simulated desktop network
  auto limit = std::chrono::steady_clock::now() + 10s;
  while (loads.empty() && std::chrono::steady_clock::now() < limit) {
    game.step();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(loads, std::vector<std::string>{""});
  std::vector<std::string> events;
  for (const auto& line : analyticsLines(data.path())) {
    EXPECT_EQ(line["via"], "ICMgr");
    events.push_back(line["event"]);
  }
  EXPECT_NE(std::find(events.begin(), events.end(), "A--D--S+7+1+desk-rewarded-1+0"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "A--D--S+7+1+desk-rewarded-1+1"), events.end());
}

TEST_F(ServicesGame, AnalyticsTestScreenSendsItsSeriesByItsButton) {
  // A player who has seen the intro comic and the tutorial: nothing covers the test screen.
  game.launch();
  HuoAllData::ChangeManHua();
  for (int step = 1; step <= 7; ++step) HuoAllData::ChangeXinShou(step, 1);
  game.world->step();
  game.launch();
  engine::GameObject* main = game.world->find("GameScene/Canvas/Main");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(engine::instantiate("Demo/Demo", main), nullptr);
  game.step();
  std::string why;
  ASSERT_TRUE(engine::pressButton(*game.world, "GameScene/Canvas/Main/Demo/Send", &why)) << why;
  auto lines = analyticsLines(data.path());
  std::vector<std::string> events;
  for (const auto& l : lines) events.push_back(l["event"]);
  // The last call asks for two services the shipped back-end is not, so it reaches none.
  EXPECT_EQ(events, (std::vector<std::string>{"Start", "LoginTime", "purchase", "GameOver", "GameTime"}));
  EXPECT_EQ(lines[3]["params"], nlohmann::json::parse(R"({"score": "9999", "seconds": "56", "map": "3"})"));
  EXPECT_EQ(lines[2]["params"]["commodity"], "车");
}

}  // namespace

// Cache items loaded one at a time across frames, and logic blocks that own such caches.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/log.h"
#include "framework/cache_center.h"
#include "framework/log_helper.h"
#include "framework/xdebug.h"
#include "support/temp_dir.h"

namespace {

using namespace VURovev::Common;

// Exercises a CacheCenter that loads queued items in order while OnUpdate is called once per
// frame, and the logic blocks that own such centers. Tests queue items with AddReadyCache, call
// StartDown and then tick. The fixture's handlers append each finished key, and "all" at the end,
// to events, so comparing that list checks both order and timing. Logic blocks write their own
// entries to the same list. Clear drops the items and lets their assets go, after which the center
// can be filled again.
struct CacheFixture : ::testing::Test {
  test_support::TempDir dir;
  // The center is declared after assets and is therefore destroyed first, while the assets its
  // items were loaded from still exist.
  engine::Assets assets{dir.path()};
  CacheCenter cc;
  std::vector<std::string> events;

  void SetUp() override {
    dir.write("Resources/Level/Trees.json", R"({"trees": 12})");
    dir.write("Resources/Level/Track.json", R"({"length": 300})");
    dir.write("Resources/Level/Intro.txt", "出发！");
    cc.OnCacheDownOver.add([this](CacheBase* c) { events.push_back(c->Key); });
    cc.OnDownOver.add([this] { events.push_back("all"); });
    // The log setting outlives a single test, so it is turned on here for the captured messages
    // and off again in TearDown.
    XDebug::SetLogActive(LogHelper::SYS);
  }
  void TearDown() override { XDebug::SetLogActive(LogHelper::NOLOG); }
  // Frames until the item in flight is done, waiting for the worker in between; at most a few
  // seconds.
  int framesUntilIdle() {
    int frames = 0;
    // An asynchronous item needs real time and not just frames, hence the short sleep. The 10
    // second limit turns a load that never ends into a failed expectation instead of a hang.
    for (auto start = std::chrono::steady_clock::now(); cc.Loading();) {
      cc.OnUpdate();
      ++frames;
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
  }
};

TEST_F(CacheFixture, LoadsItemsOneAtATimeAcrossFramesInListOrder) {
  cc.AddReadyCache(std::make_shared<CacheAsset>("A", "Level/Trees", assets));
  cc.AddReadyCache(std::make_shared<CacheWait>("W", 3));
  cc.AddReadyCache(std::make_shared<CacheAssetAsync>("B", "Level/Track", assets));
  // This item names its extension and type and arrives as text; the others give neither and arrive
  // as JSON.
  cc.AddReadyCache(std::make_shared<CacheAsset>("T", "Level/Intro.txt", AssetType::Text, assets));
  cc.StartDown();
  EXPECT_TRUE(cc.HaveData());
  EXPECT_TRUE(events.empty());
  cc.OnUpdate();
  EXPECT_EQ(events, std::vector<std::string>{"A"});
  // The first update finished A. The wait of 3 then uses updates two, three and four, so W is not
  // yet announced after this pair.
  cc.OnUpdate();
  cc.OnUpdate();
  EXPECT_EQ(events, std::vector<std::string>{"A"});
  cc.OnUpdate();  // the third frame after the wait started
  EXPECT_EQ(events, (std::vector<std::string>{"A", "W"}));
  framesUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"A", "W", "B", "T", "all"}));

  EXPECT_EQ(cc.Get("A")->asset.json->at("trees"), 12);
  EXPECT_EQ(cc.Get("B")->asset.json->at("length"), 300);
  EXPECT_EQ(*cc.Get("T")->asset.text, "出发！");
  EXPECT_EQ(cc.Get("missing"), nullptr);

  engine::LogCapture log;
  // Starting again while the center still holds items logs this message.
  cc.StartDown();
  EXPECT_TRUE(log.contains("CacheCenter Have Data"));

  bool over = false;
  // The callback runs before Clear returns, since the flag is checked with no further update.
  cc.Clear([&] { over = true; });
  EXPECT_TRUE(over);
  EXPECT_FALSE(cc.HaveData());
  EXPECT_EQ(cc.Get("A"), nullptr);
  EXPECT_EQ(assets.cachedCount(), 0u) << "every loaded asset was let go of";
}

TEST_F(CacheFixture, AMissingAssetIsStoredWithItsErrorAndLoadingGoesOn) {
  engine::LogCapture log;
  // The test keeps its own pointers to the failed items, because the third item takes over the key
  // M and the first can no longer be reached through Get.
  auto missing = std::make_shared<CacheAsset>("M", "Level/Nowhere", assets);
  auto missingAsync = std::make_shared<CacheAssetAsync>("N", "Level/Nowhere", assets);
  cc.AddReadyCache(missing);
  cc.AddReadyCache(missingAsync);
  cc.AddReadyCache(std::make_shared<CacheAsset>("M", "Level/Trees", assets));  // the same key again
  cc.StartDown();
  framesUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"M", "N", "M", "all"}));
  EXPECT_EQ(missing->Error(), "no asset");
  EXPECT_EQ(missingAsync->Error(), "no asset");
  EXPECT_TRUE(log.contains("no asset:M"));
  EXPECT_TRUE(log.contains("CacheCenter Have Data:M"));
  EXPECT_EQ(cc.Get("M")->asset.json->at("trees"), 12) << "the later item replaces the earlier";
  cc.Clear();
}

TEST_F(CacheFixture, AnEmptyListIsDoneAtOnceAndRemovedHandlersStayQuiet) {
  int quiet = 0;
  int id = cc.OnDownOver.add([&] { ++quiet; });
  cc.OnDownOver.remove(id);
  // With nothing queued, the end is announced inside StartDown itself, without any OnUpdate.
  cc.StartDown();
  EXPECT_EQ(events, std::vector<std::string>{"all"});
  EXPECT_EQ(quiet, 0);
}

TEST_F(CacheFixture, AClearDuringALoadLeavesNoHalfLoadedItem) {
  auto slow = std::make_shared<CacheAssetAsync>("B", "Level/Track", assets);
  cc.AddReadyCache(std::make_shared<CacheWait>("W", 5));
  cc.AddReadyCache(slow);
  cc.StartDown();
  cc.OnUpdate();
  cc.Clear();
  // Ten updates are more than the wait of 5 needs, so an item that survived the Clear would have
  // finished and shown up in events.
  for (int i = 0; i < 10; ++i) cc.OnUpdate();
  EXPECT_TRUE(events.empty()) << "neither the item in flight nor the end is announced";
  EXPECT_EQ(cc.Get("W"), nullptr);
  EXPECT_FALSE(cc.Loading());

  // The centre can start again.
  cc.AddReadyCache(slow);
  // The item queued earlier had not been started when Clear came, so the same object can be queued
  // and loaded now.
  cc.StartDown();
  framesUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"B", "all"}));
  cc.Clear();
  EXPECT_EQ(assets.cachedCount(), 0u);
}

// A block with a cache of one asset, recording what happens to it.
struct Block : LogicBlockBase {
  // The log is kept as a pointer, so the list passed in must outlive the block.
  Block(std::string name, engine::Assets& assets, std::vector<std::string>& log) : LogicBlockBase(name), log(&log) {
    // This is the block's own center with no handlers attached, so loading "trees" adds nothing to
    // the events list.
    cc = std::make_unique<CacheCenter>();
    cc->AddReadyCache(std::make_shared<CacheAsset>("trees", "Level/Trees", assets));
  }
  void OnEnter() override {
    // The pointer form of any_cast gives null for an empty or differently typed parameter instead
    // of throwing; the entry then reads "enter()".
    auto* p = std::any_cast<std::string>(&LogicBlockMgr::Parameter());
    log->push_back(Id + ".enter(" + (p ? *p : "") + ")");
    cc->StartDown();
  }
  void OnEnd() override {
    log->push_back(Id + ".end");
    LogicBlockBase::OnEnd();
  }
  std::vector<std::string>* log;
};

TEST_F(CacheFixture, LogicBlocksSwitchHandTheirParameterAndReleaseTheirCaches) {
  LogicBlockMgr::Clear();
  Block hall("hall", assets, events), race("race", assets, events);
  LogicBlockMgr::AddState(&hall);
  LogicBlockMgr::AddState(&race);
  LogicBlockMgr::SetParameter(std::string("第1关"));
  EXPECT_EQ(LogicBlockMgr::Goto("hall"), &hall);
  // Entering hall used up the parameter, so a later block cannot receive it by accident.
  EXPECT_EQ(LogicBlockMgr::Parameter().has_value(), false) << "seen by the block entered only";
  LogicBlockMgr::OnUpdate();  // polls the current block's cache
  ASSERT_TRUE(hall.GetRes<CacheAsset>("trees"));
  // Asking for the right key with the wrong item type gives null, not a miscast pointer.
  EXPECT_EQ(hall.GetRes<CacheWait>("trees"), nullptr);
  EXPECT_TRUE(hall.HaveCache());

  LogicBlockMgr::SetParameter(std::string("kept"));
  // Hall is already current, so it is neither ended nor entered again. The parameter "kept" stays
  // waiting and is handed to race by the next switch.
  EXPECT_EQ(LogicBlockMgr::Goto("hall"), &hall);
  EXPECT_TRUE(LogicBlockMgr::Parameter().has_value()) << "going to the current block changes nothing";

  EXPECT_EQ(LogicBlockMgr::Goto("race"), &race);
  EXPECT_EQ(LogicBlockMgr::LastCloseBlock(), &hall);
  EXPECT_FALSE(hall.HaveCache());
  EXPECT_FALSE(hall.clearing);
  // The block just closed is remembered only until the next update.
  LogicBlockMgr::OnUpdate();
  EXPECT_EQ(LogicBlockMgr::LastCloseBlock(), nullptr);

  // An unknown name leaves race current and returns it, and no event is recorded.
  EXPECT_EQ(LogicBlockMgr::Goto("nowhere"), &race);
  EXPECT_EQ(events, (std::vector<std::string>{"hall.enter(第1关)", "hall.end", "race.enter(kept)"}));
  // The manager was given raw pointers to the two local blocks, so it must forget them before they
  // go out of scope.
  LogicBlockMgr::Clear();
}

}  // namespace

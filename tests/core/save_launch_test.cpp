// The launch step: the first run's defaults, later launches, and a launch that dies before its
// frame is committed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/HuoAllData.h"
#include "core/StoredTime.h"
#include "core/save_world.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {
using core_test::MemorySave;
using core_test::SaveWorld;
using engine::PrefsStore;

// Every key the first run writes, with its value; the time stamps are checked apart.
std::map<std::string, int> firstRunInts() {
  // A key added to the first run needs an entry here, since the helper below also compares the
  // number of keys. The values that are not 0 decide how a new game opens, among them 500 gold, 3
  // spins, level 1, hall stage 1 and a ticket gate already at level 1.
  std::map<std::string, int> keys = {
      {"PlayerGoCanSee", 0},
      {"C_ShowChouJiangNumber_", 3},
      {"D_StartRenwu1", 0},
      {"D_StartRenwu2", 0},
      {"D_StartRenwu3", 0},
      {"R_ShowATMLevel_", 0},
      {"R_ShowATMGold_", 0},
      {"R_ShowAnJianLevel_", 0},
      {"R_ShowShouPiaoLevel_", 0},
      {"R_ShowJianPiaoLevel_", 1},
      {"R_ShowKFCLevel_", 0},
      {"R_ShowKFCPeoLevel_", 0},
      {"R_ShowKFCLevel_ADD_", 0},
      {"R_ShowKFCPeoLevel_ADD_", 0},
      {"R_ShowCoffeeLevel_", 0},
      {"R_ShowCoffeePeoLevel_", 0},
      {"R_ShowCoffeeADDLevel_ADD_", 0},
      {"R_ShowCofffeePeoADDLevel_ADD_", 0},
      {"R_ShowTeChanDianLevel_", 0},
      {"R_ShowTeChanDianPeoLevel_", 0},
      {"R_ShowTeChanDianADDLevel_ADD_", 0},
      {"R_ShowTeChanDianPeoADDLevel_ADD_", 0},
      {"R_ShowChaPuLevel_", 0},
      {"R_ShowChaPuPeoLevel_", 0},
      {"R_ShowChaPuADDLevel_ADD_", 0},
      {"R_ShowChaPuPeoADDLevel_ADD_", 0},
      {"R_ShowXMDPuLevel_", 0},
      {"R_ShowXMDPeoLevel_", 0},
      {"R_ShowXMDADDLevel_ADD_", 0},
      {"R_ShowXMDPeoADDLevel_ADD_", 0},
      {"LevesGo_", 1},
      {"LevesGos_", 1},
      {"M_ShowGard_", 500},
      {"M_ShowWood_", 0},
      {"M_ShowSuiPian_", 0},
      {"M_ShowChePiao_", 0},
      {"M_ShowZuanShi_", 0},
      {"ShowTreelevel_", 0},
      {"StartYISULevel_", 0},
      {"StartKanshuSuDuLevel_", 0},
      {"DaoJu", 10},
      {"ShowPlayerPiFu_", 1},
      {"D_StartWuYunLevel", 0},
      {"D_StartYanWuLevel", 0},
      {"D_StartDaoLevel", 0},
      {"D_StartMuBangLevel", 0},
      {"D_ShowBoolLevel", 0},
      {"ShowTarinPIfU_", 1},
      {"ShowWuQiPIfU_", 1},
      {"T_TimeOne", 24},
      {"T_TimeOne2", 0},
      {"T_TimeOne3", 0},
      {"P_ShowjueseSui_", 0},
      {"P_PjinengSui_", 0},
      {"P_GjinengSui_", 0},
      {"A_DaTingLevesGo_", 1},
      {"Q_ShowQDDay_", 0},
      {"X_StartManHua", 0},
  };
  for (int id = 19; id <= 33; ++id) keys["D_StartRenwu" + std::to_string(id)] = 0;
  for (int id = 1; id <= 21; ++id) keys["T_ShowTeChanNumber_" + std::to_string(id)] = 0;
  // Of the nine ids of each kind only id 1 starts out owned, matching the 1 saved above as the
  // selected one.
  for (int id = 1; id <= 9; ++id) {
    keys["ShowPlayer_" + std::to_string(id)] = id == 1 ? 1 : 0;
    keys["ShowTarin_" + std::to_string(id)] = id == 1 ? 1 : 0;
    keys["ShowWuqi_" + std::to_string(id)] = id == 1 ? 1 : 0;
  }
  for (int day = 1; day <= 7; ++day) keys["Q_ShowQDDay_ID_" + std::to_string(day)] = 0;
  // The key ends in a 1 followed by the step, so step 7 is "X_StartXinShou17". Only step 1 starts
  // at 0; -1 marks a step not yet opened.
  for (int step = 1; step <= 7; ++step) keys["X_StartXinShou1" + std::to_string(step)] = step == 1 ? 0 : -1;
  return keys;
}

void expectFirstRunSave(const PrefsStore& store, const std::string& launchTime) {
  const auto ints = firstRunInts();
  for (const auto& [key, value] : ints) {
    ASSERT_TRUE(store.hasKey(key)) << key;
    EXPECT_EQ(store.get(key), PrefsStore::Value(value)) << key;
  }
  EXPECT_EQ(store.get("EndTime_"), PrefsStore::Value(launchTime));
  EXPECT_EQ(store.get("RenWuTime_"), PrefsStore::Value(launchTime));
  // Nothing else: no last-seen time and no task states yet.
  EXPECT_EQ(store.size(), ints.size() + 2);
}

TEST(SaveLaunch, AnEmptyStoreGetsEveryFirstRunDefaultInTheFramesOneCommit) {
  test_support::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  engine::ManualTime clock;
  const std::string launchTime = StoredTime::format(clock.sources().now());
  {
    // Declared before the world that uses it and so destroyed after it; the end of the block
    // closes it before the file is opened again below.
    auto store = PrefsStore::open(file);
    SaveWorld save(clock, *store);
    engine::LogCapture log;
    EXPECT_EQ(HuoAllData::GoCanSeeOne(), 0);
    EXPECT_EQ(log.count("首次运行"), 1u);
    EXPECT_FALSE(log.contains("clearing"));  // an empty store loses nothing
    // The defaults can be read before they are on disk; they stay pending until the step commits
    // them.
    expectFirstRunSave(*store, launchTime);
    EXPECT_TRUE(store->hasPendingChanges());
    save.world.step();
    EXPECT_FALSE(store->hasPendingChanges());
  }
  auto store = PrefsStore::open(file);
  // The same check on the reopened file shows that the one step wrote the whole set.
  expectFirstRunSave(*store, launchTime);
  // What the player sees through the getters.
  SaveWorld save(clock, *store);
  EXPECT_EQ(HuoAllData::ShowGard(), 500);
  EXPECT_EQ(HuoAllData::ShowJianPiaoLevel(), 1);
  EXPECT_EQ(HuoAllData::ShowLeves(), 1);
  EXPECT_EQ(HuoAllData::ShowDaTingLeves(), 1);
  EXPECT_EQ(HuoAllData::ShowChouJiangNumber(), 3);
  EXPECT_EQ(HuoAllData::ShowPlayerID(), 1);
  EXPECT_EQ(HuoAllData::ShowWuqi(1), 1);
  EXPECT_EQ(HuoAllData::ShowTarin(2), 0);
  EXPECT_EQ(HuoAllData::ShowXinShou(1), 0);
  EXPECT_EQ(HuoAllData::ShowXinShou(7), -1);
}

TEST(SaveLaunch, LaterLaunchesCountAndPutRunningTutorialStepsBack) {
  test_support::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  engine::ManualTime clock;
  {
    auto store = PrefsStore::open(file);
    SaveWorld save(clock, *store);
    HuoAllData::GoCanSeeOne();
    HuoAllData::ChangeXinShou(2, 0);  // running
    HuoAllData::ChangeXinShou(3, 0);  // running
    HuoAllData::ChangeXinShou(4, 1);  // done
    HuoAllData::ChangeGard(250, false);
    save.world.step();
  }
  for (int launch = 1; launch <= 2; ++launch) {
    auto store = PrefsStore::open(file);
    SaveWorld save(clock, *store);
    engine::LogCapture log;
    // The first run returned 0, so these launches return 1 and then 2. That needs each pass to
    // commit: without the step the second pass would find the old counter and return 1 again.
    EXPECT_EQ(HuoAllData::GoCanSeeOne(), launch);
    EXPECT_FALSE(log.contains("首次运行"));
    EXPECT_EQ(HuoAllData::ShowXinShou(1), 0) << "step 1 is never reset";
    // Steps 2 and 3 were left at 0, running, and go back to -1 as if never opened; step 4 was done
    // and keeps its 1.
    EXPECT_EQ(HuoAllData::ShowXinShou(2), -1);
    EXPECT_EQ(HuoAllData::ShowXinShou(3), -1);
    EXPECT_EQ(HuoAllData::ShowXinShou(4), 1);
    EXPECT_EQ(HuoAllData::ShowXinShou(5), -1);
    // 500 from the first run plus the 250 gained; a later launch leaves the gold alone.
    EXPECT_EQ(HuoAllData::ShowGard(), 750);
    save.world.step();
  }
}

TEST(SaveLaunch, AFirstRunThatDiesBeforeItsFrameCommitsRunsAgainFromAnEmptyStore) {
  test_support::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  engine::ManualTime clock;
  {
    auto store = PrefsStore::open(file);
    // Held by pointer so that the world can be destroyed at a chosen moment, after its store is
    // detached and while the store is still open.
    auto save = std::make_unique<SaveWorld>(clock, *store);
    EXPECT_EQ(HuoAllData::GoCanSeeOne(), 0);
    HuoAllData::ChangeGard(100, false);
    // The process dies inside its first frame: the world never reaches its commit.
    save->world.setPrefs(nullptr);
    save.reset();
  }
  {
    auto store = PrefsStore::open(file);
    EXPECT_EQ(store->size(), 0u) << "nothing of the dead launch is on disk";
    SaveWorld save(clock, *store);
    engine::LogCapture log;
    EXPECT_EQ(HuoAllData::GoCanSeeOne(), 0);
    EXPECT_TRUE(log.contains("首次运行"));
    save.world.step();
  }
  auto store = PrefsStore::open(file);
  // Gold is expected at 500, not 600: the 100 gained in the dead launch went with it.
  expectFirstRunSave(*store, StoredTime::format(clock.sources().now()));
}

// Without the counter a store is taken for a first run whatever else it holds. Here 9000 gold and
// a last-seen time are dropped and the defaults written; "EndTime2_" stays absent afterwards
// because the first run does not set it.
TEST(SaveLaunch, AStoreWithoutItsCounterIsClearedAndSaysSo) {
  MemorySave save;
  save.store->setInt("M_ShowGard_", 9000);
  save.store->setString("EndTime2_", "2025-12-31 23:00:00");
  engine::LogCapture log;
  EXPECT_EQ(HuoAllData::GoCanSeeOne(), 0);
  EXPECT_TRUE(log.contains("clearing its 2 keys"));
  EXPECT_EQ(HuoAllData::ShowGard(), 500);
  EXPECT_FALSE(HuoAllData::ShowDisTime2());
}

// A counter that is there but unreadable must not look like a missing one, or the save would be
// cleared as in the test above. The launch returns 1, as it would after a stored 0, and the 9000
// gold stays.
TEST(SaveLaunch, ADamagedCounterCountsAsALaterLaunchAndKeepsTheSave) {
  MemorySave save;
  save.store->setString("PlayerGoCanSee", "three");
  save.store->setInt("M_ShowGard_", 9000);
  EXPECT_EQ(HuoAllData::GoCanSeeOne(), 1);
  EXPECT_EQ(HuoAllData::ShowGard(), 9000);
}

}  // namespace

// The station program launched on one save over several days, without --seed: each new day draws
// its daily tasks afresh, so they are not the same list every day.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/StoredTime.h"
#include "engine/prefs_store.h"
#include "support/run_command.h"
#include "support/saves.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kDailies = "L_StartOneDayRenWu_AllID";
constexpr const char* kResetTime = "RenWuTime_";

// Moves the save's last daily reset one day back, as a night away does.
bool aDayLater(const std::filesystem::path& dir) {
  auto store = engine::PrefsStore::open(dir / "prefs.sqlite");
  if (!store) return false;
  auto last = StoredTime::parse(store->getString(kResetTime));
  if (!last) return false;
  store->setString(kResetTime, StoredTime::format(*last - std::chrono::hours(25)));
  return store->commit();
}

std::string dailies(const std::filesystem::path& dir) {
  auto store = engine::PrefsStore::open(dir / "prefs.sqlite");
  return store ? store->getString(kDailies) : "";
}

TEST(StationDays, EachNewDayWithoutASeedDrawsItsDailyTasksAfresh) {
  test_support::TempDir dir;
  ASSERT_TRUE(test_support::newSaveWith(dir.path(), test_support::pastTheTutorial()));
  std::set<std::string> draws, seeds;
  const int days = 4;
  for (int day = 0; day < days; ++day) {
    ASSERT_TRUE(aDayLater(dir.path())) << "day " << day;
    auto r = test_support::runCommand(std::string(STATION_TOOL_DIR) +
                                      "/station --headless --seconds 2 --time-site none --verbose --data-dir '" +
                                      dir.path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto at = r.out.find("random seed ");
    ASSERT_NE(at, std::string::npos) << "the seed is logged so that a run can be played again\n" << r.out;
    seeds.insert(r.out.substr(at, r.out.find('\n', at) - at));
    const std::string drawn = dailies(dir.path());
    ASSERT_FALSE(drawn.empty()) << "day " << day;
    draws.insert(drawn);
  }
  EXPECT_EQ(seeds.size(), static_cast<size_t>(days)) << "each launch takes its own seed";
  // Four draws from the pool coming out all alike would mean one seed for every day.
  EXPECT_GT(draws.size(), 1u);
}

TEST(StationDays, TheSameSeedDrawsTheSameDailies) {
  std::vector<std::string> drawn;
  for (int run = 0; run < 2; ++run) {
    test_support::TempDir dir;
    ASSERT_TRUE(test_support::newSaveWith(dir.path(), test_support::pastTheTutorial()));
    ASSERT_TRUE(aDayLater(dir.path()));
    auto r = test_support::runCommand(std::string(STATION_TOOL_DIR) +
                                      "/station --headless --seconds 2 --seed 99 --time-site none --data-dir '" +
                                      dir.path().string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    drawn.push_back(dailies(dir.path()));
  }
  EXPECT_FALSE(drawn[0].empty());
  EXPECT_EQ(drawn[0], drawn[1]) << "--seed still makes a run reproducible";
}

}  // namespace

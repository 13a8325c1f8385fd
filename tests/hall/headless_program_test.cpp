// The station program runs the hall headless and reports what it served: a player past the comic
// and the tutorial, whose hall takes passengers from the first frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "support/run_command.h"
#include "support/saves.h"
#include "support/temp_dir.h"

namespace {

// Runs the station program as a separate process and checks its printed summary, so the text
// format is part of what is tested. Each test prepares a data directory, passes it to run() with a
// fixed seed, and reads the numbers back from the output. Whatever must last between two runs can
// only travel through that directory.
std::string run(const std::string& args) {
  return test_support::runCommand(std::string(STATION_TOOL_DIR) + "/station " + args).out;
}

TEST(HeadlessHall, TheSummaryReportsPassengersServedAndTicketsGainedAndTheSaveKeepsThem) {
  test_support::TempDir dir;
  ASSERT_TRUE(test_support::newSaveWith(dir.path(), test_support::pastTheTutorial()));
  std::string args = "--headless --seconds 300 --seed 3 --time-site none --data-dir " + dir.path().string();
  std::regex line(R"(hall: (\d+) passengers served, (\d+) tickets gained \((\d+) in all\))");
  std::smatch first, second;
  // The match results point into the searched string, so each output is kept in a named variable
  // that outlives them.
  std::string a = run(args);
  ASSERT_TRUE(std::regex_search(a, first, line)) << a;
  EXPECT_GT(std::stoi(first[1]), 0);
  EXPECT_EQ(first[1], first[2]);  // one ticket per passenger through the gate
  std::string b = run(args);
  ASSERT_TRUE(std::regex_search(b, second, line)) << b;
  // If the first run ends with 40 in all and the second gains 35, the second must report 75.
  EXPECT_EQ(std::stoi(second[3]), std::stoi(first[3]) + std::stoi(second[2]));  // tickets are saved
}

TEST(HeadlessHall, CollectingEveryCoinAsItLandsTurnsTheHallsTakingsIntoGold) {
  // Groups: 1 passengers served, 2 gold earned, which may carry a minus sign, 3 coins left, 4 the
  // gold balance.
  std::regex line(R"(hall: (\d+) passengers served.*, (-?\d+) gold earned, (\d+) coins left; gold (\d+))");
  std::smatch idle, busy;
  test_support::TempDir a, b;
  for (const auto* d : {&a, &b})
    ASSERT_TRUE(test_support::newSaveWith(d->path(), test_support::pastTheTutorial()));
  // Ends with the data-dir option and a space, so the path must be appended first and other flags
  // after it.
  const std::string common = "--headless --seconds 240 --seed 3 --time-site none --data-dir ";
  std::string left = run(common + a.path().string());
  ASSERT_TRUE(std::regex_search(left, idle, line)) << left;
  EXPECT_EQ(idle[2], "0") << "nobody taps: no gold";
  std::string taken = run(common + b.path().string() + " --collect-coins");
  ASSERT_TRUE(std::regex_search(taken, busy, line)) << taken;
  EXPECT_GT(std::stoi(busy[2]), 0);
  EXPECT_LE(std::stoi(busy[3]), 3) << "at most the coins still falling";
  // The idle run earned 0, so its balance is the starting gold: 500 idle and 620 busy would mean
  // 120 earned.
  EXPECT_EQ(std::stoi(busy[4]) - std::stoi(idle[4]), std::stoi(busy[2])) << "the same start, plus the takings";
}

TEST(HeadlessHall, ANewSaveWaitsAtTheIntroComicWithAnEmptyHall) {
  test_support::TempDir dir;
  // No save is written first, so the program starts from an empty directory.
  std::string out = run("--headless --seconds 120 --seed 3 --time-site none --data-dir " + dir.path().string());
  EXPECT_NE(out.find("hall: 0 passengers served, 0 tickets gained (0 in all), 0 in the hall"), std::string::npos) << out;
}

}  // namespace

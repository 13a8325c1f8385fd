// The station program as a newcomer runs it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::CommandOutcome;

// The arguments go into the command line as they are, so one string can carry several options, and
// a value with spaces needs its own quotes.
Outcome station(const std::string& args) {
  return test_support::runCommand(std::string(STATION_TOOL_DIR) + "/station " + args);
}

TEST(StationProgram, HeadlessRunPrintsOneSummaryLineAndKeepsItsSave) {
  test_support::TempDir dir;
  Outcome r = station("--headless --seconds 3 --seed 7 --time-site none --data-dir " + dir.path().string());
  EXPECT_EQ(r.code, 0) << r.out;
  // The whole number given as 3 comes back with one decimal.
  EXPECT_NE(r.out.find("station: simulated 3.0 s"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite"));
}

TEST(StationProgram, BadOptionsGetAClearMessageAndNonZeroExit) {
  const char* cases[][2] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--seconds", "--seconds needs a value"},
      {"--seconds -4", "--seconds wants a number"},
      {"--seed banana", "--seed wants a whole number"},
      {"--save-every soon", "--save-every wants a number of seconds"},
  };
  for (auto& c : cases) {
    Outcome r = station(c[0]);
    // Exit code 2 marks a refused command line. The -4 row shows that a negative length is turned
    // down with the same words as one that is no number.
    EXPECT_EQ(r.code, 2) << c[0];
    EXPECT_NE(r.out.find(c[1]), std::string::npos) << r.out;
  }
  Outcome help = station("--help");
  EXPECT_EQ(help.code, 0);
  // Looks for the names listed here only, so a new option has to be added to this list to be
  // covered.
  for (const char* opt : {"--headless", "--seconds", "--data-dir", "--seed", "--assets", "--time-site", "--save-every",
                          "--verbose"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

}  // namespace

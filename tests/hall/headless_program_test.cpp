// The station program runs the hall headless and reports what it served.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "support/temp_dir.h"

namespace {

std::string run(const std::string& args) {
  std::string cmd = std::string(STATION_TOOL_DIR) + "/station " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  pclose(p);
  return out;
}

TEST(HeadlessHall, TheSummaryReportsPassengersServedAndTicketsGainedAndTheSaveKeepsThem) {
  test_support::TempDir dir;
  std::string args = "--headless --seconds 300 --seed 3 --time-site none --data-dir " + dir.path().string();
  std::regex line(R"(hall: (\d+) passengers served, (\d+) tickets gained \((\d+) in all\))");
  std::smatch first, second;
  std::string a = run(args);
  ASSERT_TRUE(std::regex_search(a, first, line)) << a;
  EXPECT_GT(std::stoi(first[1]), 0);
  EXPECT_EQ(first[1], first[2]);  // one ticket per passenger through the gate
  std::string b = run(args);
  ASSERT_TRUE(std::regex_search(b, second, line)) << b;
  EXPECT_EQ(std::stoi(second[3]), std::stoi(first[3]) + std::stoi(second[2]));  // tickets are saved
}

}  // namespace

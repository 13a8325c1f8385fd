// Random integers reseeded from the millisecond tick, and the short form of large numbers.
#include "framework/tools_all.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/world.h"

namespace {

using VURovev::Common::ToolsAll;

TEST(NumberText, KeepsSignificantDigitsCutOffWithTheUnit) {
  struct Case {
    int64_t num;
    int showCount;
    const char* text;
  };
  const Case cases[] = {
      {999, 3, "999"},       {1000, 3, "1K"},      {12345, 3, "12.3K"}, {12399, 3, "12.3K"},
      {1234567, 3, "1.23M"}, {123456789, 2, "120M"}, {-5000, 3, "-5000"}, {999999, 3, "999K"},
      {1500, 1, "1K"},       {1000000, 3, "1M"},
      // At high precision the float's own text, without noise digits or trailing zeros.
      {30300, 8, "30.3K"},   {45678, 6, "45.678K"}, {1234567, 8, "1.234567M"}, {2000000, 8, "2M"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolsAll::NumberToString(c.num, c.showCount), c.text) << c.num;
}

TEST(Ramonder, DrawsInTheHalfOpenRangeAndAlikeWithinOneMillisecond) {
  engine::ManualTime clock;
  engine::WorldOptions options;
  options.sources = clock.sources();
  engine::World world(options);

  EXPECT_EQ(ToolsAll::Ramonder(0, 1), 0);
  EXPECT_EQ(ToolsAll::Ramonder(5, 5), 5);
  EXPECT_EQ(ToolsAll::Ramonder(7, 3), 7);

  // Several passengers spawned in one frame draw alike.
  int first = ToolsAll::Ramonder(0, 100);
  EXPECT_EQ(ToolsAll::Ramonder(0, 100), first);

  std::set<int> seen;
  for (int ms = 0; ms < 400; ++ms) {
    clock.advance(0.001);
    int v = ToolsAll::Ramonder(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);  // every value turns up as the tick moves on
}

}  // namespace

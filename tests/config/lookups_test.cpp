// How readers find their rows: facility rows by level, per-level rows after the last level,
// prize amounts and the income sum.
#include <gtest/gtest.h>

#include "core/config/lookups.h"

namespace {

// Calls the row lookups and the income arithmetic on small tables built in memory, with no files
// involved. Each table is filled with values that differ from row to row, so the number that comes
// back tells which row was chosen. The cases concentrate on the edges: level 0, the -1 that
// follows the last level, levels beyond the table, and amounts too large for 32 bits.
std::vector<ShopRow> shopRows(std::initializer_list<int> levels) {
  std::vector<ShopRow> rows;
  int price = 0;
  for (int l : levels) {
    ShopRow r;
    r.Level = l;
    r.Price = ++price;  // tells the rows apart
    rows.push_back(r);
  }
  return rows;
}

TEST(ConfigLookups, AFacilityUsesTheLastRowOfItsLevelAndRowZeroAtLevelZero) {
  // The prices become 1, 2, 3, 4, so level 2, present twice, must answer with 3, the later of its
  // rows.
  auto rows = shopRows({1, 2, 2, 3});
  EXPECT_EQ(config::facilityRow(rows, 2)->Price, 3);
  EXPECT_EQ(config::facilityRow(rows, 3)->Price, 4);
  EXPECT_EQ(config::facilityRow(rows, 0)->Price, 1) << "level 0 reads row 0 whatever its Level says";
  EXPECT_EQ(config::facilityRow(rows, 7), nullptr) << "no row: the reader keeps the one it had";
  EXPECT_EQ(config::facilityRow(std::vector<ShopRow>{}, 0), nullptr);
  // Position 3 is the third row, price 3, while facilityRow finds level 3 in the fourth row, price
  // 4. Levels 0 and 1 both mean the first row.
  EXPECT_EQ(config::incomeRow(rows, 3)->Price, 3) << "the income sum reads by position";
  EXPECT_EQ(config::incomeRow(rows, 0)->Price, 1);
  EXPECT_EQ(config::incomeRow(rows, 9), nullptr);
}

TEST(ConfigLookups, AfterTheLastLevelPerLevelRowsComeFromTheLastRow) {
  // PeoNumber runs from 10 to 30, so level 1 reads index 0 and level 21 reads index 20. Level 0
  // has no row, unlike in the facility lookup.
  std::vector<ItemGKJinDu> rows(21);
  for (int i = 0; i < 21; ++i) rows[i].PeoNumber = 10 + i;
  EXPECT_EQ(config::perLevelRow(rows, 1)->PeoNumber, 10);
  EXPECT_EQ(config::perLevelRow(rows, 21)->PeoNumber, 30);
  EXPECT_EQ(config::perLevelRow(rows, -1)->PeoNumber, 30);
  EXPECT_EQ(config::perLevelRow(rows, 0), nullptr);
  EXPECT_EQ(config::perLevelRow(rows, 22), nullptr);
}

TEST(ConfigLookups, PrizeAmountsScaleWithTheIncomeSum) {
  ItemToGG lottery;
  lottery.WuPiNBiaoID = {1001, 1003};
  lottery.number = 5;
  lottery.Wood = 4;
  lottery.diamond = 20;
  // Gold multiplies the income, 5 x 120 = 600, while wood divides it: 120 / 4 = 30, and 83 / 4 is
  // cut down to 20.
  EXPECT_EQ(config::prizeAmount(lottery, config::item::Gold, 120), 600);
  EXPECT_EQ(config::prizeAmount(lottery, config::item::Wood, 120), 30);
  EXPECT_EQ(config::prizeAmount(lottery, config::item::Wood, 83), 20);
  EXPECT_EQ(config::prizeAmount(lottery, config::item::Diamond, 120), 20);
  EXPECT_EQ(config::prizeAmount(lottery, config::item::CharacterFragment, 120), 1);
  // The product is 5,000,000,000, beyond a 32-bit integer, so the amount stops at the maximum
  // instead of wrapping.
  EXPECT_EQ(config::prizeAmount(lottery, config::item::Gold, 1'000'000'000), INT32_MAX);
  lottery.Wood = 0;
  // A divisor of 0 gives no wood rather than a division by zero.
  EXPECT_EQ(config::prizeAmount(lottery, config::item::Wood, 120), 0);
}

TEST(ConfigLookups, TheIncomeSumAddsTheCurrentRowsOutputs) {
  config::ConfigSet c;
  int next = 1;
  // The counter runs on across the calls, so the 39 rows of the 13 tables have distinct outputs
  // and a wrong row or table changes the sum. The first rows hold 1, 4, 7 and so on up to 37,
  // which add up to 247.
  auto fill = [&](auto& table) {
    table.dataArray.resize(3);
    for (auto& r : table.dataArray) r.output = next++;
  };
  fill(c.tmpATMData);
  fill(c.tmpShowCoffee);
  fill(c.tmpShowCoffeePeo);
  fill(c.tmpShowPiaoConfig);
  fill(c.tmpShowXiaoMaiDian);
  fill(c.tmpShowXiaoMaiDianPeo);
  fill(c.tmpShowTeChanDian);
  fill(c.tmpShowTeChanDianPeo);
  fill(c.tmpShowKFC);
  fill(c.tmpShowKFCPeo);
  fill(c.tmpShowCp);
  fill(c.tmpShowCPPeo);
  fill(c.tmpShowGKDiaoLUo);
  auto firstRows = [&] {
    int sum = 0;
    config::forEachTable(c, [&](std::string_view, const auto& t) {
      // Picks the tables by whether their rows have an output field, separately from incomeSum's
      // own choice; tables left empty add 0.
      if constexpr (requires { t.dataArray[0].output; }) sum += t.dataArray.empty() ? 0 : t.dataArray[0].output;
    });
    return sum;
  }();

  config::IncomeLevels zero;  // everything at 0, the first mini-game level
  EXPECT_EQ(config::incomeSum(c, zero), firstRows);
  config::IncomeLevels one{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(config::incomeSum(c, one), firstRows);

  config::IncomeLevels done = zero;
  done.savedMiniGameLevel = -1;
  // After the last mini-game level its table moves from the first row to the last: 247 - 37 + 39 =
  // 249.
  EXPECT_EQ(config::incomeSum(c, done), firstRows - c.tmpShowGKDiaoLUo.dataArray[0].output + c.tmpShowGKDiaoLUo.dataArray[2].output);
}

}  // namespace

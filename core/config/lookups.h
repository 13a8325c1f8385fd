#pragma once
// How the game's readers find their rows. The readers index without range checks in the
// original design; these return null for a row that does not exist, and the validator makes
// sure the shipped tables hold every row the game reaches.
#include <cstdint>
#include <vector>

#include "core/config/config_set.h"
#include "core/config/tables.h"

namespace config {

// The level cap the save data enforces for every hall facility.
inline constexpr int kFacilityLevelCap = 30;
// Abilities and props of the mini-game run from level 0 to this cap.
inline constexpr int kAbilityLevelCap = 10;
inline constexpr int kMiniGameLevels = 21;
inline constexpr int kCities = 7;
inline constexpr int kSpecialtyGoods = 21;
inline constexpr int kSignInDays = 7;
inline constexpr int kSkinsPerKind = 9;
// Rows of the tutorial dialogue that the seven steps address (0-19 and 41-45).
inline constexpr int kTutorialLines = 46;

// Facility rows (shops, staff, security, ATM, ticket office): for a level above 0 the last row
// whose Level equals it; for level 0 row 0, whatever its Level says. Null when no row matches,
// and the reader keeps the row it had.
template <class Row>
const Row* facilityRow(const std::vector<Row>& rows, int level) {
  if (level == 0) return rows.empty() ? nullptr : &rows.front();
  const Row* found = nullptr;
  for (const Row& r : rows)
    if (r.Level == level) found = &r;
  return found;
}

// The income sum's row of a facility: row (level - 1), or row 0 at level 0, by position.
template <class Row>
const Row* incomeRow(const std::vector<Row>& rows, int level) {
  size_t i = level <= 0 ? 0 : static_cast<size_t>(level - 1);
  return i < rows.size() ? &rows[i] : nullptr;
}

// Per-level mini-game rows (level progress, drops): row (saved level - 1). After the last level
// (saved level -1) the last row stands for it, so the passenger cap, the drop payouts and the
// income sum keep the values of the final level.
template <class Row>
const Row* perLevelRow(const std::vector<Row>& rows, int savedLevel) {
  if (savedLevel == -1) return rows.empty() ? nullptr : &rows.back();
  if (savedLevel < 1 || static_cast<size_t>(savedLevel) > rows.size()) return nullptr;
  return &rows[static_cast<size_t>(savedLevel - 1)];
}

// Rows of the ad-event table with a fixed role, by 0-based position.
enum class AdRow : int { WealthyVisitor = 1, GiftBox = 2, DoubleIncome = 4, Lottery = 5, PromotionCooldown = 6 };
const ItemToGG* adRow(const ExcelLineManageToGG& table, AdRow role);

// Reward item ids.
namespace item {
inline constexpr int32_t Gold = 1001, Diamond = 1002, Wood = 1003, CharacterFragment = 1004,
                         BasicSkillFragment = 1005, AdvancedSkillFragment = 1006, HallStage = 1030,
                         HallStage2 = 1031;
}

// The amount of a lottery or gift-box prize: gold = income sum × number, wood = income sum ÷
// Wood (truncated), diamonds = diamond, anything else 1. A wood divisor of 0 gives 0 wood, and a
// gold prize beyond the 32-bit range is capped.
int32_t prizeAmount(const ItemToGG& row, int32_t itemId, int32_t incomeSum);

// The city of an id (first row whose CityID matches) and the good of an id (row id - 1).
const ItemGKYangCHneg* cityById(const ExcelLineManageToGKYangCheng& table, int32_t cityId);
const ItemToTCWP* goodsById(const ExcelLineManageToTXWp& table, int32_t goodsId);
// The item row of a reward id; the last match wins, as the icons are looked up.
const ItemToWP* itemById(const ExcelLineManageToWuPian& table, int32_t wpid);
// Fragment cost of the next level: row (current level).
const ItemToJSSJ* fragmentCostRow(const ExcelLineManageToJuSeShengJi& table, int currentLevel);
// Sign-in reward: row (days already settled in the cycle).
const ItemToQD* signInRow(const ExcelLineManageToQianDao& table, int daysSettled);
// Tutorial line by 0-based position.
const ItemToXS* tutorialLine(const ExcelLineManageToXinShouTxt& table, int position);

// Saved levels that the income sum reads.
struct IncomeLevels {
  int atm = 0, coffee = 0, coffeeStaff = 0, ticketOffice = 0, snack = 0, snackStaff = 0, specialty = 0,
      specialtyStaff = 0, fastFood = 0, fastFoodStaff = 0, tea = 0, teaStaff = 0;
  int savedMiniGameLevel = 1;
};
// The sum of the output fields of the 13 rows the lottery and the gift box scale their prizes
// by; a row that does not exist adds nothing, and the sum is capped at the 32-bit range.
int32_t incomeSum(const ConfigSet& config, const IncomeLevels& levels);

}  // namespace config

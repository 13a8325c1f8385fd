/*
 * Turns saved levels and ids into config rows, and rows into prize amounts. Lookups by position
 * share one bounds-checked helper, while lookups by id scan the table; both answer a miss with
 * null, which callers must test. The returned pointers point into the table's own vector, so they
 * hold only while that vector is unchanged.
 */
#include "core/config/lookups.h"

#include <algorithm>
#include <limits>

namespace config {

namespace {
template <class Row>
const Row* at(const std::vector<Row>& rows, int index) {
  return index >= 0 && static_cast<size_t>(index) < rows.size() ? &rows[static_cast<size_t>(index)] : nullptr;
}
int32_t clampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}
}  // namespace

const ItemToGG* adRow(const ExcelLineManageToGG& table, AdRow role) {
  return at(table.dataArray, static_cast<int>(role));
}

int32_t prizeAmount(const ItemToGG& row, int32_t itemId, int32_t incomeSum) {
  switch (itemId) {
    // Widened before multiplying: 3,000,000 × 1,000 would overflow 32 bits, but here it is capped
    // at 2,147,483,647.
    case item::Gold: return clampToInt32(static_cast<int64_t>(incomeSum) * row.number);
    case item::Wood: return row.Wood == 0 ? 0 : clampToInt32(static_cast<int64_t>(incomeSum) / row.Wood);
    case item::Diamond: return row.diamond;
    default: return 1;
  }
}

const ItemGKYangCHneg* cityById(const ExcelLineManageToGKYangCheng& table, int32_t cityId) {
  for (const auto& r : table.dataArray)
    if (r.CityID == cityId) return &r;
  return nullptr;
}

const ItemToTCWP* goodsById(const ExcelLineManageToTXWp& table, int32_t goodsId) {
  // Id 1 is element 0, so id 0 becomes index -1 and gives null. The row's own ID is not compared,
  // so the table must stay in id order.
  return at(table.dataArray, goodsId - 1);
}

const ItemToWP* itemById(const ExcelLineManageToWuPian& table, int32_t wpid) {
  const ItemToWP* found = nullptr;
  for (const auto& r : table.dataArray)
    if (r.WPID == wpid) found = &r;
  return found;
}

const ItemToJSSJ* fragmentCostRow(const ExcelLineManageToJuSeShengJi& table, int currentLevel) {
  return at(table.dataArray, currentLevel);
}

const ItemToQD* signInRow(const ExcelLineManageToQianDao& table, int daysSettled) {
  return at(table.dataArray, daysSettled);
}

const ItemToXS* tutorialLine(const ExcelLineManageToXinShouTxt& table, int position) {
  return at(table.dataArray, position);
}

int32_t incomeSum(const ConfigSet& c, const IncomeLevels& l) {
  // Summed in 64 bits and clamped once at the end, so no partial sum can overflow.
  int64_t sum = 0;
  auto add = [&](const auto* row) {
    if (row) sum += row->output;
  };
  add(incomeRow(c.tmpATMData.dataArray, l.atm));
  // Needs perLevelRow: a saved level of -1 means the last row here, whereas incomeRow would read
  // it as row 0.
  add(perLevelRow(c.tmpShowGKDiaoLUo.dataArray, l.savedMiniGameLevel));
  add(incomeRow(c.tmpShowCoffee.dataArray, l.coffee));
  add(incomeRow(c.tmpShowCoffeePeo.dataArray, l.coffeeStaff));
  add(incomeRow(c.tmpShowPiaoConfig.dataArray, l.ticketOffice));
  add(incomeRow(c.tmpShowXiaoMaiDian.dataArray, l.snack));
  add(incomeRow(c.tmpShowXiaoMaiDianPeo.dataArray, l.snackStaff));
  add(incomeRow(c.tmpShowTeChanDian.dataArray, l.specialty));
  add(incomeRow(c.tmpShowTeChanDianPeo.dataArray, l.specialtyStaff));
  add(incomeRow(c.tmpShowKFC.dataArray, l.fastFood));
  add(incomeRow(c.tmpShowKFCPeo.dataArray, l.fastFoodStaff));
  add(incomeRow(c.tmpShowCp.dataArray, l.tea));
  add(incomeRow(c.tmpShowCPPeo.dataArray, l.teaStaff));
  return clampToInt32(sum);
}

}  // namespace config

/*
 * Wraps each row type in the same one-member container, so generic code can walk a table through
 * fields() without knowing what it holds. The aliases add names, not types: two aliases over one
 * row type would be the same C++ type, and an overload could not tell them apart.
 */
#pragma once
// The table assets: each holds one ordered array of rows, dataArray, converted from a workbook
// by the importer (tools/) and loaded by resource path ("Release/KFC").
#include <tuple>
#include <vector>

#include "core/config/facility_rows.h"
#include "core/config/field_list.h"
#include "core/config/progress_rows.h"
#include "core/config/reward_rows.h"

template <class Row>
struct RowTable {
  using RowType = Row;
  // Order is part of the data: the validator reads many tables by position, such as row 0 for
  // facility level 0 or row n - 1 for mini-game level n.
  std::vector<Row> dataArray;

  // The name string must stay in step with the validator, which reports whole-table problems under
  // "dataArray".
  static constexpr auto fields() { return std::tuple{config::field("dataArray", &RowTable::dataArray)}; }
};

using ExcelLineManage = RowTable<Item>;  // security check
using ExcelLineManageToATM = RowTable<ItemToATM>;
using ExcelLineManageToShou = RowTable<ItemToShouPiao>;
using ExcelLineManageToKFC = RowTable<ItemTokfc>;
using ExcelLineManageToKFCPeople = RowTable<ItemToKFCPeo>;
using ExcelLineManageToKaFei = RowTable<ItemToCoffee>;
using ExcelLineManageToKaFeiDianYuan = RowTable<ItemToCoffeePeo>;
using ExcelLineManageToCSB = RowTable<ItemToCSB>;
using ExcelLineManageToCSBPeople = RowTable<ItemToCBSPeo>;
using ExcelLineManageToXiaoMaiDian = RowTable<ItemToXiaoMaiDian>;
using ExcelLineManageToXiaoMaiDianDianYuan = RowTable<ItemToXiaoMaiDianPeo>;
using ExcelLineManageToTX = RowTable<ItemToTC>;
using ExcelLineManageToTXPeoPle = RowTable<ItemToTCPeo>;
using ExcelLineManageToTXWp = RowTable<ItemToTCWP>;
using ExcelLineManageToGKJinDu = RowTable<ItemGKJinDu>;
using ExcelLineManageToGKYangCheng = RowTable<ItemGKYangCHneg>;
using ExcelLineManageToGKDiaoLuo = RowTable<ItemGKDiaoLuo>;
using ExcelLineManageToJuSeShengJi = RowTable<ItemToJSSJ>;
using ExcelLineManageToWuPian = RowTable<ItemToWP>;
using ExcelLineManageToQianDao = RowTable<ItemToQD>;
using ExcelLineManageToGG = RowTable<ItemToGG>;
using ExcelLineManageToRenWu = RowTable<ItemToRW>;
using ExcelLineManageToXinShouTxt = RowTable<ItemToXS>;
using ExcelLineManageToBXCF = RowTable<ItemBXCF>;  // never loaded by the game

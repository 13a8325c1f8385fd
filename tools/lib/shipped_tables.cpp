/*
 * Lists which workbook sheet makes which shipped asset, as one constant table built on the first
 * call and handed out by reference after that.
 */
#include "tools/lib/shipped_tables.h"

namespace tools {

// A kind does not identify a job: 任务表 has three, one for each of the sheets 0 to 2 of RenWu. A
// workbook can likewise feed several assets, as GuanKa does.
const std::vector<ImportJob>& shippedImportJobs() {
  using K = tmpAllExcelLine;
  // Counted from 0, so the value 2 makes reading begin at the third row of the sheet.
  constexpr int first = kShippedFirstDataRow;
  static const std::vector<ImportJob> jobs = {
      {K::ATM, "ATM", 0, first, "ATM"},
      {K::安检, "AnJian", 0, first, "AnJian"},
      {K::售票, "ShowPiao", 0, first, "ShowPiao"},
      {K::肯德基升级, "KFC", 0, first, "KFC"},
      {K::肯德基店员, "KFC", 1, first, "KFCPeo"},
      {K::咖啡, "CoffeeShop", 0, first, "CoffeeShop"},
      {K::咖啡店员, "CoffeeShop", 1, first, "CoffeePeopLe"},
      {K::关卡进度, "GuanKa", 0, first, "GKJinDu"},
      {K::关卡养成, "GuanKa", 2, first, "GKYangCheng"},
      {K::关卡掉落表, "GuanKa", 1, first, "GKDiaoLuo"},
      {K::特产店特产物品, "TeChanDian", 2, first, "TeChanDianWP"},
      {K::特产店, "TeChanDian", 0, first, "TeChanDian"},
      {K::特产店店员, "TeChanDian", 1, first, "TeChanDianPeoPle"},
      {K::茶水吧, "CSB", 0, first, "CSB"},
      {K::茶水吧店员, "CSB", 1, first, "CSBPeoPle"},
      {K::小卖店, "XiaoMaiDian", 0, first, "XiaoMaiDian"},
      {K::小卖店店员, "XiaoMaiDian", 1, first, "XiaoMaiDianPeoPle"},
      {K::角色升级, "JSSJ", 0, first, "JSSJ"},
      {K::物品表, "WPB", 0, first, "WPB"},
      {K::签到表, "QDB", 0, first, "QDB"},
      {K::广告表, "ToGuangGao", 0, first, "ToGuangGao"},
      {K::任务表, "RenWu", 0, first, "RenWu1"},
      {K::任务表, "RenWu", 1, first, "RenWu2"},
      {K::任务表, "RenWu", 2, first, "RenWu3"},
      {K::新手引导, "XSYD", 0, first, "XSYD"},
  };
  return jobs;
}

}  // namespace tools

#pragma once
// The hall's tables with round numbers, shared by the hall's tests (`hall/hall_world.h`) and the
// hall benchmark: passengers every few seconds, security scans and ticket windows of whole
// seconds, the special visitors' timers and the shipped passenger looks. The defaults are the
// tests' numbers; the benchmark's busier hall changes some of them. Header-only: the support
// library links the engine alone.
#include <vector>

#include "core/config/config_load.h"
#include "core/config/config_set.h"
#include "engine/assets.h"

namespace test_support {

struct HallTableNumbers {
  std::vector<float> arrivalGaps = {4.0f, 6.0f};  // seconds between two passengers, drawn in turn
  float scanSeconds = 2.0f;                       // a security scan at every level
  int promotionBurst = 5, largerBurst = 10;       // passengers of the promotion's bursts
  float pickupDistance = 0.5f;                    // a coin or ticket is collected within it
  // The ticket office: 10 x its level and as many windows as its level, or (false) 10 and three
  // windows at every level.
  bool officeByLevel = true;
  // The passenger cap of every level; 0 gives 5 + the level, on rows numbered by level.
  int passengerCap = 0;
  int doubleIncomeSeconds = 300, doubleIncomeCeiling = 600;
  float promotionCooldown = 30;
};

inline config::ConfigSet hallTables(engine::Assets& assets, const HallTableNumbers& n = {}) {
  config::ConfigSet s;
  AllOutDataConfig& t = s.tmpALLDataTOConfig;
  t.TimeOutNpc = n.arrivalGaps;
  t.SpeedToNpc2 = 0.08f;
  t.SpeedToNpc = 0.06f;
  t.SpeedToXiaoTou = 0.09f;
  t.TimeOutNumberOne = n.promotionBurst;
  t.TimeOutNumberTwo = n.largerBurst;
  t.Money = "Hall/Money";
  t.Speed = 1.0f;
  t.ShowXiaoTouTime = 20;
  t.GetMoney = n.pickupDistance;
  for (int level = 1; level <= 3; ++level) {
    Item scan;
    scan.Level = level;
    scan.Speed = n.scanSeconds;
    scan.figure = level;
    s.tmpAnJianData.dataArray.push_back(scan);
    ItemToShouPiao office;
    office.Level = level;
    office.Price = n.officeByLevel ? 10 * level : 10;
    office.Speed = {3.0f, 3.0f, 3.0f};
    office.LeveNumbewr = n.officeByLevel ? level : 3;
    s.tmpShowPiaoConfig.dataArray.push_back(office);
  }
  if (n.passengerCap > 0) {
    ItemGKJinDu row;
    row.PeoNumber = n.passengerCap;
    s.tmpShowGKJinDu.dataArray.assign(21, row);
  } else {
    for (int level = 1; level <= 21; ++level) {
      ItemGKJinDu row;
      row.Level = level;
      row.PeoNumber = 5 + level;
      s.tmpShowGKJinDu.dataArray.push_back(row);
    }
  }
  s.tmpShowGG.dataArray.resize(7);
  s.tmpShowGG.dataArray[1].intervaltime = 60;  // wealthy visitor
  s.tmpShowGG.dataArray[2].intervaltime = 90;  // gift-box visitor
  s.tmpShowGG.dataArray[2].time = 20;
  s.tmpShowGG.dataArray[4].time = static_cast<float>(n.doubleIncomeSeconds);
  s.tmpShowGG.dataArray[4].ceiling = n.doubleIncomeCeiling;
  s.tmpShowGG.dataArray[6].intervaltime = n.promotionCooldown;
  s.tmpNPCConfig = config::loadOrThrow<AllPeoPleConfig>(assets, "Release/NPC");
  return s;
}

}  // namespace test_support

#include "hud/RewardItems.h"

#include "core/HuoAllData.h"
#include "hud/NewUI_Start.h"

bool payRewardItem(int itemId, int amount, bool withGoldIcon) {
  RewardOptions o;
  o.withGoldIcon = withGoldIcon;
  return payRewardItem(itemId, amount, o);
}

bool payRewardItem(int itemId, int amount, const RewardOptions& options) {
  switch (itemId) {
    case 1001:
      HuoAllData::ChangeGard(amount, false);
      if (options.withGoldIcon)
        if (NewUI_Start* hud = NewUI_Start::Ins) hud->CanFlow(options.from, 0, 1, false);
      return true;
    case 1002: HuoAllData::ChangeZuanShi(amount, false); return true;
    case 1003: HuoAllData::ChangeWood(amount, false); return true;
    case 1004: HuoAllData::ChangejueseSui(amount); return true;
    case 1005: HuoAllData::ChangePjinengSui(amount); return true;
    case 1006: HuoAllData::ChangeGjinengSui(amount); return true;
    case 1030:
    case 1031:
      if (!options.hallStage) return false;
      HuoAllData::ChangeDatingLeve(1);
      return true;
    default: return false;
  }
}

/*
 * Credits rewards to the player's balances by item id and draws random prizes from the ad tuning
 * table. rollPrize changes no balance: it returns an id and an amount that payRewardItem can then
 * pay. A draw that fails keeps item 0, which falls to payRewardItem's default case and returns
 * false, so the two need no separate error path between them.
 */
#include "hud/RewardItems.h"

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "core/ItemIcons.h"
#include "engine/log.h"
#include "framework/tools_all.h"
#include "hud/NewUI_Start.h"

// Leaves `from` at its zero default and hallStage off, so ids 1030 and 1031 return false through
// this overload.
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

RolledPrize rollPrize(int tuningRow, const char* who) {
  RolledPrize out;
  const auto* rows = GameMain::Ins ? &GameMain::Ins->tmpShowGG.dataArray : nullptr;
  std::string where = std::string(who) + ": Release/ToGuangGao row " + std::to_string(tuningRow);
  // Passing this test also proves GameMain::Ins is set, which the income call further down relies
  // on.
  if (!rows || tuningRow < 0 || rows->size() <= static_cast<size_t>(tuningRow)) {
    engine::log::warning(where + " is missing; the prize gives nothing");
    return out;
  }
  const auto& R = (*rows)[static_cast<size_t>(tuningRow)];
  if (R.WuPiNBiaoID.empty()) {
    engine::log::warning(where + ": WuPiNBiaoID is empty; the prize gives nothing");
    return out;
  }
  int k = VURovev::Common::ToolsAll::Ramonder(0, static_cast<int>(R.WuPiNBiaoID.size()));
  out.itemId = R.WuPiNBiaoID[static_cast<size_t>(k)];
  int G = GameMain::Ins->GetOutShowNumber();
  switch (out.itemId) {
    case 1001: out.amount = G * R.number; break;
    case 1002: out.amount = R.diamond; break;
    case 1003:
      if (R.Wood == 0) {
        engine::log::warning(where + ": Wood is 0; the wood prize gives nothing");
        out = {};
      } else {
        // The fraction is dropped: income 250 with Wood 100 gives 2, and an income below Wood
        // gives 0 while the id stays 1003.
        out.amount = G / R.Wood;
      }
      break;
    default: out.amount = 1;
  }
  return out;
}

std::string itemIcon(int itemId) { return std::string(itemIconSprite(itemId)); }

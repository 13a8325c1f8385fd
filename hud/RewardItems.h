#pragma once
// What a reward of an item id pays, the one rule every hall reward follows (task rows, sign-in,
// lottery, gift box):
//   1001 gold, 1002 diamonds, 1003 wood, 1004 character fragments, 1005 basic-skill fragments,
//   1006 advanced-skill fragments, each + amount;
//   1030, 1031 the hall's next stage (the amount is not used) -- only where the caller allows it;
//   any other id pays nothing.
// With `withGoldIcon`, a gold reward also flies a gold icon from `from` (a hall point) to the
// HUD's gold counter; the icon adds nothing when it lands.
#include <string>

#include "engine/math.h"

struct RewardOptions {
  bool withGoldIcon = false;
  engine::Vec3 from{};
  // The hall-stage ids (1030, 1031) advance the hall; the sign-in, lottery and gift box pay
  // nothing for them.
  bool hallStage = false;
};

// Pays the reward; false when the id pays nothing.
bool payRewardItem(int itemId, int amount, bool withGoldIcon);
bool payRewardItem(int itemId, int amount, const RewardOptions& options);

// A prize drawn from a row of the ad tuning table ("Release/ToGuangGao"): an item id drawn evenly
// from the row's `WuPiNBiaoID`; gold is the hall's income figure times `number`, wood the income
// figure divided by `Wood`, diamonds `diamond`, anything else 1. A row that is missing, has no
// ids, or a zero wood divisor for a wood prize gives item 0 (which pays nothing), logged naming
// `who` and the row.
struct RolledPrize {
  int itemId = 0;
  int amount = 0;
};
RolledPrize rollPrize(int tuningRow, const char* who);
// The icon sprite of an item id (`itemIconSprite`, core/ItemIcons.h); empty for an id that is no item.
std::string itemIcon(int itemId);

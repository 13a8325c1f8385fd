/*
 * Builds a row's state in one pass: it reads the save, lowers the cap to what the tables can
 * serve, and only below that cap indexes them for cost and values.
 */
#include "core/FragmentUpgrades.h"

#include <algorithm>
#include <fmt/format.h>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/log.h"

FragmentRowState fragmentRowState(const FragmentUpgrade& u, bool* warnedCap) {
  FragmentRowState s;
  GameMain* game = GameMain::Ins;
  s.level = u.level();
  s.fragments = u.fragments();
  s.cap = HuoAllData::ShowDaoJu();
  if (!game) {
    s.cap = -1;
    return s;
  }
  // The tables end the upgrade where they stop pricing it or showing its next value.
  const int costRows = static_cast<int>(game->tmpShowJSSJ.dataArray.size());
  // Buying at level L needs cost row L and shown value L + 1. With 10 cost rows and 8 shown values
  // this gives 7, so level 6 is the last that can be bought.
  const int tableCap = std::min(costRows, u.shownCount(game->tmpDaoJuConfig) - 1);
  if (s.cap > tableCap) {
    if (warnedCap && !*warnedCap) {
      *warnedCap = true;
      engine::log::warning(fmt::format(
          "fragment upgrades: the {} is capped at {} where the tables end (cost rows {}, shown values {}), not at the saved cap {}",
          u.name, std::max(tableCap, 0), costRows, u.shownCount(game->tmpDaoJuConfig), s.cap));
    }
    s.cap = tableCap;
  }
  s.capped = s.level >= s.cap;
  if (s.capped) return s;
  s.cost = game->tmpShowJSSJ.dataArray[static_cast<size_t>(s.level)].*(u.cost);
  s.affordable = s.fragments >= s.cost;
  s.current = u.shown(game->tmpDaoJuConfig, s.level);
  s.next = u.shown(game->tmpDaoJuConfig, s.level + 1);
  return s;
}

#pragma once
// The eight permanent upgrades the fragments buy: where each one's level and fragments are saved,
// its cost column in "Release/JSSJ", the values it shows, and what a row of the fragment panel
// shows of it, worked out from the save and the tables. The cap is the one saved under "DaoJu",
// or less where the tables stop pricing the upgrade or showing its next value.
#include <cstdint>
#include <string>

struct ItemToJSSJ;
struct DaoJuConfig;

// One of the eight upgrades: where its level and its fragments are saved, its cost column, the
// values it shows and the event a purchase sends.
struct FragmentUpgrade {
  const char* name;  // for the log
  int (*level)();
  void (*saveLevel)(int level);
  int (*fragments)();
  void (*spendFragments)(int amount);
  int32_t ItemToJSSJ::*cost;
  // The shown value at a level, as text; empty past the prop table's array.
  std::string (*shown)(const DaoJuConfig& props, int level);
  int (*shownCount)(const DaoJuConfig& props);
  const char* before;  // the text in front of the current value
  const char* event;
};

// What a row shows, worked out from the save and the tables.
struct FragmentRowState {
  int level = 0;      // the saved level
  int cap = 0;        // the level the row stops at: the saved cap, or less where the tables end
  int fragments = 0;  // owned, of the row's kind
  int cost = 0;       // of the next level (0 when capped)
  bool capped = true;
  bool affordable = false;
  std::string current, next;  // the shown values at the level and the next
};

// What a row shows of `u` now. A cap lowered to where the tables end is logged once per flag
// (`warnedCap` null: not logged).
FragmentRowState fragmentRowState(const FragmentUpgrade& u, bool* warnedCap);

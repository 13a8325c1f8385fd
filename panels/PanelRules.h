#pragma once
// The rules every facility page follows, kept apart from the pages so they can be read (and
// tested) as tables: the level bands with their bar, "level / end" text and hint; the tier picture
// of a level; the shortage marks with the one label and the buy state; the ticket windows' labels;
// and the game's way of writing real numbers.
#include <array>
#include <string>
#include <vector>

namespace panels {

// The three level bands. The shop pages (fit-out and staff) close a band at 10 and 20; the
// single-page facility panels (security check, ticket hall, ATM) at 9 and 19.
enum class Bands { Shop, Facility };

struct BandView {
  float fill = 0;       // the bar, 0 to 1
  std::string big;      // "L / end", empty at the cap
  std::string hint;     // what the next band unlocks, or the top-level text
};

inline constexpr const char* kTopLevel = "恭喜你，已到最高级";

// The band of row level L. `cap` is the facilities' level cap; `noun` completes the hints
// ("10级解锁新的" + noun). `capFillOfThirty` is the snack staff page's way of filling the bar at
// the cap (L / 30 instead of the band's share).
BandView levelBand(int L, Bands bands, int cap, const std::string& noun, bool capFillOfThirty = false);

// Which tier picture a level shows: 0, 1 or 2, or -1 above 30 (the picture stays as it was).
// `firstTop` and `secondTop` are the last levels of the first and second tier.
int tierOf(int level, int firstTop, int secondTop);
inline int shopTier(int level) { return tierOf(level, 10, 20); }

// What a buy costs and needs. Tickets are a minimum to own, never spent.
struct Costs {
  int gold = 0;
  int wood = 0;
  int tickets = 0;
};
struct Balance {
  int gold = 0;
  int wood = 0;
  int tickets = 0;
};

inline constexpr const char* kGoldShort = "金币不足！";
inline constexpr const char* kWoodShort = "木材不足！";
inline constexpr const char* kTicketsShort = "车票不足！";

// The shortage marks of a page. The label shows the last shortage in the order gold, wood,
// tickets; the buy state is 2 when tickets are short, else 1 when gold or wood is, else 0.
struct Shortage {
  bool gold = false, wood = false, tickets = false;
  int buttonShow = 0;
  std::string label;  // empty when nothing is short
  bool any() const { return buttonShow != 0; }
};
Shortage shortageOf(const Costs& costs, const Balance& have);

// The ticket hall's window labels: label k shows window k's service time, "未解锁" for a window
// that is not open (time 0, or no entry).
inline constexpr const char* kWindowLocked = "未解锁";
std::array<std::string, 3> windowLabels(const std::vector<float>& speeds);

// A real number in general format with at most seven significant digits (2.5 -> "2.5", 3 -> "3").
std::string generalFormat(float value);
// A share as a percentage: 0.15 -> "15%".
std::string percentText(float share);

}  // namespace panels

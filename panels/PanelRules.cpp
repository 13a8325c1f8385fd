/*
 * Pure functions from levels, costs and times to the values and texts a page shows; they keep no
 * state.
 */
#include "panels/PanelRules.h"

#include <cstdio>

namespace panels {
namespace {
// The top of the third (last) band of levels; the level cap is the table's (`GameLevel`).
constexpr int kThirdBandTop = 30;
}  // namespace

BandView levelBand(int L, Bands bands, int cap, const std::string& noun, bool capFillOfThirty) {
  // The first two bands end at 10 and 20 on the shop pages, at 9 and 19 on the facility panels.
  const int firstTop = bands == Bands::Shop ? 10 : 9;
  const int secondTop = bands == Bands::Shop ? 20 : 19;
  BandView v;
  auto big = [&](int end) { return std::to_string(L) + " / " + std::to_string(end); };
  if (L <= firstTop) {
    // Level 10 shows the difference between the pages: a shop gives 10 / 10 with a full bar, a
    // facility panel is already in the next band with 10 / 20 and an empty bar.
    v.fill = static_cast<float>(L) / 10.0f;
    v.big = big(10);
    v.hint = "10级解锁新的" + noun;
  } else if (L <= secondTop) {
    v.fill = static_cast<float>(L - 10) / 10.0f;
    v.big = big(20);
    v.hint = "20级解锁新的" + noun;
  } else {
    v.fill = static_cast<float>(L - 20) / 10.0f;
    // The cap is tested in this band only. With a cap of 25 the bar stands at 0.5, or at about
    // 0.83 with capFillOfThirty; with a cap of 30 both give 1.
    if (L == cap) {
      if (capFillOfThirty) v.fill = static_cast<float>(L) / kThirdBandTop;
      v.big.clear();
      v.hint = kTopLevel;
    } else {
      v.big = big(kThirdBandTop);
      v.hint = "30级解锁新的" + noun;
    }
  }
  return v;
}

int tierOf(int level, int firstTop, int secondTop) {
  if (level <= firstTop) return 0;
  if (level <= secondTop) return 1;
  if (level <= kThirdBandTop) return 2;
  return -1;
}

// Owning exactly the cost is enough. Later checks overwrite label and buttonShow but not the
// flags: with gold and tickets short, the label names tickets while both figures are marked.
Shortage shortageOf(const Costs& costs, const Balance& have) {
  Shortage s;
  if (have.gold < costs.gold) {
    s.gold = true;
    s.label = kGoldShort;
    s.buttonShow = 1;
  }
  if (have.wood < costs.wood) {
    s.wood = true;
    s.label = kWoodShort;
    s.buttonShow = 1;
  }
  if (have.tickets < costs.tickets) {
    s.tickets = true;
    s.label = kTicketsShort;
    s.buttonShow = 2;
  }
  return s;
}

std::array<std::string, 3> windowLabels(const std::vector<float>& speeds) {
  std::array<std::string, 3> out;
  for (size_t k = 0; k < out.size(); ++k) {
    const float t = k < speeds.size() ? speeds[k] : 0.0f;
    out[k] = t == 0.0f ? std::string(kWindowLocked) : generalFormat(t);
  }
  return out;
}

std::string generalFormat(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

// 0.15f * 100 lands slightly above 15; seven digits round that away and %g drops the zeros, giving
// "15%".
std::string percentText(float share) { return generalFormat(share * 100.0f) + "%"; }

}  // namespace panels

// The rules the upgrade pages share, as tables of levels and balances.
#include <gtest/gtest.h>

#include "panels/PanelRules.h"

using namespace panels;

namespace {

struct BandCase {
  Bands bands;
  int level, cap;
  bool capFillOfThirty;
  float fill;
  const char* big;
  const char* hint;
};

TEST(PanelRules, LevelBandsOfTheShopPagesAndTheFacilityPanels) {
  const BandCase cases[] = {
      // Shop pages: bands end at 10 and 20.
      {Bands::Shop, 0, 30, false, 0.0f, "0 / 10", "10级解锁新的快餐店"},
      {Bands::Shop, 9, 30, false, 0.9f, "9 / 10", "10级解锁新的快餐店"},
      {Bands::Shop, 10, 30, false, 1.0f, "10 / 10", "10级解锁新的快餐店"},
      {Bands::Shop, 11, 30, false, 0.1f, "11 / 20", "20级解锁新的快餐店"},
      {Bands::Shop, 20, 30, false, 1.0f, "20 / 20", "20级解锁新的快餐店"},
      {Bands::Shop, 21, 30, false, 0.1f, "21 / 30", "30级解锁新的快餐店"},
      {Bands::Shop, 29, 30, false, 0.9f, "29 / 30", "30级解锁新的快餐店"},
      {Bands::Shop, 30, 30, false, 1.0f, "", "恭喜你，已到最高级"},
      // A cap of 25: the top text at 25; the snack staff page fills to 25 / 30 there.
      {Bands::Shop, 25, 25, false, 0.5f, "", "恭喜你，已到最高级"},
      {Bands::Shop, 25, 25, true, 25.0f / 30.0f, "", "恭喜你，已到最高级"},
      {Bands::Shop, 24, 25, true, 0.4f, "24 / 30", "30级解锁新的快餐店"},
      // A cap of 20 or less never shows the top text.
      {Bands::Shop, 20, 20, false, 1.0f, "20 / 20", "20级解锁新的快餐店"},
      // Facility panels: bands end at 9 and 19.
      {Bands::Facility, 1, 30, false, 0.1f, "1 / 10", "10级解锁新的快餐店"},
      {Bands::Facility, 9, 30, false, 0.9f, "9 / 10", "10级解锁新的快餐店"},
      {Bands::Facility, 10, 30, false, 0.0f, "10 / 20", "20级解锁新的快餐店"},
      {Bands::Facility, 19, 30, false, 0.9f, "19 / 20", "20级解锁新的快餐店"},
      {Bands::Facility, 20, 30, false, 0.0f, "20 / 30", "30级解锁新的快餐店"},
      {Bands::Facility, 20, 20, false, 0.0f, "", "恭喜你，已到最高级"},
      {Bands::Facility, 30, 30, false, 1.0f, "", "恭喜你，已到最高级"},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " cap " + std::to_string(c.cap));
    BandView v = levelBand(c.level, c.bands, c.cap, "快餐店", c.capFillOfThirty);
    EXPECT_NEAR(v.fill, c.fill, 1e-6);
    EXPECT_EQ(v.big, c.big);
    EXPECT_EQ(v.hint, c.hint);
  }
}

TEST(PanelRules, TierPicturesByLevel) {
  struct Case {
    int level, firstTop, secondTop, tier;
  };
  const Case cases[] = {
      // Shop pages: up to 10, 11 to 20, 21 to 30, unchanged above.
      {0, 10, 20, 0}, {10, 10, 20, 0}, {11, 10, 20, 1}, {20, 10, 20, 1}, {21, 10, 20, 2}, {30, 10, 20, 2},
      {31, 10, 20, -1},
      // Security check and ATM: up to 9, 10 to 19, 20 to 30.
      {9, 9, 19, 0}, {10, 9, 19, 1}, {19, 9, 19, 1}, {20, 9, 19, 2},
      // Ticket hall: up to 10, 11 to 19, 20 to 30.
      {10, 10, 19, 0}, {11, 10, 19, 1}, {19, 10, 19, 1}, {20, 10, 19, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tierOf(c.level, c.firstTop, c.secondTop), c.tier) << "level " << c.level << " bands " << c.firstTop;
}

TEST(PanelRules, ShortageMarksTheLastShortageAndTheBuyState) {
  struct Case {
    Balance have;
    bool gold, wood, tickets;
    int buttonShow;
    const char* label;
  };
  const Costs costs{100, 20, 15};
  const Case cases[] = {
      {{100, 20, 15}, false, false, false, 0, ""},          // exactly enough of everything
      {{99, 20, 15}, true, false, false, 1, "金币不足！"},
      {{100, 19, 15}, false, true, false, 1, "木材不足！"},
      {{99, 19, 15}, true, true, false, 1, "木材不足！"},   // both short: wood is found last
      {{100, 20, 14}, false, false, true, 2, "车票不足！"},  // only tickets short
      {{0, 0, 0}, true, true, true, 2, "车票不足！"},
      {{-1, -1, -1}, true, true, true, 2, "车票不足！"},   // never saved reads as -1
      {{5000, 5000, 99}, false, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.have.gold) + "/" + std::to_string(c.have.wood) + "/" + std::to_string(c.have.tickets));
    Shortage s = shortageOf(costs, c.have);
    EXPECT_EQ(s.gold, c.gold);
    EXPECT_EQ(s.wood, c.wood);
    EXPECT_EQ(s.tickets, c.tickets);
    EXPECT_EQ(s.buttonShow, c.buttonShow);
    EXPECT_EQ(s.label, c.label);
    EXPECT_EQ(s.any(), c.buttonShow != 0);
  }
}

TEST(PanelRules, TicketWindowLabelsShowEachWindowsOwnTime) {
  struct Case {
    std::vector<float> speeds;
    std::array<const char*, 3> labels;
  };
  const Case cases[] = {
      {{3, 0, 0}, {"3", "未解锁", "未解锁"}},
      {{3, 2.5f, 0}, {"3", "2.5", "未解锁"}},
      {{2, 1.5f, 1.2f}, {"2", "1.5", "1.2"}},
      {{1, 1, 1}, {"1", "1", "1"}},
      {{0, 2, 2}, {"未解锁", "2", "2"}},  // a window is judged by its own entry only
      {{}, {"未解锁", "未解锁", "未解锁"}},   // a short list reads as windows not open
  };
  for (const Case& c : cases) {
    auto labels = windowLabels(c.speeds);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(labels[k], c.labels[k]) << "window " << k + 1;
  }
}

TEST(PanelRules, NumbersAsThePagesWriteThem) {
  EXPECT_EQ(generalFormat(2.5f), "2.5");
  EXPECT_EQ(generalFormat(3.0f), "3");
  EXPECT_EQ(generalFormat(0.6f), "0.6");
  EXPECT_EQ(generalFormat(1.1f), "1.1");
  EXPECT_EQ(percentText(0.15f), "15%");
  EXPECT_EQ(percentText(0.1f), "10%");
  EXPECT_EQ(percentText(0.5f), "50%");
  EXPECT_EQ(percentText(0.0f), "0%");
}

}  // namespace

// The seven-day sign-in as a returning player meets it, on a hand-set clock: a sign-in a day,
// missed days, the end of a cycle, and damaged or very old stamps.
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "core/StoredTime.h"
#include "core/UICanGoShowGuangGao.h"
#include "hud/NewUI_QianDao.h"
#include "hud/hud_game.h"
#include "panels/NewUI_TanChuang.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;
using std::chrono::hours;

constexpr const char* kPopup = "TanChuang/QianDao";
constexpr const char* kSign = "TanChuang/QianDao/MEShow/GoQianDao";

// The save as a player who passed `cells` cells, last signing `ago` before the game's clock.
void prepare(HudGame& g, int cells, std::chrono::system_clock::duration ago, int tickets = 30) {
  H::ChangeChePiao(tickets - H::ShowChePiao(), true);
  for (int i = H::ShowQDLevel(); i < cells; ++i) {
    H::ChangeQDData(i + 1, 1);
    H::ChangeQDLevel();
  }
  H::AddDisTime(StoredTime::format(g.clock.sources().now() - ago));
}

void openSignIn(HudGame& g) {
  ASSERT_EQ(g.press("Right/QianDao"), "") << "the sign-in button";
  g.runSeconds(0.5);
  ASSERT_TRUE(g.interactable(kSign));
}

std::string toast() { return UICanGoShowGuangGao::ins ? UICanGoShowGuangGao::ins->tmpOnes->text() : "<none>"; }

void signIn(HudGame& g) {
  if (UICanGoShowGuangGao::ins) UICanGoShowGuangGao::ins->tmpOnes->setText("");
  ASSERT_EQ(g.press(kSign), "");
  g.step();
}

struct DayCase {
  const char* what;
  int cells;
  int agoHours;
  bool open;
  int cellsAfterTest;  // L once missed days are marked
};

TEST(SignIn, TheDayTestOpensClosesAndMarksMissedDays) {
  const DayCase cases[] = {
      {"30 hours: open", 3, 30, true, 3},
      {"10 hours: closed", 3, 10, false, 3},
      {"50 hours: one missed", 3, 50, true, 4},
      {"ten days from cell 2: into the next cycle", 2, 240, true, 4},
      {"a clock set back 30 hours counts the same", 3, -30, true, 3},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.what);
    HudGame g;
    g.launch([&] { prepare(g, c.cells, hours(c.agoHours)); });
    EXPECT_EQ(g.hud().QianDaoHongDian.get()->activeSelf(), c.open);
    EXPECT_EQ(H::ShowQDLevel(), c.cellsAfterTest);
    openSignIn(g);
    auto wealth = [] {
      return std::tuple(H::ShowGard(), H::ShowWood(), H::ShowZuanShi(), H::ShowjueseSui(), H::ShowPjinengSui());
    };
    auto before = wealth();
    signIn(g);
    if (c.open) {
      EXPECT_EQ(H::ShowQDLevel(), c.cellsAfterTest + 1);
      EXPECT_EQ(H::ShowQDData(c.cellsAfterTest + 1), 1);
      EXPECT_NE(wealth(), before) << "the cell's reward is paid";
      for (int cell = c.cells + 1; cell <= c.cellsAfterTest; ++cell) EXPECT_EQ(H::ShowQDData(cell), -1) << cell;
    } else {
      EXPECT_EQ(toast(), NewUI_QianDao::kSignedToday);
      EXPECT_EQ(H::ShowQDLevel(), c.cells);
    }
  }
}

TEST(SignIn, ANewPlayerSignsCellOneForItsGoldAndTheSecondPressIsRefused) {
  HudGame g;
  g.launch([&] { H::ChangeChePiao(30 - H::ShowChePiao(), true); });
  EXPECT_TRUE(g.hud().QianDaoHongDian.get()->activeSelf());
  openSignIn(g);
  int gold = H::ShowGard();
  size_t from = g.mark();
  signIn(g);
  EXPECT_EQ(H::ShowGard(), gold + 500) << "row 0: 500 gold";
  EXPECT_EQ(H::ShowQDLevel(), 1);
  EXPECT_EQ(H::ShowQDData(1), 1);
  EXPECT_FALSE(g.hud().QianDaoHongDian.get()->activeSelf());
  EXPECT_TRUE(g.shown(std::string(kPopup) + "/MEShow/Days/Day1/Signed"));
  EXPECT_TRUE(g.shown(std::string(kPopup) + "/MEShow/Days/Day2/Glow"));
  EXPECT_EQ(g.text(std::string(kPopup) + "/MEShow/Days/Day2/Number"), "50");
  signIn(g);
  EXPECT_EQ(H::ShowGard(), gold + 500);
  EXPECT_EQ(toast(), NewUI_QianDao::kSignedToday);
  EXPECT_EQ(g.eventsSince(from), (std::vector<std::string>{"gt_SignIn:lev=0", "gt_SignIn:lev=1"}));
}

TEST(SignIn, EveryCellShowsItsDaysItemSignedOrNot) {
  // Days 1 to 3 signed (gold, wood, diamonds), the rest to come; the template's default icon is gold.
  HudGame g;
  g.launch([&] { prepare(g, 3, hours(30)); });
  openSignIn(g);
  const char* const icons[] = {"NewUI/Icon/Gold", "NewUI/Icon/Wood", "NewUI/Icon/Diamond", "NewUI/Icon/FragmentRole",
                               "NewUI/Icon/Gold", "NewUI/Icon/FragmentBasic", "NewUI/Icon/Diamond"};
  for (int day = 1; day <= 7; ++day)
    EXPECT_EQ(g.sprite(std::string(kPopup) + "/MEShow/Days/Day" + std::to_string(day) + "/Icon"), icons[day - 1]) << "day " << day;
}

TEST(SignIn, AfterTheSeventhCellTheNextCycleOpensTheNextDayNotTheSameDay) {
  HudGame g;
  g.launch([&] { prepare(g, 6, hours(25)); });
  openSignIn(g);
  int diamonds = H::ShowZuanShi();
  signIn(g);
  EXPECT_EQ(H::ShowZuanShi(), diamonds + 50) << "the seventh cell";
  // Back an hour later: the new cycle waits for tomorrow.
  g.clock.setNow(g.clock.sources().now() + hours(1));
  g.launch();
  EXPECT_EQ(H::ShowQDLevel(), 0);
  EXPECT_FALSE(g.hud().QianDaoHongDian.get()->activeSelf());
  openSignIn(g);
  signIn(g);
  EXPECT_EQ(toast(), NewUI_QianDao::kSignedToday);
  EXPECT_EQ(H::ShowQDLevel(), 0);
  // The next day cell 1 of the new cycle.
  g.clock.setNow(g.clock.sources().now() + hours(24));
  g.launch();
  EXPECT_TRUE(g.hud().QianDaoHongDian.get()->activeSelf());
  openSignIn(g);
  int gold = H::ShowGard();
  signIn(g);
  EXPECT_EQ(H::ShowGard(), gold + 500);
  EXPECT_EQ(H::ShowQDLevel(), 1);
}

TEST(SignIn, AVeryOldOrDamagedStampWritesNoMoreThanACycle) {
  {
    SCOPED_TRACE("forty years away");
    HudGame g;
    g.launch([&] { prepare(g, 2, hours(24 * 365 * 40)); });
    long long missed = 24 * 365 * 40 / 24 - 1;
    EXPECT_EQ(H::ShowQDLevel(), static_cast<int>((2 + missed) % 7));
    for (int cell = 1; cell <= H::ShowQDLevel(); ++cell) EXPECT_EQ(H::ShowQDData(cell), -1) << cell;
    int cells = H::ShowQDLevel();
    openSignIn(g);
    signIn(g);
    EXPECT_EQ(H::ShowQDData(cells + 1), 1);
  }
  {
    SCOPED_TRACE("a stamp that does not parse");
    HudGame g;
    g.launch([&] {
      prepare(g, 3, hours(0));
      H::AddDisTime("yesterday-ish");
    });
    EXPECT_EQ(H::ShowQDLevel(), 3) << "no cell is lost over it";
    openSignIn(g);
    signIn(g);
    EXPECT_EQ(H::ShowQDLevel(), 4);
    EXPECT_EQ(H::ShowQDData(4), 1);
  }
}

}  // namespace

// The seven-day sign-in as a returning player meets it, on a hand-set clock: a sign-in a day,
// missed days, the end of a cycle, and damaged or very old stamps.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "core/NetTime.h"
#include "core/StoredTime.h"
#include "core/UICanGoShowGuangGao.h"
#include "hud/NewUI_QianDao.h"
#include "hud/hud_game.h"
#include "panels/NewUI_TanChuang.h"
#include "support/loopback_server.h"

namespace {
using hud_test::HudGame;
using H = HuoAllData;
using std::chrono::hours;
using std::chrono::seconds;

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

bool dot(HudGame& g) { return g.hud().QianDaoHongDian.get()->activeSelf(); }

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

// The day turns while the game runs: a day after a sign-in at midnight, the clock passes the next
// midnight. The dot comes up within a second, the day's cell can be signed without a new launch,
// and a second day passing unsigned marks one cell missed, once.
TEST(SignIn, ADayTurningDuringTheRunShowsTheDotAndOpensTheSignIn) {
  HudGame g;
  const auto midnight = g.clock.sources().now();
  g.clock.setNow(midnight - seconds(10));
  g.launch([&] { prepare(g, 3, hours(24) - seconds(10)); });
  EXPECT_FALSE(dot(g));
  g.runSeconds(9);
  EXPECT_FALSE(dot(g)) << "a second before midnight";
  g.runSeconds(2);
  EXPECT_TRUE(dot(g)) << "past midnight";
  EXPECT_EQ(H::ShowQDLevel(), 3) << "one day: nothing missed";

  // Another day goes by unsigned: cell 4 is missed, and only once however long the run goes on.
  g.clock.setNow(g.clock.sources().now() + hours(24));
  g.runSeconds(3);
  EXPECT_TRUE(dot(g));
  EXPECT_EQ(H::ShowQDLevel(), 4);
  EXPECT_EQ(H::ShowQDData(4), -1);
  g.clock.setNow(g.clock.sources().now() + hours(1));
  g.runSeconds(3);
  EXPECT_EQ(H::ShowQDLevel(), 4);

  openSignIn(g);
  signIn(g);
  EXPECT_EQ(H::ShowQDData(5), 1) << "the day's cell is signed";
  EXPECT_FALSE(dot(g));
  g.runSeconds(3);
  EXPECT_FALSE(dot(g));
  EXPECT_EQ(H::ShowQDLevel(), 5);
}

// The sign-in pop-up open when the day turns keeps what it shows; the day is tested when it
// closes, and the next opening signs the new day.
TEST(SignIn, ADayTurningWhileTheSignInIsOpenWaitsForItToClose) {
  HudGame g;
  g.launch([&] { prepare(g, 3, hours(24) - seconds(5)); });
  openSignIn(g);
  g.runSeconds(8);
  EXPECT_FALSE(dot(g));
  signIn(g);
  EXPECT_EQ(toast(), NewUI_QianDao::kSignedToday) << "tested when it opened, before the day turned";
  ASSERT_EQ(g.press(std::string(kPopup) + "/MEShow/GoBick"), "");
  g.runSeconds(1);
  EXPECT_TRUE(dot(g));
  openSignIn(g);
  signIn(g);
  EXPECT_EQ(H::ShowQDLevel(), 4);
  EXPECT_EQ(H::ShowQDData(4), 1);
}

// Network time arriving during the run moves the day: the device clock says ten hours since the
// last sign-in, the network's clock (which the sign-in's stamp also holds) thirty.
TEST(SignIn, NetworkTimeArrivingDuringTheRunMovesTheDay) {
  test_support::LoopbackServer server;
  server.get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Fri, 02 Jan 2026 06:00:00 GMT");  // the local clock says 2026-01-01 00:00
  });
  HudGame g;
  const auto local = g.clock.sources().now();  // the network's clock is 30 hours ahead of it
  g.launch([&] {
    prepare(g, 3, hours(10));
    H::AddDisTime(StoredTime::format(StoredTime::Stamp{local - hours(10), local}));
  });
  EXPECT_FALSE(dot(g)) << "ten hours on the device's clock";
  auto& net = g.world->service<NetTime>();
  net.begin({.site = server.url("/"), .timeoutMs = 3000});
  for (auto giveUp = std::chrono::steady_clock::now() + seconds(30);
       net.state() == NetTime::State::Reading && std::chrono::steady_clock::now() < giveUp;) {
    g.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(net.state(), NetTime::State::Known);
  g.runSeconds(1.1);
  EXPECT_TRUE(dot(g)) << "thirty hours on the network's clock";
}

}  // namespace

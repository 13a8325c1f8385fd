// What a kill would cost the player: coin income waits a few seconds to be saved with the rest of
// the routine changes, a purchase is on disk at the end of its frame, the heartbeat writes nothing
// within its second.
#include <gtest/gtest.h>

#include "core/HuoAllData.h"
#include "hall/HallHud.h"
#include "panel_game.h"

namespace {

using panels_test::PanelGame;
using panels_test::raiseTo;
using panels_test::setBalances;

// The value the save's file holds, as a launch after a kill would read it.
int onDisk(PanelGame& g, const std::string& key) {
  auto v = g.prefs->saved(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
}

struct WallClock {
  double now = 1000;
};

TEST(SaveTiming, IncomeWaitsForTheRoutineCommitAndAPurchaseIsSavedWithItAtOnce) {
  PanelGame g;
  g.launch([] {
    setBalances(100000, 5000, 5000);
    raiseTo(HuoAllData::ShowAnJianLevel, HuoAllData::ChangeAnJianLevel, 10);
  });
  WallClock wall;
  g.prefs->setClock([&wall] { return wall.now; });
  g.step();
  ASSERT_FALSE(g.prefs->hasPendingChanges());
  const int64_t commits = g.prefs->commits();

  // A passenger's coins fly to the counter: the balance shows them, the file does not yet.
  hall::hud::flyGold({0, 0, 0}, 40, false);
  g.runSeconds(2);
  EXPECT_EQ(HuoAllData::ShowGard(), 100040);
  EXPECT_EQ(onDisk(g, "M_ShowGard_"), 100000);
  EXPECT_EQ(g.prefs->commits(), commits) << "routine income committed within its interval";

  // The security check is bought through its panel: the level and the balance after it, with the
  // income before it, are on disk at the end of that frame.
  ASSERT_EQ(g.tapHall(AllDFianji::安检), "");
  ASSERT_EQ(g.press("AnJian/Panel/Buy"), "");
  g.step();
  EXPECT_EQ(onDisk(g, "R_ShowAnJianLevel_"), 11);
  EXPECT_EQ(onDisk(g, "M_ShowGard_"), HuoAllData::ShowGard());
  EXPECT_LT(HuoAllData::ShowGard(), 100040);

  // More income, then the routine interval passes in wall time: committed once, together.
  const int64_t afterBuy = g.prefs->commits();
  hall::hud::flyGold({0, 0, 0}, 25, false);
  g.runSeconds(2);
  EXPECT_EQ(g.prefs->commits(), afterBuy);
  wall.now += g.prefs->routineInterval();
  g.step();
  EXPECT_EQ(g.prefs->commits(), afterBuy + 1);
  EXPECT_EQ(onDisk(g, "M_ShowGard_"), HuoAllData::ShowGard());
}

// A minute of the game with the wall clock standing still and nobody paying: the heartbeat's
// stamp and the hall's own counters are routine, so nothing at all is committed.
TEST(SaveTiming, AMinuteOfRoutinePlayCommitsNothingWhileTheWallClockStands) {
  PanelGame g;
  g.launch();
  WallClock wall;
  g.prefs->setClock([&wall] { return wall.now; });
  g.step();
  const int64_t commits = g.prefs->commits();
  g.runSeconds(60);
  EXPECT_EQ(g.prefs->commits(), commits);
  wall.now += g.prefs->routineInterval();
  g.step();
  EXPECT_LE(g.prefs->commits(), commits + 1);
  EXPECT_FALSE(g.prefs->hasPendingChanges());
}

}  // namespace

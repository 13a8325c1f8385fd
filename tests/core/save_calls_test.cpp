// What the save data tells the HUD and the hall when values change, and that a change with nobody
// listening still saves. The tutorial steps a change opens are played in tests/hud/tutorial_test.cpp.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/HuoAllData.h"
#include "core/save_world.h"
#include "engine/log.h"

namespace {
using core_test::HallScene;
using core_test::HudScene;
using core_test::MemorySave;
using H = HuoAllData;
using Labels = std::vector<std::pair<int, int>>;

// The buttons shown, by the HUD's field names, in its order.
std::string buttonNames(const std::set<FeatureButton>& buttons) {
  // Indexed by the enumerator's value, so the names must keep the order of FeatureButton, and a
  // new button needs its name here or the lookup below runs past the array.
  static const char* const kNames[] = {"QianDao", "ChouJiang", "ShuangBei", "Renwu", "SuiPian"};
  std::string shown;
  // An empty set gives "", which is what the rows below expect of a total that unlocks nothing.
  for (FeatureButton b : buttons) shown += (shown.empty() ? "" : " ") + std::string(kNames[static_cast<int>(b)]);
  return shown;
}

// Nine calls give nine refreshes but only four labels: losses, the calls passing true and
// ChangeSuiPian refresh without floating anything. A label pairs the counter's index with the
// amount, so 3 wood become {1, 3}.
TEST(SaveCalls, CurrencyChangesRefreshTheCountersAndFloatTheirGains) {
  MemorySave save;
  HudScene hud(save.world());
  hud.refreshes = 0;
  H::ChangeGard(40, false);
  H::ChangeGard(-40, false);
  H::ChangeGard(7, true);
  H::ChangeWood(3, false);
  H::ChangeZuanShi(2, false);
  H::ChangeZuanShi(-2, false);
  H::ChangeChePiao(1, false);
  H::ChangeChePiao(1, true);
  H::ChangeSuiPian(1);
  EXPECT_EQ(hud.labels, (Labels{{0, 40}, {1, 3}, {2, 2}, {3, 1}}));
  EXPECT_EQ(hud.refreshes, 9);
}

// The total after the change has to equal a threshold: 29 + 1 lands on 30 and sends the wealthy
// visitor, while 29 + 2 jumps to 31 and sends nobody, just as 8 + 3 passes 10 without showing a
// button.
TEST(SaveCalls, TicketTotalsUnlockButtonsAndSendVisitorsOnlyWhenReachedExactly) {
  MemorySave save;
  HudScene hud(save.world());
  HallScene hall(save.world());
  struct Step {
    int from, add;
    const char* shows;  // button objects active afterwards, by name
    int wealthy, thieves;
  };
  const std::vector<Step> steps = {
      {0, 1, "Renwu", 0, 0},     {9, 1, "ShuangBei", 0, 0}, {14, 1, "SuiPian", 0, 0},
      {24, 1, "QianDao ChouJiang", 0, 0}, {29, 1, "", 1, 0},  {30, 1, "", 0, 0},
      {29, 2, "", 0, 0},         {39, 1, "", 0, 1},         {8, 3, "", 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.from << " + " << s.add);
    // One HUD and one hall serve all rows, so what an earlier row left has to go first.
    hud.buttons.clear();
    hall.wealthyVisitors = hall.thieves = 0;
    save.store->setInt("M_ShowChePiao_", s.from);
    H::ChangeChePiao(s.add, false);
    EXPECT_EQ(buttonNames(hud.buttons), s.shows);
    EXPECT_EQ(hall.wealthyVisitors, s.wealthy);
    EXPECT_EQ(hall.thieves, s.thieves);
  }
}

TEST(SaveCalls, ChangesWithoutTheHudOrTheHallStillSave) {
  MemorySave save;
  save.store->setInt("M_ShowChePiao_", 29);
  save.store->setInt("A_DaTingLevesGo_", 1);
  // From 29 the two gains land on 30 and 40, the totals that send visitors, with no hall there to
  // receive them.
  H::ChangeChePiao(1, false);
  H::ChangeChePiao(10, false);
  H::ChangeGard(5, false);
  H::ChangeDatingLeve(1);
  H::ChangeATMGold(3, false);
  EXPECT_EQ(H::ShowChePiao(), 40);
  EXPECT_EQ(H::ShowDaTingLeves(), 2);
  EXPECT_EQ(H::ShowATMGold(), 3);

  // Once the HUD has left again, nothing reaches it and the change still saves.
  HudScene hud(save.world());
  hud.subscriptions.leaveAll();
  H::ChangeGard(5, false);
  EXPECT_EQ(hud.refreshes, 0);
  EXPECT_EQ(H::ShowGard(), 10);
}

// The third call finds stage 3 already saved: the stage stays and nothing is logged, yet the hall
// is told to show 3 again.
TEST(SaveCalls, TheHallAlwaysShowsTheSavedStage) {
  MemorySave save;
  save.store->setInt("A_DaTingLevesGo_", 1);
  HallScene hall(save.world());
  engine::LogCapture log;
  H::ChangeDatingLeve(1);
  H::ChangeDatingLeve(1);
  EXPECT_EQ(log.count("DaTingUp"), 2u);
  H::ChangeDatingLeve(1);
  EXPECT_EQ(log.count("DaTingUp"), 2u) << "nothing is raised past stage 3";
  EXPECT_EQ(hall.stagesShown, (std::vector<int>{2, 3, 3}));
}

TEST(SaveCalls, EveryAtmGoldChangeRedrawsTheAtm) {
  MemorySave save;
  HallScene hall(save.world());
  H::ChangeATMGold(10, false);
  // Passing true stores the amount instead of adding it; both ways redraw.
  H::ChangeATMGold(50, true);
  EXPECT_EQ(hall.redraws, 2);
}

}  // namespace

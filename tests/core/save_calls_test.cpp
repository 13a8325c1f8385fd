// What the save data tells the HUD and the hall and asks of the panel manager when values change,
// and that a change with nobody listening still saves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/HuoAllData.h"
#include "core/SaveDataLinks.h"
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
  static const char* const kNames[] = {"QianDao", "ChouJiang", "ShuangBei", "Renwu", "SuiPian"};
  std::string shown;
  for (FeatureButton b : buttons) shown += (shown.empty() ? "" : " ") + std::string(kNames[static_cast<int>(b)]);
  return shown;
}

const char* kTutorial5 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao5.prefab";
const char* kTutorial6 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao6.prefab";

// The panel manager's stand-in: the paths asked to open.
std::vector<std::string>& linkPanels(engine::World& world) {
  auto& links = world.service<SaveDataLinks>();
  static std::vector<std::string> opened;
  opened.clear();
  links.openPanel = [](std::string_view path) { opened.emplace_back(path); };
  return opened;
}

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
  H::ChangeATMGold(50, true);
  EXPECT_EQ(hall.redraws, 2);
}

TEST(SaveCalls, TheSnackShopsFirstFitOutOpensTheStaffTutorial) {
  struct Case {
    int level, step6;
    bool opens;
  };
  for (const Case& c : {Case{0, -1, true}, Case{1, -1, false}, Case{0, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", step 6 " << c.step6);
    MemorySave save;
    auto& opened = linkPanels(save.world());
    save.store->setInt("R_ShowXMDPuLevel_", c.level);
    save.store->setInt("X_StartXinShou16", c.step6);
    H::ChangeXMDLevel();
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{kTutorial6} : std::vector<std::string>{});
  }
}

TEST(SaveCalls, ATicketOpensTheTicketHallTutorialOnceItsFirstUpgradeIsAffordable) {
  struct Case {
    const char* name;
    int level = 2, step4 = 1, step5 = -1, step6 = -1, gold = 300, wood = 20, tickets = 9;
    bool hudShown = true, rowKnown = true;
    bool opens = true;
  };
  const std::vector<Case> cases = {
      {.name = "all met"},
      // A first race lost leaves the player on level 1: the step still comes.
      {.name = "level 1", .level = 1},
      {.name = "step 6 running", .step6 = 0, .opens = false},
      {.name = "step 6 done", .step6 = 1},
      {.name = "step 4 not done", .step4 = 0, .opens = false},
      {.name = "step 5 begun", .step5 = 0, .opens = false},
      {.name = "short of gold", .gold = 299, .opens = false},
      {.name = "short of wood", .wood = 19, .opens = false},
      {.name = "short of tickets", .tickets = 8, .opens = false},
      {.name = "HUD hidden", .hudShown = false, .opens = false},
      {.name = "no table row", .rowKnown = false, .opens = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemorySave save;
    HudScene hud(save.world());
    hud.shown = c.hudShown;
    auto& opened = linkPanels(save.world());
    save.world().service<SaveDataLinks>().ticketOfficeFirstRow = [&]() -> std::optional<SaveDataLinks::EntryCost> {
      if (!c.rowKnown) return std::nullopt;
      return SaveDataLinks::EntryCost{.Ticket = 10, .Gold = 300, .Wood = 20};
    };
    save.store->setInt("LevesGo_", c.level);
    save.store->setInt("X_StartXinShou14", c.step4);
    save.store->setInt("X_StartXinShou15", c.step5);
    save.store->setInt("X_StartXinShou16", c.step6);
    save.store->setInt("M_ShowGard_", c.gold);
    save.store->setInt("M_ShowWood_", c.wood);
    save.store->setInt("M_ShowChePiao_", c.tickets);
    H::ChangeChePiao(1, false);
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{kTutorial5} : std::vector<std::string>{});
  }
}

}  // namespace

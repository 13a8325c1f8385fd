// The HUD following the save data's facts: what a save change shows on the HUD while it exists,
// and that nothing reaches it once it is gone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/HallScreen.h"
#include "core/HuoAllData.h"
#include "core/save_world.h"
#include "hud/NewUI_ShowUpGoText.h"
#include "hud/NewUI_Start.h"

namespace {
using core_test::MemorySave;
using H = HuoAllData;

// Replaces ShowUp with a counter, so a test can tell how many times the HUD was asked to refresh
// without needing any counter texts in the scene.
struct RecordingHud : NewUI_Start {
  int refreshes = 0;
  void ShowUp() override { ++refreshes; }
};

// Keeps the order of the calls as well as their amounts, since the first test compares the whole
// list.
struct RecordingLabels : NewUI_ShowUpGoText {
  std::vector<std::pair<int, int>> shown;  // kind, amount
  void ShowME(int ID, int Number) override { shown.emplace_back(ID, Number); }
};

// The order here is the order of the names in shownButtons(), so the expected strings depend on
// it.
constexpr engine::ObjectRef NewUI_Start::* kButtons[] = {&NewUI_Start::QianDao, &NewUI_Start::ChouJiang,
                                                       &NewUI_Start::ShuangBei, &NewUI_Start::Renwu,
                                                       &NewUI_Start::SuiPian};

// The HUD with its five feature buttons hidden and its floating labels.
struct Hud {
  explicit Hud(engine::World& world) {
    engine::GameObject& root = world.createObject("UIStrot");
    hud = &root.addComponent<RecordingHud>();
    labels = &world.createObject("tmpUpText", &root).addComponent<RecordingLabels>();
    hud->tmpUpText = labels;
    // Only the first entry spells out std::pair: it fixes the element type of the list, which the
    // braced entries after it then take.
    for (auto [field, name] : {std::pair{&NewUI_Start::QianDao, "QianDao"}, {&NewUI_Start::ChouJiang, "ChouJiang"},
                               {&NewUI_Start::ShuangBei, "ShuangBei"}, {&NewUI_Start::Renwu, "Renwu"},
                               {&NewUI_Start::SuiPian, "SuiPian"}}) {
      engine::GameObject& button = world.createObject(name, &root);
      // Every button starts hidden, so a name in shownButtons() proves that something switched it
      // on.
      button.setActive(false);
      hud->*field = &button;
    }
  }
  std::string shownButtons() const {
    std::string shown;
    for (auto button : kButtons)
      if ((hud->*button)->activeSelf()) shown += (shown.empty() ? "" : " ") + (hud->*button)->name();
    return shown;
  }
  RecordingHud* hud;
  RecordingLabels* labels;
};

TEST(HudLinks, SaveChangesRefreshTheCountersFloatTheGainsAndShowTheUnlockedButtons) {
  MemorySave save;
  Hud hud(save.world());
  H::ChangeGard(40, false);
  H::ChangeWood(3, false);
  H::ChangeZuanShi(2, false);
  // Writing 24 straight to the store passes by the change functions, so the only gain seen is the
  // 1 below: the label gets {3, 1} while the total reaches 25, where sign-in and lottery appear.
  save.store->setInt("M_ShowChePiao_", 24);
  H::ChangeChePiao(1, false);
  EXPECT_EQ(hud.labels->shown, (std::vector<std::pair<int, int>>{{0, 40}, {1, 3}, {2, 2}, {3, 1}}));
  EXPECT_EQ(hud.hud->refreshes, 4);
  EXPECT_EQ(hud.shownButtons(), "QianDao ChouJiang");
}

TEST(HudLinks, AHiddenHudKeepsTheTicketHallTutorialClosed) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    MemorySave save;
      Hud hud(save.world());
    hud.hud->gameObject().setActive(shown);
    EXPECT_EQ(save.world().service<HallScreen>().hudShown, shown);
  }
}

TEST(HudLinks, NothingReachesTheHudOnceItIsDestroyed) {
  MemorySave save;
  Hud hud(save.world());
  EXPECT_EQ(NewUI_Start::Ins, hud.hud);
  // hud.hud and hud.labels are raw pointers that dangle from here on, so the later checks go
  // through Ins, the save and the service.
  save.world().destroy(&hud.hud->gameObject());
  save.world().step();
  EXPECT_EQ(NewUI_Start::Ins, nullptr);
  H::ChangeGard(5, false);
  // Again 24 + 1 = 25, the change that showed two buttons above, now with no HUD to receive it.
  save.store->setInt("M_ShowChePiao_", 24);
  H::ChangeChePiao(1, false);
  EXPECT_EQ(H::ShowGard(), 5);
  EXPECT_EQ(H::ShowChePiao(), 25);
  EXPECT_FALSE(save.world().service<HallScreen>().hudShown);
}

}  // namespace

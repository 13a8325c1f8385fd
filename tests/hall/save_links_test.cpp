// The hall's side of the save data's links: the ticket total sends the special visitors, every ATM
// gold change redraws the ATM, and the hall is shown the saved stage, while the hall root exists.
#include <gtest/gtest.h>

#include <vector>

#include "core/HuoAllData.h"
#include "core/save_world.h"
#include "hall/ATMData.h"
#include "hall/AllRoomMain.h"
#include "hall/AtmShowData.h"
#include "hall/NpcGetOutToShow.h"

namespace {
using core_test::MemorySave;
using H = HuoAllData;

struct RecordingPassengers : NpcGetOutToShow {
  int wealthyVisitors = 0;
  int thieves = 0;
  void GetOutTuHao() override { ++wealthyVisitors; }
  void GetOutXiaoTou() override { ++thieves; }
};

struct RecordingHall : AllRoomMain {
  std::vector<int> stagesShown;
  void AllStartMe(int AllDataLeve) override { stagesShown.push_back(AllDataLeve); }
};

struct RecordingAtmDisplay : AtmShowData {
  int redraws = 0;
  void ShowNumber() override { ++redraws; }
};

// The hall root with its passenger manager and the ATM's display.
struct Hall {
  explicit Hall(engine::World& world) {
    engine::GameObject& root = world.createObject("AllRoom");
    hall = &root.addComponent<RecordingHall>();
    passengers = &world.createObject("NPC", &root).addComponent<RecordingPassengers>();
    engine::GameObject& atmObject = world.createObject("ATM", &root);
    auto& atm = atmObject.addComponent<ATMData>();
    display = &world.createObject("Show", &atmObject).addComponent<RecordingAtmDisplay>();
    atm.tmpShow = display;
    hall->tmpMeShowNPC = passengers;
    hall->tmpATM = &atm;
  }
  RecordingHall* hall;
  RecordingPassengers* passengers;
  RecordingAtmDisplay* display;
};

TEST(HallSaveLinks, TicketTotalsSendTheVisitorsAtmChangesRedrawAndTheHallShowsTheSavedStage) {
  MemorySave save;
  save.store->setInt("A_DaTingLevesGo_", 2);
  Hall hall(save.world());
  hall.hall->stagesShown.clear();  // what the hall root showed of itself when it was made
  save.store->setInt("M_ShowChePiao_", 29);
  H::ChangeChePiao(1, false);
  H::ChangeChePiao(10, false);
  H::ChangeATMGold(10, false);
  H::ChangeATMGold(50, true);
  H::ChangeDatingLeve(1);
  H::ChangeDatingLeve(1);
  EXPECT_EQ(hall.passengers->wealthyVisitors, 1);
  EXPECT_EQ(hall.passengers->thieves, 1);
  EXPECT_EQ(hall.display->redraws, 2);
  EXPECT_EQ(hall.hall->stagesShown, (std::vector<int>{3, 3}));
}

TEST(HallSaveLinks, WithoutAHallRootTheChangesStillSave) {
  MemorySave save;
  save.store->setInt("M_ShowChePiao_", 29);
  save.store->setInt("A_DaTingLevesGo_", 1);
  H::ChangeChePiao(1, false);
  H::ChangeATMGold(3, false);
  H::ChangeDatingLeve(1);
  EXPECT_EQ(H::ShowChePiao(), 30);
  EXPECT_EQ(H::ShowATMGold(), 3);
  EXPECT_EQ(H::ShowDaTingLeves(), 2);
}

}  // namespace

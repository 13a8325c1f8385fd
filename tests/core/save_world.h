#pragma once
// A headless world with a preferences store and a hand-driven clock, and stand-ins for the HUD
// and the hall that record what the save data asks of them.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs_store.h"
#include "engine/time_sources.h"
#include "engine/world.h"
#include "hall/ATMData.h"
#include "hall/AllRoomMain.h"
#include "hall/AtmShowData.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_ShowUpGoText.h"
#include "hud/NewUI_Start.h"

namespace core_test {

inline engine::WorldOptions optionsWith(engine::ManualTime& clock) {
  engine::WorldOptions options;
  options.sources = clock.sources();
  return options;
}

// A world on a store; the store is committed at the end of each frame and when the world goes.
struct SaveWorld {
  explicit SaveWorld(engine::ManualTime& clock, engine::PrefsStore& store) : world(optionsWith(clock)) {
    world.setPrefs(&store);
  }
  engine::World world;
};

// An in-memory store with its own clock and world.
struct MemorySave {
  engine::ManualTime clock;
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::openInMemory();
  SaveWorld save{clock, *store};
  engine::World& world() { return save.world; }
};

struct RecordingHud : NewUI_Start {
  int refreshes = 0;
  void ShowUp() override { ++refreshes; }
};

struct RecordingLabels : NewUI_ShowUpGoText {
  std::vector<std::pair<int, int>> shown;  // kind, amount
  void ShowME(int ID, int Number) override { shown.emplace_back(ID, Number); }
};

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

// The HUD with its five feature buttons hidden and its floating labels.
struct HudScene {
  explicit HudScene(engine::World& world) {
    engine::GameObject& root = world.createObject("UIStrot");
    hud = &root.addComponent<RecordingHud>();
    labels = &world.createObject("tmpUpText", &root).addComponent<RecordingLabels>();
    hud->tmpUpText = labels;
    for (auto [field, name] : {std::pair{&NewUI_Start::QianDao, "QianDao"}, {&NewUI_Start::ChouJiang, "ChouJiang"},
                               {&NewUI_Start::ShuangBei, "ShuangBei"}, {&NewUI_Start::Renwu, "Renwu"},
                               {&NewUI_Start::SuiPian, "SuiPian"}}) {
      engine::GameObject& button = world.createObject(name, &root);
      button.setActive(false);
      hud->*field = &button;
    }
  }
  RecordingHud* hud;
  RecordingLabels* labels;
};

// The hall root with its passenger manager and the ATM's display.
struct HallScene {
  explicit HallScene(engine::World& world) {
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

}  // namespace core_test

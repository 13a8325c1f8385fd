/*
 * Fills the save data's callbacks with lambdas that capture nothing and look the hall root up at
 * each call, so they can be set before a hall is built and follow whichever root is current.
 */
#include "hall/HallLinks.h"

#include "core/SaveDataLinks.h"
#include "engine/world.h"
#include "hall/ATMData.h"
#include "hall/AllRoomMain.h"
#include "hall/AtmShowData.h"
#include "hall/NpcGetOutToShow.h"

namespace {

NpcGetOutToShow* passengerManager() {
  return AllRoomMain::ins ? AllRoomMain::ins->tmpMeShowNPC.get() : nullptr;
}

}  // namespace

void linkHallToSaveData(engine::World& world) {
  auto& links = world.service<SaveDataLinks>();
  links.sendWealthyVisitor = [] {
    if (NpcGetOutToShow* npc = passengerManager()) npc->GetOutTuHao();
  };
  links.sendThief = [] {
    if (NpcGetOutToShow* npc = passengerManager()) npc->GetOutXiaoTou();
  };
  // The root, its ATM and the ATM's display can each be empty; the redraw is then skipped.
  links.redrawAtm = [] {
    if (ATMData* atm = AllRoomMain::ins ? AllRoomMain::ins->tmpATM.get() : nullptr)
      if (AtmShowData* display = atm->tmpShow.get()) display->ShowNumber();
  };
  links.showHallStage = [](int stage) {
    if (AllRoomMain::ins) AllRoomMain::ins->AllStartMe(stage);
  };
}

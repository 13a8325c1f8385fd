#include "hud/PassengerFlow.h"

#include "core/HuoAllData.h"
#include "hall/AllRoomMain.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_Start.h"

void decidePassengerFlow(FlowMoment moment, bool tutorialStepOpened) {
  bool start = false;
  switch (moment) {
    case FlowMoment::HudFirstFrame: start = !tutorialStepOpened; break;
    case FlowMoment::StepFourEnded:
      HuoAllData::ChangeXinShou(4, 1);
      start = true;
      break;
    case FlowMoment::SceneBuilt: start = !NewUI_Start::Ins && HuoAllData::ShowManHua() != 0; break;
  }
  if (!start) return;
  // A hall without its passenger manager (a test scene) has no flow to start.
  if (AllRoomMain* hall = AllRoomMain::ins)
    if (NpcGetOutToShow* flow = hall->tmpMeShowNPC.get()) flow->CanGo();
}

// The game's single scene: the scene template (interface root, cameras, the composition root and
// the SDK bridge), then the hall.
#include <stdexcept>

#include <fmt/core.h>

#include "app/assembly/GameScene.h"
#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "hall/AllRoomMain.h"
#include "hall/HallScene.h"
#include "hall/NpcGetOutToShow.h"
#include "hud/NewUI_Start.h"
#include "hud/PassengerFlow.h"
#include "hud/RenWuMain.h"
#include "engine/log.h"
#include "engine/scene_registry.h"
#include "engine/template.h"
#include "engine/world.h"

void buildGameScene(engine::World& world) {
  if (!engine::instantiate("Scenes/Game"))
    throw std::runtime_error("Scenes/Game could not be instantiated (its error is logged above)");
  // A game without its first interface cannot be played: no button would ever show.
  if (GameMain::Ins && !GameMain::Ins->firstInterfaceMissing.empty())
    throw std::runtime_error("the interface " + GameMain::Ins->firstInterfaceMissing +
                             " could not be made (its error is logged above)");
  try {
    buildHallScene(world);
    addTaskGoals(world);
    decidePassengerFlow(FlowMoment::SceneBuilt);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("the hall could not be built: ") + e.what());
  }
}

namespace {

std::string summary(engine::World& world) {
  if (!GameMain::Ins) return "no game";
  return fmt::format("launch {}; {}; gold {}, wood {}", GameMain::Ins->IDtOpLAYING, hallSummary(world),
                     HuoAllData::ShowGard(), HuoAllData::ShowWood());
}

const bool registered = engine::SceneRegistry::set({buildGameScene, summary});

}  // namespace

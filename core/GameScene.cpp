// The game's single scene: the scene template (interface root, cameras, the composition root and
// the SDK bridge), then the hall.
#include <fmt/core.h>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/log.h"
#include "engine/scene_registry.h"
#include "engine/template.h"
#include "engine/world.h"

namespace {

void buildGameScene(engine::World& world) {
  if (!engine::instantiate("Scenes/Game")) engine::log::error("the game scene could not be built");
}

std::string summary(engine::World&) {
  if (!GameMain::Ins) return "no game";
  return fmt::format("launch {}, tickets {}, gold {}, wood {}", GameMain::Ins->IDtOpLAYING, HuoAllData::ShowChePiao(),
                     HuoAllData::ShowGard(), HuoAllData::ShowWood());
}

const bool registered = engine::SceneRegistry::set({buildGameScene, summary});

}  // namespace

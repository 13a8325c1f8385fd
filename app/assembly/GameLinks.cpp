#include "app/assembly/GameLinks.h"

#include "hall/HallLinks.h"
#include "hud/HudLinks.h"
#include "hud/NewUI_Start.h"
#include "engine/world.h"
#include "minigame/MatchLinks.h"

void connectGameLinks(engine::World& world) {
  linkHudToSaveData(world);
  linkHudToHall(world);
  linkHallToSaveData(world);
  // The mini-game shows the hall HUD again when a match ends.
  world.service<minigame::MatchLinks>().showHallHud = [](bool shown) {
    if (NewUI_Start::Ins) NewUI_Start::Ins->gameObject().setActive(shown);
  };
}

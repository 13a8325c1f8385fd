#include "app/assembly/GameLinks.h"

#include "hall/HallLinks.h"
#include "hud/HudLinks.h"

void connectGameLinks(engine::World& world) {
  linkHudToSaveData(world);
  linkHallToSaveData(world);
}

/*
 * Makes the five linking calls in turn on the one world and holds no state itself.
 */
#include "app/assembly/GameLinks.h"

#include "hall/HallLinks.h"
#include "hud/HudLinks.h"
#include "hud/NewUI_Start.h"
#include "engine/world.h"

void connectGameLinks(engine::World& world) {
  linkHudToSaveData(world);
  linkHudToHall(world);
  linkHallToSaveData(world);
  linkHudToMatch(world);
  linkHudToTutorial(world);
}

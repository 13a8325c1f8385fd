#pragma once
// The game with a match in it: the shipped scene and assets on a fresh save, a level chosen, the
// match entered as level entry does, and the scripted player at hand.
#include <string>

#include "core/GameMain.h"
#include "core/HuoAllData.h"
#include "engine/log.h"
#include "game/game_world.h"
#include "minigame/LoadAllGameJevt.h"
#include "support/scripted_player.h"

struct MatchWorld : GameWorld {
  explicit MatchWorld(int level = 1, bool planned = false) {
    launch();
    step();
    testing_support::setSavedLevel(level);
    if (planned) {
      auto a = testing_support::plannedAbilities(*world, level);
      testing_support::setAbilities(a[0], a[1], a[2]);
    }
  }
  bool enter() { return testing_support::enterMatch(*world); }
  testing_support::MatchResult play(bool idle = false, double seconds = 600) {
    return testing_support::playMatch(*world, [this] { step(); }, idle, seconds);
  }
  LoadAllGameJevt& match() { return *LoadAllGameJevt::ins; }
};

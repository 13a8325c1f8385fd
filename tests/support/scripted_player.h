#pragma once
// A player for the tree-chopping race that plays through the play screen's joystick as a person
// would: it presses the screen, drags toward the nearest free tree, lets go within its chop range
// to chop, and when it carries enough wood walks the stick along its own track, laying plank after
// plank. It reads only what a player sees: where the character, the trees and the track's
// hidden planks are, and how much wood the backpack holds. An idle player touches nothing.
//
// Also: how level entry starts a match (the game camera, the level built from its scene template,
// the play screen, the countdown), and a loop that plays a match to its end screen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {
class World;
}

namespace testing_support {

// Saves the level as the next to play (1 to 21) and loads its asset, as a won level before it
// would have.
void setSavedLevel(int level);
// Saves the three ability levels (move speed, chop range, chop interval).
void setAbilities(int speed, int range, int interval);
// The ability levels the balance plans for a level (1 to 21), from "Config/AbilityPlan".
std::vector<int> plannedAbilities(engine::World& world, int level);

// Starts a match of the current level asset as level entry does (game camera, the level built, its
// lighting, the play screen, the countdown); false when the level could not be built.
bool enterMatch(engine::World& world);

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(engine::World& world, bool idle = false) : world_(world), idle_(idle) {}
  // Looks at the match and injects this frame's input; call before every world step.
  void act();
  // Lets go of the stick (a press on the screen ends), as a thumb does now and then.
  void letGo() { release(); }
  // Planks it carries before it walks to the track (fewer when fewer are missing).
  int batch = 12;

 private:
  void hold(engine::Vec3 toward);
  void release();
  engine::World& world_;
  bool idle_;
  bool pressing_ = false;
  engine::Vec2 centre() const;
};

struct MatchResult {
  bool won = false;
  bool lost = false;
  int frames = 0;  // from the build to the end screen
  std::vector<std::string> log;
};

// Plays the current level with the player until an end screen opens or maxSeconds of game time
// pass; step advances the world one frame. The end screen is left open.
MatchResult playMatch(engine::World& world, const std::function<void()>& step, bool idle, double maxSeconds = 600);

// Presses the open end screen's button as a player would (by its path); false when none is open.
bool collectEndScreen(engine::World& world);

}  // namespace testing_support

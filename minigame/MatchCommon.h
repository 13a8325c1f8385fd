#pragma once
// Small pieces every part of the race shares: side numbers, tags, the slot id read from a slot's
// name, tag searches, and the match's own random source and event log.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace minigame {

// Side numbers: a tree's chopper, a prop's owner, the side of a cut.
inline constexpr int kNobody = 0;
inline constexpr int kPlayerSide = 1;
inline constexpr int kRivalSide = 2;
// The special level of the older start screen.
inline constexpr int kSpecialLevel = 10086;

inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagAI = "AI";
inline constexpr const char* kTagGameCamera = "MainCamera2";
inline constexpr const char* kTagSlot = "DownWood";
inline constexpr const char* kTagSlotAI = "DownWoodAI";
inline constexpr const char* kTagOldWood = "AllWoodFather";

// Effect timers (tweens used as timers) made during a frame's steps end up to a frame before
// their nominal end; an effect counts as over this close to its end.
inline constexpr double kTimerSlack = 0.03;

// A train or carriage has reached a slot below this distance.
inline constexpr float kSlotArrival = 0.1f;
// A train head or carriage must start this close to a slot.
inline constexpr float kStartSlotReach = 1.5f;

// The number after the first "_" of a name ("wood_12" gives 12), truncated; -1 when there is none.
int numberAfterUnderscore(std::string_view name);

// The first active object with the tag, searching every root depth-first; null when none.
engine::GameObject* findTagged(engine::World& world, std::string_view tag);
std::vector<engine::GameObject*> findAllTagged(engine::World& world, std::string_view tag);

// Distance on the ground plane (x and z).
inline float groundDistance(engine::Vec3 a, engine::Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace minigame

#pragma once
// What the mini-game needs of the hall HUD when a match ends or is left: the HUD's object shown
// again and whether the hall camera is locked. The assembly points
// these at the HUD when it builds the game; until then they do nothing (and the camera reads as
// free). One per world.
#include <functional>

namespace engine {
class World;
}

namespace minigame {

struct MatchLinks {
  explicit MatchLinks(engine::World&) {}

  std::function<void(bool shown)> showHallHud;
  std::function<bool()> hallCameraLocked;
};

}  // namespace minigame

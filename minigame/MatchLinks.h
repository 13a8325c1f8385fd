#pragma once
// What the mini-game needs of the hall HUD when a match ends or is left: the HUD's object shown
// again. The HUD sets it when it wakes; until then it does nothing. One per world.
#include <functional>

namespace engine {
class World;
}

namespace minigame {

struct MatchLinks {
  explicit MatchLinks(engine::World&) {}

  std::function<void(bool shown)> showHallHud;
};

}  // namespace minigame

#pragma once
// What the mini-game publishes for the layers above it: the player is back in the hall after a
// match ended or was left (the hall's camera and lighting are back by then; the HUD shows itself
// again). One per world, so every world starts with nobody listening.
#include "core/Facts.h"

namespace engine {
class World;
}

namespace minigame {

struct MatchFacts {
  explicit MatchFacts(engine::World&) {}

  Fact<> backInHall;
};

}  // namespace minigame

#pragma once
// What the save data's rules know of the hall screen: whether the hall HUD is there and shown. The
// HUD keeps it (on while it is enabled; off while it is hidden for a match, and once it is gone),
// and a rule that opens a hall panel waits while it is off. One per world, so every world starts
// without a HUD.
namespace engine {
class World;
}

struct HallScreen {
  explicit HallScreen(engine::World&) {}

  bool hudShown = false;
};

#pragma once
// What the HUD asks of features that slot into it later (the tutorial and the sign-in pop-up).
// One per world; each feature sets its own when it wakes. An empty hook is skipped.
#include <functional>

namespace engine {
class World;
}

struct HudHooks {
  explicit HudHooks(engine::World&) {}

  // Whether a sign-in is open (the sign-in pop-up's own day test); without it the red dot shows
  // only before the first sign-in.
  std::function<bool()> signInDue;
  // The ticket hall was opened while tutorial step 5 runs: the step's dialogue moves on.
  std::function<void()> ticketHallOpened;
  // The promotion button was pressed while tutorial step 4 runs: the step's bubble comes back.
  std::function<void()> promotionPressed;
};

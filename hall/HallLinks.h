#pragma once
// What the hall needs of the HUD and its routers, as links the game's assembly connects when the
// HUD exists. One per world, so every world starts unlinked; until a link is connected the hall
// does what keeps the game running on its own (gold from a tapped coin still arrives after the
// icon's second of flight) and otherwise nothing.
#include <functional>

#include "core/ALLenum.h"
#include "engine/math.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
struct ItemGKYangCHneg;

struct HallLinks {
  explicit HallLinks(engine::World&) {}

  // The HUD's facility router: a tap the hall camera let through, with the tapped object.
  std::function<void(AllDFianji tag, engine::GameObject* tapped)> routeTap;
  // Tutorial step 6's panel, after the snack shop was tapped while the step runs.
  std::function<void()> tutorialSixTapped;
  // An icon flying from a world point to the gold counter (ticket counter) that adds the amount
  // when it arrives, a second later; `quiet` suppresses the "+N" label.
  std::function<void(engine::Vec3 from, int amount, bool quiet)> flyGold;
  std::function<void(engine::Vec3 from, int amount, bool quiet)> flyTickets;
  // A city train reached the platform: the HUD's flag and the arrival banner.
  std::function<void()> trainStaying;
  std::function<void(const ItemGKYangCHneg& city)> trainBanner;
};

namespace hall::hud {

// Each reaches the HUD through the world's HallLinks.
void routeTap(AllDFianji tag, engine::GameObject* tapped);
void tutorialSixTapped();
// Without a HUD the amount is added when the icon would have arrived (1 s later).
void flyGold(engine::Vec3 from, int amount, bool quiet);
void flyTickets(engine::Vec3 from, int amount, bool quiet);
void trainStaying();
void trainBanner(const ItemGKYangCHneg& city);

}  // namespace hall::hud

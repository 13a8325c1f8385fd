#pragma once
// What the hall shows on the HUD and reports to analytics. The HUD's calls go through the
// world's HallHudLinks, which the HUD connects when the game's assembly starts; a link left empty
// changes nothing (the hall runs the same without a HUD). Analytics go to the SDK bridge.
#include <functional>
#include <string>

#include "core/ALLenum.h"
#include "engine/math.h"

class NPCgo_2D;
struct ItemGKYangCHneg;
namespace engine {
class World;
class GameObject;
}

// One per world, so every world starts unlinked.
struct HallHudLinks {
  explicit HallHudLinks(engine::World&) {}

  // The wealthy visitor's button.
  std::function<void(bool shown)> showWealthyButton;
  // The gift-box button and icon (shown) or the star in their place.
  std::function<void(bool shown)> showGiftBoxButton;
  // The first countdown text (the gift-box visitor's wait); empty clears it.
  std::function<void(const std::string& text)> giftBoxCountdown;
  // The second countdown text (double income); empty clears it.
  std::function<void(const std::string& text)> doubleIncomeCountdown;
  // The thief bar: attached to the thief, shown or hidden while it rides the elevator.
  std::function<void(NPCgo_2D& thief)> attachThiefBar;
  std::function<void(bool shown)> showThiefBar;
  // The promotion button's cooldown text, and the button made ready again.
  std::function<void(const std::string& text)> promotionTime;
  std::function<void()> promotionReady;
  // The facility router: a tap the hall camera let through, with the tapped object.
  std::function<void(AllDFianji tag, engine::GameObject* tapped)> routeTap;
  // Tutorial step 6's panel, after the snack shop was tapped while the step runs.
  std::function<void()> tutorialSixTapped;
  // An icon flying from a world point to the gold (ticket) counter that adds the amount when it
  // arrives a second later; `quiet` suppresses the "+N" label. False when no HUD flies it: then,
  // as when the link is empty, the hall adds the amount itself a second later, so a hall without
  // a HUD still pays for its coins.
  std::function<bool(engine::Vec3 from, int amount, bool quiet)> flyGold;
  std::function<bool(engine::Vec3 from, int amount, bool quiet)> flyTickets;
  // A city train reached the platform: the HUD's flag, and the arrival banner.
  std::function<void()> trainStaying;
  std::function<void(const ItemGKYangCHneg& city)> trainBanner;
};

// The hall's calls, through the current world's links.
namespace hall::hud {

void showWealthyButton(bool shown);
void showGiftBoxButton(bool shown);
void giftBoxCountdown(const std::string& text);
void doubleIncomeCountdown(const std::string& text);
void attachThiefBar(NPCgo_2D& thief);
void showThiefBar(bool shown);
void promotionTime(const std::string& text);
void promotionReady();
void routeTap(AllDFianji tag, engine::GameObject* tapped);
void tutorialSixTapped();
void flyGold(engine::Vec3 from, int amount, bool quiet);
void flyTickets(engine::Vec3 from, int amount, bool quiet);
void trainStaying();
void trainBanner(const ItemGKYangCHneg& city);
// An analytics event with one parameter.
void analytics(const std::string& event, const std::string& key, const std::string& value);

}  // namespace hall::hud

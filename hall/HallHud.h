#pragma once
// What the hall shows on the HUD and reports to analytics. What happened in the hall (taps, coins,
// trains) is published as facts (`HallFacts.h`); the HUD's widgets the hall drives go through the
// world's HallHudLinks, which the HUD sets when it wakes. A link left empty changes nothing (the
// hall runs the same without a HUD). Analytics go to the SDK bridge.
#include <functional>
#include <string>

#include "core/ALLenum.h"
#include "engine/math.h"

class NPCgo_2D;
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
// Collected gold (tickets) at a world point: published as collected at once, credited a second
// later when its flight ends (on the hall root, so it ends with the hall).
void flyGold(engine::Vec3 from, int amount, bool quiet);
void flyTickets(engine::Vec3 from, int amount, bool quiet);
// An analytics event with one parameter.
void analytics(const std::string& event, const std::string& key, const std::string& value);

}  // namespace hall::hud

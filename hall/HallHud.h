#pragma once
// What the hall shows on the HUD and reports to analytics. Each call reaches the HUD only while
// it exists; the HUD's own widgets are its business.
#include <string>

class NPCgo_2D;

namespace hall::hud {

// The wealthy visitor's button.
void showWealthyButton(bool shown);
// The gift-box button and icon (shown) or the star in their place.
void showGiftBoxButton(bool shown);
// The first countdown text (the gift-box visitor's wait); empty clears it.
void giftBoxCountdown(const std::string& text);
// The second countdown text (double income); empty clears it.
void doubleIncomeCountdown(const std::string& text);
// The thief bar: attached to the thief, shown or hidden while it rides the elevator.
void attachThiefBar(NPCgo_2D& thief);
void showThiefBar(bool shown);
// The promotion button's cooldown text, and the button made ready again.
void promotionTime(const std::string& text);
void promotionReady();
// An analytics event with one parameter.
void analytics(const std::string& event, const std::string& key, const std::string& value);

}  // namespace hall::hud

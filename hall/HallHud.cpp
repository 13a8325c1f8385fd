#include "hall/HallHud.h"

#include "core/RewardedAdGate.h"

// The HUD's widgets for these calls (the visitor buttons, countdown texts, thief bar and the
// promotion button) come with the HUD; until it offers them the hall's calls change nothing.
namespace hall::hud {

void showWealthyButton(bool) {}
void showGiftBoxButton(bool) {}
void giftBoxCountdown(const std::string&) {}
void doubleIncomeCountdown(const std::string&) {}
void attachThiefBar(NPCgo_2D&) {}
void showThiefBar(bool) {}
void promotionTime(const std::string&) {}
void promotionReady() {}

void analytics(const std::string& event, const std::string& key, const std::string& value) {
  SendGameEvent(event, key, value);
}

}  // namespace hall::hud

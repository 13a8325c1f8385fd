#include "hall/HallHud.h"

#include <utility>

#include "core/RewardedAdGate.h"
#include "engine/world.h"

namespace hall::hud {
namespace {

template <class Member, class... Args>
void call(Member member, Args&&... args) {
  engine::World* world = engine::World::current();
  if (!world) return;
  if (auto& link = world->service<HallHudLinks>().*member) link(std::forward<Args>(args)...);
}

}  // namespace

void showWealthyButton(bool shown) { call(&HallHudLinks::showWealthyButton, shown); }
void showGiftBoxButton(bool shown) { call(&HallHudLinks::showGiftBoxButton, shown); }
void giftBoxCountdown(const std::string& text) { call(&HallHudLinks::giftBoxCountdown, text); }
void doubleIncomeCountdown(const std::string& text) { call(&HallHudLinks::doubleIncomeCountdown, text); }
void attachThiefBar(NPCgo_2D& thief) { call(&HallHudLinks::attachThiefBar, thief); }
void showThiefBar(bool shown) { call(&HallHudLinks::showThiefBar, shown); }
void promotionTime(const std::string& text) { call(&HallHudLinks::promotionTime, text); }
void promotionReady() { call(&HallHudLinks::promotionReady); }

void analytics(const std::string& event, const std::string& key, const std::string& value) {
  SendGameEvent(event, key, value);
}

}  // namespace hall::hud

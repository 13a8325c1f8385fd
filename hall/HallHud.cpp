#include "hall/HallHud.h"

#include <utility>

#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallFacts.h"

namespace hall::hud {
namespace {

template <class Member, class... Args>
void call(Member member, Args&&... args) {
  engine::World* world = engine::World::current();
  if (!world) return;  // no world: the program is closing
  if (auto& link = world->service<HallHudLinks>().*member) link(std::forward<Args>(args)...);
}

// The icon's second of flight, on the hall root so that it ends with the hall.
void later(std::function<void()> fn) {
  if (AllRoomMain* root = AllRoomMain::ins) engine::tween::delayedCall(&root->gameObject(), 1.0f, std::move(fn));
  else fn();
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

void flyGold(engine::Vec3 from, int amount, bool quiet) {
  if (HallFacts* f = facts()) f->coinCollected.publish(from, amount, quiet);
  if (amount == 0) return;  // a merged coin's own icon: its gold rides with the tapped one
  later([amount, quiet] {
    HuoAllData::RoutineChanges routine;  // coin income: committed with the next routine batch
    HuoAllData::ChangeGard(amount, quiet);
    if (HallFacts* f = facts()) f->coinFlightEnded.publish(amount);
  });
}

void flyTickets(engine::Vec3 from, int amount, bool quiet) {
  if (HallFacts* f = facts()) f->ticketCollected.publish(from, amount, quiet);
  if (amount == 0) return;
  later([amount, quiet] {
    HuoAllData::RoutineChanges routine;
    HuoAllData::ChangeChePiao(amount, quiet);
    if (HallFacts* f = facts()) f->ticketFlightEnded.publish(amount);
  });
}

void analytics(const std::string& event, const std::string& key, const std::string& value) {
  SendGameEvent(event, key, value);
}

}  // namespace hall::hud

HallFacts* hall::facts() {
  engine::World* world = engine::World::current();
  return world ? &world->service<HallFacts>() : nullptr;
}

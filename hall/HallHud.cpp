#include "hall/HallHud.h"

#include <utility>

#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"

namespace hall::hud {
namespace {

template <class Member, class... Args>
void call(Member member, Args&&... args) {
  engine::World* world = engine::World::current();
  if (!world) return;
  if (auto& link = world->service<HallHudLinks>().*member) link(std::forward<Args>(args)...);
}

// The icon's second of flight, on the hall root so that it ends with the hall.
void later(std::function<void()> fn) {
  if (AllRoomMain* root = AllRoomMain::ins) engine::tween::delayedCall(&root->gameObject(), 1.0f, std::move(fn));
  else fn();
}

HallHudLinks* links() {
  engine::World* world = engine::World::current();
  return world ? &world->service<HallHudLinks>() : nullptr;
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

void routeTap(AllDFianji tag, engine::GameObject* tapped) { call(&HallHudLinks::routeTap, tag, tapped); }
void tutorialSixTapped() { call(&HallHudLinks::tutorialSixTapped); }
void trainStaying() { call(&HallHudLinks::trainStaying); }
void trainBanner(const ItemGKYangCHneg& city) { call(&HallHudLinks::trainBanner, city); }

void flyGold(engine::Vec3 from, int amount, bool quiet) {
  HallHudLinks* l = links();
  if (l && l->flyGold && l->flyGold(from, amount, quiet)) return;
  if (amount != 0)
    later([amount, quiet] {
      HuoAllData::RoutineChanges routine;
      HuoAllData::ChangeGard(amount, quiet);
    });
}

void flyTickets(engine::Vec3 from, int amount, bool quiet) {
  HallHudLinks* l = links();
  if (l && l->flyTickets && l->flyTickets(from, amount, quiet)) return;
  if (amount != 0)
    later([amount, quiet] {
      HuoAllData::RoutineChanges routine;
      HuoAllData::ChangeChePiao(amount, quiet);
    });
}

void analytics(const std::string& event, const std::string& key, const std::string& value) {
  SendGameEvent(event, key, value);
}

}  // namespace hall::hud

#include "hall/HallHud.h"

#include <functional>
#include <utility>

#include "core/HuoAllData.h"
#include "core/RewardedAdGate.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallFacts.h"

namespace hall::hud {
namespace {

// The icon's second of flight, on the hall root so that it ends with the hall.
void later(std::function<void()> fn) {
  if (AllRoomMain* root = AllRoomMain::ins) engine::tween::delayedCall(&root->gameObject(), 1.0f, std::move(fn));
  else fn();
}

}  // namespace

void flyGold(engine::Vec3 from, int amount, bool quiet) {
  publish(&HallFacts::coinCollected, from, amount, quiet);
  if (amount == 0) return;  // a merged coin's own icon: its gold rides with the tapped one
  later([amount, quiet] {
    HuoAllData::RoutineChanges routine;  // coin income: committed with the next routine batch
    HuoAllData::ChangeGard(amount, quiet);
    publish(&HallFacts::coinFlightEnded, amount);
  });
}

void flyTickets(engine::Vec3 from, int amount, bool quiet) {
  publish(&HallFacts::ticketCollected, from, amount, quiet);
  if (amount == 0) return;
  later([amount, quiet] {
    HuoAllData::RoutineChanges routine;
    HuoAllData::ChangeChePiao(amount, quiet);
    publish(&HallFacts::ticketFlightEnded, amount);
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

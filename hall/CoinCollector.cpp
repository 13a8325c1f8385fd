#include "hall/CoinCollector.h"

#include <vector>

#include "engine/component_registry.h"
#include "engine/world.h"
#include "hall/AllRoomMain.h"
#include "hall/HallContext.h"
#include "hall/NpcGetOutToShow.h"
#include "hall/OutMoney.h"

ENGINE_COMPONENT(CoinCollector);

void CoinCollector::update() {
  NpcGetOutToShow* m = hall::manager();
  if (!m || m->tmpAllMoney.empty()) return;
  // A tap takes coins off the list: walk a copy (kept, so its storage is reused).
  coins_.assign(m->tmpAllMoney.begin(), m->tmpAllMoney.end());
  for (const auto& ref : coins_)
    if (OutMoney* c = ref.get(); c && !c->collected() && c->landed()) {
      c->CanADD();
      ++taps;
    }
}

namespace hall {

bool collectCoinsAsTheyLand(engine::World& world) {
  AllRoomMain* root = AllRoomMain::ins;
  if (!root || &root->world() != &world) return false;
  if (!root->getComponent<CoinCollector>()) root->gameObject().addComponent<CoinCollector>();
  return true;
}

}  // namespace hall

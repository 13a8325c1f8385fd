#include "hall/CoinCollector.h"

#include <algorithm>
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
  // Most frames have no coin down yet (they are in the air for a while): nothing to tap.
  auto ready = [](const engine::Ref<OutMoney>& ref) {
    OutMoney* c = ref.get();
    return c && !c->collected() && c->landed();
  };
  if (std::none_of(m->tmpAllMoney.begin(), m->tmpAllMoney.end(), ready)) return;
  // A tap takes coins off the list: walk a copy (kept, so its storage is reused).
  coins_.assign(m->tmpAllMoney.begin(), m->tmpAllMoney.end());
  for (const auto& ref : coins_)
    if (ready(ref)) {
      ref.get()->CanADD();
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

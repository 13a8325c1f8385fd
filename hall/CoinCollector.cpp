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
  // Most frames have no coin down yet (they are in the air for a while): nothing to tap until
  // the first one lying in the list lands, and a coin dropped from now on lands later still.
  const double now = world().time();
  if (now < nextLanding_) return;
  nextLanding_ = now + OutMoney::kFallSeconds - kEarly;
  NpcGetOutToShow* m = hall::manager();
  if (!m || m->tmpAllMoney.empty()) return;
  auto ready = [this](const engine::Ref<OutMoney>& ref) {
    OutMoney* c = ref.get();
    if (!c || c->collected()) return false;
    if (c->landed()) return true;
    nextLanding_ = std::min(nextLanding_, c->droppedAt + OutMoney::kFallSeconds - kEarly);
    return false;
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

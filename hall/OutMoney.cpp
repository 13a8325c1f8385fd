#include "hall/OutMoney.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/HallHud.h"
#include "hall/NpcGetOutToShow.h"

ENGINE_COMPONENT(OutMoney);
ENGINE_COMPONENT(OutChePiao);

namespace {

constexpr double kFallSeconds = 1.0;

float radius() { return hall::config().tmpALLDataTOConfig.GetMoney; }

void colliderOff(engine::Component& c) {
  if (auto* box = c.getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

// Collects `tapped` and every listed pickup closer than the radius. The list is walked over a
// copy and the pickups are taken off it in one pass afterwards, so none is skipped or counted
// twice however the list is ordered.
template <class Pickup>
int gather(Pickup& tapped, std::vector<engine::Ref<Pickup>>* list) {
  int64_t total = tapped.MeNumber;
  if (!list) return tapped.MeNumber;
  const float r = radius();
  const engine::Vec3 at = tapped.transform().position();
  std::vector<Pickup*> merged;
  for (const engine::Ref<Pickup>& ref : *list) {
    Pickup* other = ref.get();
    if (!other || other == &tapped || other->collected()) continue;
    if ((other->transform().position() - at).length() < r) {
      colliderOff(*other);
      total += other->MeNumber;
      merged.push_back(other);
    }
  }
  std::erase_if(*list, [&](const engine::Ref<Pickup>& ref) {
    Pickup* p = ref.get();
    return !p || p == &tapped || std::find(merged.begin(), merged.end(), p) != merged.end();
  });
  for (Pickup* m : merged) m->CanAdd2();
  return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace

void OutMoney::awake() { droppedAt = world().time(); }

bool OutMoney::landed() const { return world().time() - droppedAt >= kFallSeconds - 1e-6; }

void OutMoney::leave() {
  collected_ = true;
  colliderOff(*this);
  world().destroy(&gameObject());
}

void OutMoney::CanADD() {
  if (collected_ || gameObject().destroyed()) return;
  collected_ = true;
  NpcGetOutToShow* mgr = hall::manager();
  CANShowss = gather(*this, mgr ? &mgr->tmpAllMoney : nullptr);
  hall::hud::flyGold(transform().position(), CANShowss, false);
  leave();
}

void OutMoney::CanAdd2() {
  if (collected_ || gameObject().destroyed()) return;
  if (NpcGetOutToShow* mgr = hall::manager())
    std::erase_if(mgr->tmpAllMoney, [this](const engine::Ref<OutMoney>& m) { return !m || m.get() == this; });
  hall::hud::flyGold(transform().position(), 0, true);
  leave();
}

void OutMoney::stolen() {
  if (collected_ || gameObject().destroyed()) return;
  if (NpcGetOutToShow* mgr = hall::manager())
    std::erase_if(mgr->tmpAllMoney, [this](const engine::Ref<OutMoney>& m) { return !m || m.get() == this; });
  leave();
}

void OutChePiao::leave() {
  collected_ = true;
  colliderOff(*this);
  world().destroy(&gameObject());
}

void OutChePiao::CanADD() {
  if (collected_ || gameObject().destroyed()) return;
  collected_ = true;
  NpcGetOutToShow* mgr = hall::manager();
  CANfLOW = gather(*this, mgr ? &mgr->tmpAllChePiao : nullptr);
  hall::hud::flyTickets(transform().position(), CANfLOW, false);
  leave();
}

void OutChePiao::CanAdd2() {
  if (collected_ || gameObject().destroyed()) return;
  if (NpcGetOutToShow* mgr = hall::manager())
    std::erase_if(mgr->tmpAllChePiao, [this](const engine::Ref<OutChePiao>& m) { return !m || m.get() == this; });
  hall::hud::flyTickets(transform().position(), 0, true);
  leave();
}

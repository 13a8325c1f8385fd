#include "hall/OutMoney.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/random.h"
#include "engine/world.h"
#include "hall/HallConfig.h"
#include "hall/HallContext.h"
#include "hall/HallHud.h"
#include "hall/NPCgo_2D.h"
#include "hall/NpcGetOutToShow.h"

ENGINE_COMPONENT(OutMoney);
ENGINE_COMPONENT(OutChePiao);

namespace {


float radius() { return hall::config().tmpALLDataTOConfig.GetMoney; }

void colliderOff(engine::Component& c) {
  if (auto* box = c.getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

// The pile lying on each spot of the hall: a spot is a floor and a point rounded to a
// thousandth of a world unit (the coins of one counter fall on a handful of exact points).
struct CoinSpots {
  explicit CoinSpots(engine::World&) {}
  std::unordered_map<uint64_t, engine::Ref<OutMoney>> piles;

  static uint64_t key(int floor, engine::Vec3 at) {
    auto q = [](float v) { return static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 1000.0f)))) & 0x1FFFFFu; };
    return (static_cast<uint64_t>(floor & 0x3F) << 42) | (q(at.x) << 21) | q(at.y);
  }
};

// Collects `tapped` and every listed pickup closer than the radius. The list is walked over a
// copy and the pickups are taken off it in one pass afterwards, so none is skipped or counted
// twice however the list is ordered.
template <class Pickup>
int gather(Pickup& tapped, std::vector<engine::Ref<Pickup>>* list) {
  int64_t total = tapped.MeNumber;
  if (!list) return tapped.MeNumber;
  const float r = radius();
  const engine::Vec3 at = tapped.transform().position();
  // Scratch lists kept from tap to tap (taps come one at a time, on the main thread).
  static std::vector<Pickup*> merged;
  static std::vector<engine::Ref<Pickup>> kept;
  merged.clear();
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
  if constexpr (requires(Pickup& p) { Pickup::addTo(*list, p); }) {
    // The entries behind the gaps moved up: tell them where they stand now.
    kept.clear();
    kept.swap(*list);
    for (const engine::Ref<Pickup>& ref : kept) Pickup::addTo(*list, *ref.get());
  }
  for (Pickup* m : merged) m->CanAdd2();
  return static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

}  // namespace

// --- the list ----------------------------------------------------------------------------------

void OutMoney::addTo(List& list, OutMoney& coin) {
  coin.slot_ = static_cast<int>(list.size());
  list.emplace_back(&coin);
}

void OutMoney::takeOff(List& list, OutMoney& coin) {
  size_t at = coin.slot_ >= 0 ? static_cast<size_t>(coin.slot_) : list.size();
  if (at >= list.size() || list[at].get() != &coin) {
    // Put on the list some other way (or moved by a stable erase): find it once.
    auto it = std::find(list.begin(), list.end(), engine::Ref<OutMoney>(&coin));
    if (it == list.end()) {
      coin.slot_ = -1;
      return;
    }
    at = static_cast<size_t>(it - list.begin());
  }
  if (at + 1 != list.size()) {
    list[at] = list.back();
    if (OutMoney* moved = list[at].get()) moved->slot_ = static_cast<int>(at);
  }
  list.pop_back();
  coin.slot_ = -1;
}

OutMoney* OutMoney::pickAny(List& list, engine::Random& random) {
  while (!list.empty()) {
    const size_t at = static_cast<size_t>(random.range(0, static_cast<int>(list.size())));
    OutMoney* coin = list[at].get();
    if (coin && !coin->collected()) return coin;
    // Gone without leaving the list: drop its entry where it stands.
    list[at] = list.back();
    if (OutMoney* moved = list[at].get()) moved->slot_ = static_cast<int>(at);
    list.pop_back();
  }
  return nullptr;
}

// --- a coin --------------------------------------------------------------------------------------

void OutMoney::awake() { droppedAt = world().time(); }

bool OutMoney::landed() const { return world().time() - droppedAt >= kFallSeconds - 1e-6; }

void OutMoney::land() {
  if (collected_ || gameObject().destroyed()) return;
  if (values_.empty()) values_.push_back({MeNumber, 1});
  CoinSpots& spots = world().service<CoinSpots>();
  engine::Ref<OutMoney>& pile = spots.piles[CoinSpots::key(OutLouID, transform().position())];
  OutMoney* into = pile.get();
  if (!into || into == this || into->collected() || into->gameObject().destroyed() ||
      static_cast<int64_t>(into->MeNumber) + MeNumber > INT32_MAX) {
    pile = this;  // the first coin on its spot (or a pile full to the brim) starts a new pile
    return;
  }
  into->absorb(*this);
}

void OutMoney::absorb(OutMoney& coin) {
  MeNumber += coin.MeNumber;
  count_ += coin.count_;
  for (const auto& [value, n] : coin.values_) {
    auto it = std::find_if(values_.begin(), values_.end(), [v = value](const auto& e) { return e.first == v; });
    if (it != values_.end()) it->second += n;
    else values_.push_back({value, n});
  }
  NpcGetOutToShow* mgr = hall::manager();
  if (mgr) {
    // A thief heading for the coin heads for the pile, which lies on the same spot.
    if (NPCgo_2D* thief = mgr->tmpXiaoTouNpc.get(); thief && thief->Money.get() == &coin) {
      thief->Money = this;
      if (thief->CanGO.get() == &coin.gameObject()) thief->CanGO = &gameObject();
    }
    takeOff(mgr->tmpAllMoney, coin);
  }
  coin.collected_ = true;
  colliderOff(coin);
  world().destroy(&coin.gameObject());
}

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
  if (NpcGetOutToShow* mgr = hall::manager()) takeOff(mgr->tmpAllMoney, *this);
  hall::hud::flyGold(transform().position(), 0, true);
  leave();
}

int OutMoney::stolen() {
  if (collected_ || gameObject().destroyed()) return 0;
  if (count_ > 1 && !values_.empty()) {
    // One coin off the pile: one of its values, as many times likelier as it lies there.
    int pick = world().random().range(0, count_);
    auto it = values_.begin();
    while (pick >= it->second && std::next(it) != values_.end()) pick -= (it++)->second;
    const int value = it->first;
    if (--it->second == 0) values_.erase(it);
    --count_;
    MeNumber -= value;
    return value;
  }
  if (NpcGetOutToShow* mgr = hall::manager()) takeOff(mgr->tmpAllMoney, *this);
  const int value = MeNumber;
  leave();
  return value;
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

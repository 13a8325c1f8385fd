#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/contact_listener.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

namespace {

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

bool inMask(int layer, uint32_t mask) { return validLayer(layer) && (mask & (1u << layer)) != 0; }

bool sameBody(const GameObject& a, const GameObject& b) {
  return &a == &b || a.isChildOf(&b) || b.isChildOf(&a);
}

enum class Phase { Enter, Stay, Exit };

void call(Component& listener, Phase phase, bool solid, Collider& other) {
  if (solid) {
    auto* l = dynamic_cast<CollisionListener*>(&listener);
    if (!l) return;
    if (phase == Phase::Enter) l->onCollisionEnter(other);
    else if (phase == Phase::Stay) l->onCollisionStay(other);
    else l->onCollisionExit(other);
  } else {
    auto* l = dynamic_cast<TriggerListener*>(&listener);
    if (!l) return;
    if (phase == Phase::Enter) l->onTriggerEnter(other);
    else if (phase == Phase::Stay) l->onTriggerStay(other);
    else l->onTriggerExit(other);
  }
}

// Tells the listeners on one side of a contact; any of them may disable, destroy or move
// things, so every handle is read again before each call.
void notify(const Ref<Collider>& self, const Ref<Collider>& other, Phase phase, bool solid) {
  Collider* mine = self.get();
  if (!mine || !mine->gameObject().activeInHierarchy()) return;
  std::vector<Ref<Component>> listeners;
  for (const auto& c : mine->gameObject().components()) {
    bool listens = solid ? dynamic_cast<CollisionListener*>(c.get()) != nullptr
                         : dynamic_cast<TriggerListener*>(c.get()) != nullptr;
    if (listens && !c->destroyed()) listeners.emplace_back(c.get());
  }
  for (const auto& ref : listeners) {
    Component* listener = ref.get();
    Collider* o = other.get();
    if (!o) return;
    if (listener && listener->isActiveAndEnabled()) call(*listener, phase, solid, *o);
  }
}

bool hasCollisionListener(const GameObject& object) {
  for (const auto& c : object.components())
    if (!c->destroyed() && dynamic_cast<CollisionListener*>(c.get())) return true;
  return false;
}

}  // namespace

Physics::Physics(World& world) : world_(world) {
  hook_ = world_.addHook(FramePhase::AfterUpdate, [this] { checkContacts(); });
}

Physics::~Physics() { world_.removeHook(hook_); }

Physics::PairKey Physics::keyOf(const Collider& a, const Collider& b) {
  return a.sequence_ < b.sequence_ ? PairKey{a.sequence_, b.sequence_} : PairKey{b.sequence_, a.sequence_};
}

void Physics::add(Collider& c) {
  if (c.listed_) return;
  c.listed_ = true;
  colliders_.emplace_back(&c);
}

void Physics::forget(const Collider& c) {
  std::erase_if(ignoredPairs_, [&](const PairKey& k) { return k.first == c.sequence_ || k.second == c.sequence_; });
}

bool Physics::hitsTriggers(Triggers t) const {
  return t == Triggers::Default ? queriesHitTriggers : t == Triggers::Hit;
}

template <class F>
void Physics::forEachHit(const Ray& ray, float maxDistance, uint32_t layerMask, Triggers triggers, F&& f) const {
  const bool withTriggers = hitsTriggers(triggers);
  for (const auto& ref : colliders_) {
    Collider* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->isTrigger && !withTriggers) continue;
    if (!inMask(c->gameObject().layer(), layerMask)) continue;
    if (auto hit = intersect(ray, c->worldShape(), maxDistance)) f(*c, *hit);
  }
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           Triggers triggers) const {
  std::optional<RaycastHit> best;
  uint64_t bestSequence = 0;
  forEachHit(ray, maxDistance, layerMask, triggers, [&](Collider& c, const ShapeHit& h) {
    bool nearer = !best || h.distance < best->distance ||
                  (h.distance == best->distance && c.sequence_ < bestSequence);
    if (!nearer) return;
    best = RaycastHit{Ref<Collider>(&c), h.point, h.normal, h.distance};
    bestSequence = c.sequence_;
  });
  return best;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            Triggers triggers) const {
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  forEachHit(ray, maxDistance, layerMask, triggers, [&](Collider& c, const ShapeHit& h) {
    found.push_back({c.sequence_, RaycastHit{Ref<Collider>(&c), h.point, h.normal, h.distance}});
  });
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!validLayer(layerA) || !validLayer(layerB)) {
    log::warning("ignoreLayerCollision: layers are 0 to 31, not " + std::to_string(layerA) + " and " +
                 std::to_string(layerB));
    return;
  }
  auto set = [ignore](uint32_t& row, int bit) { row = ignore ? (row | (1u << bit)) : (row & ~(1u << bit)); };
  set(ignoredLayers_[layerA], layerB);
  set(ignoredLayers_[layerB], layerA);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) const {
  return validLayer(layerA) && validLayer(layerB) && (ignoredLayers_[layerA] & (1u << layerB)) != 0;
}

bool Physics::layersMeet(int a, int b) const { return !getIgnoreLayerCollision(a, b); }

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  if (ignore) {
    ignoredPairs_.insert(keyOf(a, b));
    // Lets a destroyed collider skip the scan for its pairs when it has none.
    a.hasIgnoredPairs_ = true;
    b.hasIgnoredPairs_ = true;
  } else {
    ignoredPairs_.erase(keyOf(a, b));
  }
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(keyOf(a, b)) > 0;
}

bool Physics::touching(const Collider& a, const Collider& b) const {
  PairKey k = keyOf(a, b);
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), k,
                             [](const Contact& c, const PairKey& key) { return c.key < key; });
  return it != contacts_.end() && it->key == k;
}

void Physics::checkContacts() {
  if (checking_) return;  // a listener asking for a check while one is being delivered
  checking_ = true;

  struct Entry {
    Collider* collider;
    GameObject* object;
    WorldShape shape;
    Bounds bounds;
    int layer;
    bool trigger;
    int collisionListener;  // -1 not looked up yet, else 0 or 1
  };
  std::vector<Entry> entries;
  entries.reserve(colliders_.size());
  std::erase_if(colliders_, [&](const Ref<Collider>& ref) {
    Collider* c = ref.get();
    if (!c) return true;  // destroyed
    if (!c->isActiveAndEnabled()) {
      c->listed_ = false;
      return true;
    }
    WorldShape shape = c->worldShape();
    Bounds b = boundsOf(shape);
    // An object placed at a non-finite point is nowhere: it touches nothing (and cannot upset
    // the sort below).
    if (!std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z)) return false;
    entries.push_back({c, &c->gameObject(), shape, b, c->gameObject().layer(), c->isTrigger, -1});
    return false;
  });

  // Sweep along x: only boxes whose x ranges meet are tested further. Entries keep their list
  // order; the sweep goes through (left edge, index) pairs, which sort faster.
  std::vector<std::pair<float, uint32_t>> byLeft(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) byLeft[i] = {entries[i].bounds.min.x, static_cast<uint32_t>(i)};
  std::sort(byLeft.begin(), byLeft.end());
  auto listens = [](Entry& e) {
    if (e.collisionListener < 0) e.collisionListener = hasCollisionListener(*e.object) ? 1 : 0;
    return e.collisionListener == 1;
  };
  std::vector<Contact> found;
  for (size_t i = 0; i < byLeft.size(); ++i) {
    Entry& a = entries[byLeft[i].second];
    for (size_t j = i + 1; j < byLeft.size() && byLeft[j].first <= a.bounds.max.x; ++j) {
      Entry& b = entries[byLeft[j].second];
      if (!a.bounds.intersects(b.bounds)) continue;
      if (!layersMeet(a.layer, b.layer) || sameBody(*a.object, *b.object)) continue;
      PairKey key = keyOf(*a.collider, *b.collider);
      if (!ignoredPairs_.empty() && ignoredPairs_.count(key)) continue;
      bool solid = !a.trigger && !b.trigger;
      if (solid && !listens(a) && !listens(b)) continue;
      if (!overlaps(a.shape, b.shape)) continue;
      bool aFirst = a.collider->sequence_ < b.collider->sequence_;
      found.push_back({key, Ref<Collider>(aFirst ? a.collider : b.collider),
                       Ref<Collider>(aFirst ? b.collider : a.collider), solid});
    }
  }
  std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });

  // Compare with the last check's contacts.
  struct Event {
    Phase phase;
    PairKey key;
    bool solid;
    Ref<Collider> a, b;
  };
  std::vector<Event> exits, enters, stays;
  auto ended = [&](const Contact& c) {
    if (c.a && c.b) exits.push_back({Phase::Exit, c.key, c.solid, c.a, c.b});  // else destroyed: dropped
  };
  auto began = [&](const Contact& c) { enters.push_back({Phase::Enter, c.key, c.solid, c.a, c.b}); };
  size_t p = 0, n = 0;
  while (p < contacts_.size() || n < found.size()) {
    if (n == found.size() || (p < contacts_.size() && contacts_[p].key < found[n].key)) {
      ended(contacts_[p++]);
    } else if (p == contacts_.size() || found[n].key < contacts_[p].key) {
      began(found[n++]);
    } else {
      if (contacts_[p].solid == found[n].solid) {
        stays.push_back({Phase::Stay, found[n].key, found[n].solid, found[n].a, found[n].b});
      } else {  // a collider's trigger flag changed while touching
        ended(contacts_[p]);
        began(found[n]);
      }
      ++p;
      ++n;
    }
  }
  contacts_ = std::move(found);

  for (const Event& e : exits) {
    notify(e.a, e.b, e.phase, e.solid);
    notify(e.b, e.a, e.phase, e.solid);
  }
  auto live = [](const Ref<Collider>& r) { return r && r->isActiveAndEnabled(); };
  for (auto* list : {&enters, &stays})
    for (const Event& e : *list) {
      if (!live(e.a) || !live(e.b)) {
        // Switched off or destroyed by an earlier listener of this check. A stay is skipped
        // (the next check sends the exit); an enter is forgotten, so no exit follows an enter
        // that was never told.
        if (e.phase == Phase::Stay) continue;
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), e.key,
                                   [](const Contact& c, const PairKey& key) { return c.key < key; });
        if (it != contacts_.end() && it->key == e.key) contacts_.erase(it);
        continue;
      }
      notify(e.a, e.b, e.phase, e.solid);
      notify(e.b, e.a, e.phase, e.solid);
    }
  checking_ = false;
}

}  // namespace engine

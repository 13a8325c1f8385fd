/*
 * Finds which colliders a ray hits and which colliders overlap, and tells listeners when contacts
 * begin, go on or end. Changes to colliders only mark them and queue them in pending_; a check,
 * run by the AfterUpdate hook, first settles that queue, then finds this moment's overlaps,
 * compares them with contacts_ and delivers the events. Raisers, grid cells and the large list
 * hold raw pointers, so a collider must pass through forget before its memory goes. Raycasts are
 * separate from this: they walk the whole collider list and use neither grid nor contacts.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/contact_listener.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

// Null once the collider has been destroyed, since a hit holds only a handle to it.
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

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// With the default raycast mask 0xFFFFFFFB, layer 2 gives bit 4, which is clear, so the layer is
// left out.
bool inMask(int layer, uint32_t mask) { return validLayer(layer) && (mask & (1u << layer)) != 0; }

// Two siblings under one parent are not one body, as neither is a child of the other.
bool sameBody(const GameObject& a, const GameObject& b) {
  return &a == &b || a.isChildOf(&b) || b.isChildOf(&a);
}

enum class Phase { Enter, Stay, Exit };

// The contact's kind picks the interface, so a component that implements only the other kind is
// passed over.
void call(Component& listener, Phase phase, bool solid, Collider& other) {
  if (solid) {
    auto* l = componentAs<CollisionListener>(&listener);
    if (!l) return;
    if (phase == Phase::Enter) l->onCollisionEnter(other);
    else if (phase == Phase::Stay) l->onCollisionStay(other);
    else l->onCollisionExit(other);
  } else {
    auto* l = componentAs<TriggerListener>(&listener);
    if (!l) return;
    if (phase == Phase::Enter) l->onTriggerEnter(other);
    else if (phase == Phase::Stay) l->onTriggerStay(other);
    else l->onTriggerExit(other);
  }
}

// Tells the listeners on one side of a contact; any of them may disable, destroy or move
// things, so every handle is read again before each call. `listeners` is scratch space.
void notify(const Ref<Collider>& self, const Ref<Collider>& other, Phase phase, bool solid,
            std::vector<Ref<Component>>& listeners) {
  // Only the object has to be active here, not the collider enabled: an object whose collider was
  // just disabled still hears the exit.
  Collider* mine = self.get();
  if (!mine || !mine->gameObject().activeInHierarchy()) return;
  listeners.clear();
  // The listeners are gathered before any is called, because a callback may add or remove
  // components and so upset a walk over the live list.
  for (const auto& c : mine->gameObject().components()) {
    bool listens = solid ? componentAs<CollisionListener>(c.get()) != nullptr
                         : componentAs<TriggerListener>(c.get()) != nullptr;
    if (listens && !c->destroyed()) listeners.emplace_back(c.get());
  }
  for (const auto& ref : listeners) {
    Component* listener = ref.get();
    // Once the other collider is gone there is nothing to pass as argument, so the remaining
    // listeners are skipped.
    Collider* o = other.get();
    if (!o) return;
    if (listener && listener->isActiveAndEnabled()) call(*listener, phase, solid, *o);
  }
}

bool hasCollisionListener(const GameObject& object) {
  for (const auto& c : object.components())
    if (!c->destroyed() && componentAs<CollisionListener>(c.get())) return true;
  return false;
}

// Grid cells are kCell units on a side; a collider spanning more than kMaxCells of them is kept
// in a plain list instead.
constexpr float kCell = 1.0f;
constexpr int64_t kMaxCells = 64;
constexpr int32_t kCellLimit = 1 << 20;

// Floor, not truncation, keeps cells even across zero: -0.25 falls in cell -1 and 0.25 in cell 0.
// Clamping happens while the value is still a float, because converting an out-of-range float to
// an integer is undefined; everything beyond the limit shares the outermost cell.
int32_t cellOf(float v) {
  float c = std::floor(v / kCell);
  return static_cast<int32_t>(std::clamp(c, -static_cast<float>(kCellLimit), static_cast<float>(kCellLimit - 1)));
}

// Adding kCellLimit moves a clamped cell into 0 to 2097151, which is exactly 21 bits, so three of
// them fit in 63 bits without overlapping and different cells get different keys. Cell -1 becomes
// 1048575 and cell 0 becomes 1048576.
uint64_t cellKey(int32_t x, int32_t y, int32_t z) {
  auto u = [](int32_t v) { return static_cast<uint64_t>(v + kCellLimit) & 0x1FFFFF; };
  return u(x) | (u(y) << 21) | (u(z) << 42);
}

}  // namespace

Physics::Physics(World& world) : world_(world) {
  // The hook captures this, so the destructor has to remove it; the world must still be alive at
  // that point.
  hook_ = world_.addHook(FramePhase::AfterUpdate, [this] { checkContacts(); });
  world_.physics_ = this;
}

Physics::~Physics() {
  world_.removeHook(hook_);
  // Cleared only if the world still points here, so that another instance registered later keeps
  // its place.
  if (world_.physics_ == this) world_.physics_ = nullptr;
}

// Gives one key for both argument orders: sequences 7 and 3 make {3, 7} either way. Contacts,
// ignored pairs and lookups all depend on this.
Physics::PairKey Physics::keyOf(const Collider& a, const Collider& b) {
  return a.sequence_ < b.sequence_ ? PairKey{a.sequence_, b.sequence_} : PairKey{b.sequence_, a.sequence_};
}

void Physics::add(Collider& c) {
  // listed_ stays set while a collider is disabled, so enabling it again adds no second entry.
  if (!c.listed_) {
    c.listed_ = true;
    colliders_.emplace_back(&c);
  }
  touch(c, kChanged);
}

// The shape is marked stale even for an unlisted collider, so the next cachedShape call cannot
// rely on the old one. A collider is queued once however often it changes: a move followed by a
// setting change leaves one entry with both bits, 3.
void Physics::touch(Collider& c, uint8_t why) {
  c.shapeFresh_ = false;
  if (!c.listed_) return;
  if (!c.pending_) pending_.emplace_back(&c);
  c.pending_ |= why;
}

void Physics::objectChanged(GameObject& object, uint8_t why) {
  // The collider_ flag is what makes the static_cast valid. Only this object's own components are
  // visited, not those of its children.
  for (const auto& comp : object.components())
    if (comp->collider_) touch(static_cast<Collider&>(*comp), why);
}

// Takes the collider out of the containers that hold raw pointers to it, which would otherwise
// dangle.
void Physics::forget(Collider& c) {
  if (c.hasIgnoredPairs_)
    std::erase_if(ignoredPairs_, [&](const PairKey& k) { return k.first == c.sequence_ || k.second == c.sequence_; });
  setRaiser(c, false);
  unindex(c);
  if (c.listed_) {
    c.listed_ = false;
    // Its handle reads as gone from now on; the list drops it when enough have gone.
    if (++goneColliders_ > 64 && goneColliders_ * 2 > colliders_.size()) {
      std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });
      goneColliders_ = 0;
    }
  }
}

void Physics::setRaiser(Collider& c, bool on) {
  // Keeps inRaisers_ in step with raisers_, so a repeated call neither adds a duplicate nor
  // searches the list.
  if (c.inRaisers_ == on) return;
  c.inRaisers_ = on;
  if (on)
    raisers_.push_back(&c);
  else
    std::erase(raisers_, &c);
}

template <class F>
void Physics::forEachCell(const int32_t* lo, const int32_t* hi, F&& f) {
  for (int32_t x = lo[0]; x <= hi[0]; ++x)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t z = lo[2]; z <= hi[2]; ++z) f(cellKey(x, y, z));
}

void Physics::index(Collider& c) {
  // Refreshes the bounds and finite_, which the lines below read.
  c.cachedShape();
  if (!c.finite_) {
    unindex(c);
    return;
  }
  int32_t lo[3] = {cellOf(c.bounds_.min.x), cellOf(c.bounds_.min.y), cellOf(c.bounds_.min.z)};
  int32_t hi[3] = {cellOf(c.bounds_.max.x), cellOf(c.bounds_.max.y), cellOf(c.bounds_.max.z)};
  int64_t cells = int64_t{hi[0] - lo[0] + 1} * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
  bool large = cells > kMaxCells;
  // Small moves stop here: a collider going from 0.2..1.7 to 0.3..1.8 on x still covers cells 0
  // and 1, so the grid needs no edit.
  if (c.indexed_ && !large && !c.large_ && std::equal(lo, lo + 3, c.cellMin_) && std::equal(hi, hi + 3, c.cellMax_))
    return;  // still in the same cells
  unindex(c);
  c.indexed_ = true;
  c.large_ = large;
  if (large) {
    large_.push_back(&c);
    return;
  }
  // unindex finds the entries through these stored cells, since the bounds may have moved on by
  // then.
  std::copy(lo, lo + 3, c.cellMin_);
  std::copy(hi, hi + 3, c.cellMax_);
  forEachCell(lo, hi, [&](uint64_t key) { grid_[key].push_back(&c); });
}

void Physics::unindex(Collider& c) {
  if (!c.indexed_) return;
  c.indexed_ = false;
  if (c.large_) {
    c.large_ = false;
    std::erase(large_, &c);
    return;
  }
  forEachCell(c.cellMin_, c.cellMax_, [&](uint64_t key) {
    auto it = grid_.find(key);
    if (it == grid_.end()) return;
    auto& list = it->second;
    // Moving colliders sit at the back of their cells, so look from there.
    for (size_t i = list.size(); i-- > 0;)
      if (list[i] == &c) {
        // Order within a cell has no meaning, so the last entry fills the gap instead of shifting
        // the rest.
        list[i] = list.back();
        list.pop_back();
        break;
      }
  });
}

// Files every active quiet collider afresh, because takePending leaves the grid alone while it is
// off.
void Physics::buildGrid() {
  gridOn_ = true;
  for (const auto& ref : colliders_)
    if (Collider* c = ref.get(); c && c->isActiveAndEnabled() && !c->inRaisers_) index(*c);
}

void Physics::dropGrid() {
  gridOn_ = false;
  // Cells keep their room for the next time there are raisers.
  for (auto& [key, list] : grid_) {
    // A collider in several cells is reset several times, which does no harm. Without the reset,
    // index could take it for still filed and skip it after the next buildGrid.
    for (Collider* c : list) c->indexed_ = false;
    list.clear();
  }
  for (Collider* c : large_) c->indexed_ = c->large_ = false;
  large_.clear();
}

void Physics::takePending() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    Collider* c = pending_[i].get();
    if (!c) continue;  // destroyed: already out of every list
    uint8_t why = c->pending_;
    // Zeroed before the work so that a later touch queues the collider again.
    c->pending_ = 0;
    bool live = c->isActiveAndEnabled();
    // A plain move cannot alter whether a collider raises events, so the component scan runs only
    // for kChanged.
    if (why & kChanged) c->raiser_ = c->isTrigger || hasCollisionListener(c->gameObject());
    setRaiser(*c, live && c->raiser_);
    if (!gridOn_) continue;
    // Raisers stay out of the grid because the sweep pairs them with each other; a collider that
    // turns into a raiser is taken out here.
    if (live && !c->raiser_)
      index(*c);
    else
      unindex(*c);
  }
  pending_.clear();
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
    // cachedShape is asked for at each ray, so a ray cast in the middle of an update meets
    // colliders where they are now, not where the last check saw them.
    if (auto hit = intersect(ray, c->cachedShape(), maxDistance)) f(*c, *hit);
  }
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           Triggers triggers) const {
  std::optional<RaycastHit> best;
  uint64_t bestSequence = 0;
  forEachHit(ray, maxDistance, layerMask, triggers, [&](Collider& c, const ShapeHit& h) {
    // On an exact tie the lower sequence wins, which makes the result independent of the order of
    // colliders_.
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
  // The sequence travels beside each hit just to break ties in the sort, and is dropped when the
  // hits are copied out.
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
  // Both rows are written so that the getter may read either one. For layers 3 and 5, row 3
  // changes bit 5 and row 5 changes bit 3.
  auto set = [ignore](uint32_t& row, int bit) { row = ignore ? (row | (1u << bit)) : (row & ~(1u << bit)); };
  set(ignoredLayers_[layerA], layerB);
  set(ignoredLayers_[layerB], layerA);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) const {
  // An invalid layer reports false, so layersMeet lets colliders on such a layer meet every other
  // layer.
  return validLayer(layerA) && validLayer(layerB) && (ignoredLayers_[layerA] & (1u << layerB)) != 0;
}

bool Physics::layersMeet(int a, int b) const { return !getIgnoreLayerCollision(a, b); }

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  if (ignore) {
    ignoredPairs_.insert(keyOf(a, b));
    // Lets a destroyed collider skip the scan for its pairs when it has none.
    a.hasIgnoredPairs_ = true;
    // The flags are not cleared when a pair is no longer ignored; the price is at most one
    // needless scan in forget.
    b.hasIgnoredPairs_ = true;
  } else {
    ignoredPairs_.erase(keyOf(a, b));
  }
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(keyOf(a, b)) > 0;
}

// The binary search needs contacts_ sorted by key. A listener calling this during delivery sees
// the new contacts, as they are swapped in before the first event.
bool Physics::touching(const Collider& a, const Collider& b) const {
  PairKey k = keyOf(a, b);
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), k,
                             [](const Contact& c, const PairKey& key) { return c.key < key; });
  return it != contacts_.end() && it->key == k;
}

void Physics::findContacts(std::vector<Contact>& found) {
  // Raisers that take part now, with fresh shapes.
  sweep_.clear();
  for (Collider* r : raisers_) {
    if (!r->isActiveAndEnabled()) continue;  // destroyed or switched off during this frame
    r->cachedShape();
    if (r->finite_) sweep_.push_back({r->bounds_.min.x, r});
  }
  if (sweep_.empty()) return;
  // Built only when a raiser is really there to use it; from then on takePending keeps it current.
  if (!gridOn_) buildGrid();

  auto consider = [&](Collider& a, Collider& b) {
    const GameObject& oa = a.gameObject();
    const GameObject& ob = b.gameObject();
    // Cheap tests run first, and the exact shape test comes last for the few pairs that get
    // through.
    if (!layersMeet(oa.layer(), ob.layer())) return;
    if (!a.bounds_.intersects(b.bounds_)) return;
    PairKey key = keyOf(a, b);
    if (!ignoredPairs_.empty() && ignoredPairs_.count(key)) return;
    if (sameBody(oa, ob)) return;
    if (!overlaps(a.shape_, b.shape_)) return;
    bool solid = !a.isTrigger && !b.isTrigger;
    // Stores the pair in the same order as its key, whichever side the search came from.
    bool aFirst = a.sequence_ < b.sequence_;
    found.push_back({key, Ref<Collider>(aFirst ? &a : &b), Ref<Collider>(aFirst ? &b : &a), solid});
  };

  // Raisers with raisers: a sweep along x.
  std::sort(sweep_.begin(), sweep_.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->sequence_ < y.second->sequence_;
  });
  for (size_t i = 0; i < sweep_.size(); ++i) {
    Collider& a = *sweep_[i].second;
    // The list is sorted by left edge, so the first one beyond a's right edge ends the scan. If a
    // spans 0 to 2 and others start at 1, 2 and 2.5, the first two are tested and the third stops
    // it. Using <= keeps faces that just touch.
    for (size_t j = i + 1; j < sweep_.size() && sweep_[j].first <= a.bounds_.max.x; ++j)
      consider(a, *sweep_[j].second);
  }

  // Raisers with quiet colliders: the cells each raiser covers.
  auto quiet = [&](Collider& r, Collider* q) {
    // A quiet collider spanning several cells would otherwise be reported once for each shared
    // cell, and the merge in checkContacts needs each key once.
    if (q->stamp_ == stamp_) return;  // seen in another cell
    q->stamp_ = stamp_;
    if (!q->isActiveAndEnabled() || q->inRaisers_) return;
    q->cachedShape();
    if (q->finite_) consider(r, *q);
  };
  for (const auto& [left, r] : sweep_) {
    // Each raiser gets its own stamp, so marks left by the previous one no longer count. Zero is
    // skipped on wraparound and is never a current stamp.
    if (++stamp_ == 0) ++stamp_;
    int32_t lo[3] = {cellOf(r->bounds_.min.x), cellOf(r->bounds_.min.y), cellOf(r->bounds_.min.z)};
    int32_t hi[3] = {cellOf(r->bounds_.max.x), cellOf(r->bounds_.max.y), cellOf(r->bounds_.max.z)};
    int64_t cells = int64_t{hi[0] - lo[0] + 1} * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
    // A raiser covering 10 by 10 by 10 cells would need 1000 lookups; with 40 cells in grid_,
    // walking those is shorter. Visiting cells outside its reach is harmless, since consider tests
    // the bounds.
    if (cells > static_cast<int64_t>(grid_.size())) {
      // Covers more cells than there are: the occupied cells are fewer to look through.
      for (auto& [key, list] : grid_)
        for (Collider* q : list) quiet(*r, q);
    } else {
      // The binding is passed by value: clang 14 cannot capture a structured binding.
      forEachCell(lo, hi, [&, self = r](uint64_t key) {
        auto it = grid_.find(key);
        if (it != grid_.end())
          for (Collider* q : it->second) quiet(*self, q);
      });
    }
    // Large colliders are in no cell, so every raiser looks at all of them.
    for (Collider* q : large_) quiet(*r, q);
  }
}

void Physics::checkContacts() {
  if (checking_) return;  // a listener asking for a check while one is being delivered
  // Must come before the raiser tests below, which would otherwise judge by last check's raisers.
  if (!pending_.empty()) takePending();
  if (raisers_.empty() && gridOn_) dropGrid();
  // With no raisers but contacts left over, the check goes on, so that those contacts get their
  // exits.
  if (raisers_.empty() && contacts_.empty()) return;  // nothing can touch, nothing to end
  checking_ = true;

  std::vector<Contact>& found = found_;
  found.clear();
  findContacts(found);
  std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });

  // Compare with the last check's contacts.
  exits_.clear();
  enters_.clear();
  stays_.clear();
  auto ended = [&](const Contact& c) {
    if (c.a && c.b) exits_.push_back({c.key, c.solid, false, c.a, c.b});  // else destroyed: dropped
  };
  auto began = [&](const Contact& c) { enters_.push_back({c.key, c.solid, false, c.a, c.b}); };
  size_t p = 0, n = 0;
  // Walks two lists sorted by key side by side. With old keys (1,2), (1,5) and found keys (1,5),
  // (2,3), the result is an exit for (1,2), a stay for (1,5) and an enter for (2,3).
  while (p < contacts_.size() || n < found.size()) {
    if (n == found.size() || (p < contacts_.size() && contacts_[p].key < found[n].key)) {
      ended(contacts_[p++]);
    } else if (p == contacts_.size() || found[n].key < contacts_[p].key) {
      began(found[n++]);
    } else {
      if (contacts_[p].solid == found[n].solid) {
        stays_.push_back({found[n].key, found[n].solid, true, found[n].a, found[n].b});
      } else {  // a collider's trigger flag changed while touching
        // The exit carries the old kind and the enter the new one, so collision listeners hear the
        // end and trigger listeners the start, or the reverse.
        ended(contacts_[p]);
        began(found[n]);
      }
      ++p;
      ++n;
    }
  }
  // Swapped before delivery, so listeners query the new state; the old list's storage serves the
  // next check.
  contacts_.swap(found);

  for (const Event& e : exits_) {
    notify(e.a, e.b, Phase::Exit, e.solid, listeners_);
    notify(e.b, e.a, Phase::Exit, e.solid, listeners_);
  }
  auto live = [](const Ref<Collider>& r) { return r && r->isActiveAndEnabled(); };
  for (auto* list : {&enters_, &stays_})
    for (const Event& e : *list) {
      if (!live(e.a) || !live(e.b)) {
        // Switched off or destroyed by an earlier listener of this check. A stay is skipped
        // (the next check sends the exit); an enter is forgotten, so no exit follows an enter
        // that was never told.
        if (e.stay) continue;
        // Searched by key because earlier erasures shift positions; erasing keeps the list sorted.
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), e.key,
                                   [](const Contact& c, const PairKey& key) { return c.key < key; });
        if (it != contacts_.end() && it->key == e.key) contacts_.erase(it);
        continue;
      }
      Phase phase = e.stay ? Phase::Stay : Phase::Enter;
      notify(e.a, e.b, phase, e.solid, listeners_);
      notify(e.b, e.a, phase, e.solid, listeners_);
    }
  checking_ = false;
}

}  // namespace engine

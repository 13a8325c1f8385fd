/*
 * Owns the game objects and runs the frame loop. A new component is registered here and activated,
 * at once or when a creation batch closes, which calls awake and onEnable; relist keeps it on the
 * step lists that step() runs. Destroying only marks things, and flushDestroyed frees them later,
 * after onDisable and onDestroy. Callbacks may create, destroy or switch objects again, which is
 * why activation works from copied lists of refs.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/internal/nesting.h"
#include "engine/internal/scheduler.h"
#include "engine/tween.h"

namespace engine {

namespace detail {
SlotTable<Component>& componentSlots();
}

namespace {
World* g_current = nullptr;
uint64_t g_nextSequence = 0;
}

size_t detail::nextServiceSlot() {
  static size_t next = 0;
  return next++;
}

World* World::current() { return g_current; }

World& world() { return *g_current; }

World::World(WorldOptions options) : random_(options.seed), sources_(std::move(options.sources)) {
  clock_.fixedStep = options.fixedStep;
  scheduler_ = std::make_unique<Scheduler>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
  // Worlds nest: the newest becomes current, and the destructor restores the one before it,
  // provided this one is still current.
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  shuttingDown_ = true;
  for (GameObject* root : roots()) destroy(root);
  for (Component* c : components_)
    if (c && !c->destroying_) destroy(c);
  flushDestroyed();
  // Services go in reverse order of creation, after every object.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    if (it->second < serviceBySlot_.size()) serviceBySlot_[it->second] = nullptr;
    services_.erase(it->first);
  }
  for (auto& list : hooks_) list.clear();
  tweens_.reset();
  scheduler_.reset();
  if (prefs_) prefs_->commit();
  if (g_current == this) g_current = previous_;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  return place(new GameObject(*this, std::move(name)), parent, {});
}

GameObject& World::createObjectNamed(std::string_view name, GameObject* parent, ObjectRoom room) {
  // A name that fits in the string object itself asks for no spare buffer: where that room is 15,
  // a 12-character name requests 0 and a 40-character one 40.
  std::string n = spares_.names.take(name.size() > std::string().capacity() ? name.size() : 0);
  n.assign(name);
  return place(new GameObject(*this, std::move(n)), parent, room);
}

// Takes ownership of made. Under a parent that is being destroyed the object becomes a root
// instead, so it is not freed along with that parent; otherwise it inherits the parent's active
// state.
GameObject& World::place(GameObject* made, GameObject* parent, ObjectRoom room) {
  objects_.push_back(std::unique_ptr<GameObject>(made));
  GameObject& o = *made;
  o.children_ = spares_.children.take(room.children);
  o.components_ = spares_.components.take(std::max<size_t>(room.components, 4));  // most objects have no more
  o.worldIndex_ = objects_.size() - 1;
  if (parent && !parent->destroying_) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return o;
}

// Gives the component its id and its place in components_, then wakes it if its object is active:
// at once, or queued while a batch is open. On an inactive object it waits for hierarchyChanged.
void World::registerComponent(Component& c) {
  c.id_ = detail::componentSlots().add(&c);
  c.createdFrame_ = clock_.frame;
  c.sequence_ = ++g_nextSequence;
  c.worldIndex_ = components_.size();
  components_.push_back(&c);
  if (c.owner_->activeInHierarchy_ && !c.owner_->destroying_) {
    if (batchDepth_ > 0)
      batchQueue_.push_back(&c);
    else
      activate(c);
  }
}

// Works out from the component's flags which step lists it belongs on and applies just the
// difference. It must run after a change to any flag tested here, or the lists go stale. For
// example, when started_ turns true on an updating component, listed_ is kStart and want is
// kUpdate, so change holds both bits: it leaves starts_ and joins updates_.
void World::relist(Component& c) {
  uint8_t want = 0;
  const uint8_t steps = c.kind().steps();
  if (steps && c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_) {
    // This includes a component with no start() of its own, since step() sets started_ while going
    // through this list.
    if (!c.started_)
      want = c.awoken_ ? ComponentKind::kStart : 0;
    else if (!c.idle_)
      want = steps & (ComponentKind::kUpdate | ComponentKind::kLateUpdate);
  }
  const uint8_t change = want ^ c.listed_;
  if (!change) return;
  c.listed_ = want;
  auto apply = [&](uint8_t bit, StepList<Component>& list) {
    if (!(change & bit)) return;
    if (want & bit)
      list.add(&c);
    else
      list.remove(&c);
  };
  apply(ComponentKind::kStart, starts_);
  apply(ComponentKind::kUpdate, updates_);
  apply(ComponentKind::kLateUpdate, lates_);
}

void World::activate(Component& c) {
  Ref<Component> ref(&c);
  if (!c.awoken_) {
    // Set before the call, so an activation triggered from inside awake() does not run it again.
    c.awoken_ = true;
    relist(c);
    c.awake();
    // awake() may have destroyed the component; the test below also covers it disabling itself or
    // its object.
    if (!ref) return;
  }
  if (c.enabled_ && !c.enabledNotified_ && c.owner_->activeInHierarchy_) {
    c.enabledNotified_ = true;
    c.onEnable();
  }
}

void World::deactivate(Component& c) {
  if (c.enabledNotified_) {
    c.enabledNotified_ = false;
    c.onDisable();
  }
  scheduler_->stopAll(c);  // a deactivated object's routines end, as they would on destroy
}

void World::beginCreationBatch() { ++batchDepth_; }

void World::endCreationBatch() {
  if (--batchDepth_ > 0) return;
  if (batchScratch_.size() <= batchClosing_) batchScratch_.emplace_back();
  const detail::NestingLevel closing(batchClosing_);
  const size_t level = batchClosing_ - 1;  // the lists may move as a deeper level is added
  // Copied into refs because awake() may destroy components later in the list; the queue is then
  // emptied so that a batch opened by a callback starts afresh.
  batchScratch_[level].assign(batchQueue_.begin(), batchQueue_.end());
  batchQueue_.clear();
  for (size_t i = 0; i < batchScratch_[level].size(); ++i)
    if (Component* c = batchScratch_[level][i].get())
      if (c->owner_->activeInHierarchy_) activate(*c);
  batchScratch_[level].clear();
}

void World::hierarchyChanged(GameObject& root) {
  // Set the flags of the whole subtree first, then run the callbacks, so a callback sees a
  // consistent hierarchy. A callback may change the hierarchy again: each level of that has its
  // own scratch lists, kept for the next time.
  if (activationScratch_.size() <= static_cast<size_t>(activationDepth_))
    activationScratch_.push_back(std::make_unique<ActivationScratch>());
  // Each level is a separate allocation, so this reference outlives growth of the vector by a
  // nested call.
  ActivationScratch& scratch = *activationScratch_[activationDepth_];
  const detail::NestingLevel depth(activationDepth_);
  std::vector<ObjectRef>& woke = scratch.woke;
  std::vector<ObjectRef>& slept = scratch.slept;
  woke.clear();
  slept.clear();
  auto walk = [&](auto& self, GameObject& o) -> void {
    bool active = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (active != o.activeInHierarchy_) {
      o.activeInHierarchy_ = active;
      for (auto& c : o.components_) relist(*c);
      (active ? woke : slept).push_back(o.ref());
    }
    for (GameObject* child : o.children_) self(self, *child);
  };
  walk(walk, root);
  auto run = [&](std::vector<ObjectRef>& list, bool active) {
    for (auto& r : list) {
      GameObject* o = r.get();
      // An earlier callback may have destroyed the object or flipped it back, and then this pass
      // no longer applies to it.
      if (!o || o->activeInHierarchy_ != active) continue;
      std::vector<Ref<Component>>& comps = scratch.comps;
      comps.clear();
      for (auto& c : o->components_) comps.emplace_back(c.get());
      for (auto& cr : comps) {
        Component* c = cr.get();
        if (!c) continue;
        if (active) {
          if (batchDepth_ > 0)
            batchQueue_.push_back(c);
          else
            activate(*c);
        } else {
          deactivate(*c);
        }
      }
    }
  };
  run(slept, false);
  run(woke, true);
}

void World::markDestroying(GameObject& o) {
  o.destroying_ = true;
  for (auto& c : o.components_) {
    c->destroying_ = true;
    relist(*c);
  }
  for (GameObject* child : o.children_) markDestroying(*child);
}

void World::destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  ++destroyVersion_;
  markDestroying(*object);
  pendingObjects_.push_back(object);
}

void World::destroy(Component* component) {
  if (!component || component->destroying_) return;
  ++destroyVersion_;
  component->destroying_ = true;
  relist(*component);
  if (component->owner_->colliders_) component->owner_->collidersChanged(false);
  pendingComponents_.push_back(component);
}

// Example: 40 holes in 100 slots are closed up, since 40 > 32 and 160 > 100; 40 in 200 stay, since
// 160 is below 200. The indices are rewritten because flushDestroyed uses them to find the slots.
void World::compact() {
  // The lists keep holes where things were freed until holes make up a good part of them.
  if (objectHoles_ > 32 && objectHoles_ * 4 > objects_.size()) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
    objectHoles_ = 0;
  }
  if (componentHoles_ > 32 && componentHoles_ * 4 > components_.size()) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    componentHoles_ = 0;
  }
}

void World::flushDestroyed() {
  // A destroy requested by onDisable or onDestroy is taken by the loop below. With nothing
  // requested there is nothing to free, no hole to close and no owner gone.
  if (flushing_ || (pendingObjects_.empty() && pendingComponents_.empty())) return;
  struct Flushing {
    bool& f;
    explicit Flushing(bool& x) : f(x) { f = true; }
    ~Flushing() { f = false; }
  } flushing(flushing_);
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    std::vector<GameObject*>& objs = flushObjects_;
    std::vector<Component*>& comps = flushComponents_;
    objs.clear();
    comps.clear();
    // Swapped out so that requests made by the callbacks collect for the next round of the loop.
    objs.swap(pendingObjects_);
    comps.swap(pendingComponents_);
    // Everything that goes: lone components, and every object below a destroyed root.
    std::vector<GameObject*>& doomed = flushDoomed_;
    doomed.clear();
    auto collect = [&](auto& self, GameObject* o) -> void {
      // An object queued on its own and again under a queued ancestor is taken once.
      if (o->freeing_) return;
      o->freeing_ = true;
      doomed.push_back(o);
      for (GameObject* c : o->children_) self(self, c);
    };
    for (GameObject* o : objs) collect(collect, o);
    std::vector<Component*>& dying = flushDying_;
    dying.clear();
    for (Component* c : comps)
      if (!c->freeing_ && !c->owner_->freeing_) dying.push_back(c);
    for (GameObject* o : doomed)
      for (auto& c : o->components_) dying.push_back(c.get());
    for (Component* c : dying) c->freeing_ = true;

    // The onDisable calls all come before the first onDestroy, and nothing in this round is freed
    // until both passes are done, so callbacks can still reach the others that are going.
    for (Component* c : dying)
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->onDisable();
      }
    for (Component* c : dying)
      if (c->awoken_) c->onDestroy();
    // Their routines end and their delayed calls are cancelled (their handles read as gone).
    scheduler_->dropDead();

    for (Component* c : dying) {
      components_[c->worldIndex_] = nullptr;
      ++componentHoles_;
    }
    // The queue holds plain pointers, so these entries must go before the components are freed.
    std::erase_if(batchQueue_, [](Component* c) { return c->freeing_; });
    for (Component* c : dying) {
      if (c->owner_->freeing_) continue;  // goes with its object
      auto& list = c->owner_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Only a queued top object needs removing from its parent; a parent that is going too clears
    // its own list.
    for (GameObject* o : objs) {
      if (o->parent_ && !o->parent_->freeing_) std::erase(o->parent_->children_, o);
    }
    // Components go first, then the objects, each in creation order.
    std::sort(doomed.begin(), doomed.end(),
              [](const GameObject* a, const GameObject* b) { return a->worldIndex_ < b->worldIndex_; });
    // The components are destroyed while their objects still exist, so a component's destructor
    // can still reach its owner.
    for (GameObject* o : doomed) {
      o->children_.clear();
      o->components_.clear();
    }
    for (GameObject* o : doomed) {
      spares_.children.keep(o->children_);
      spares_.components.keep(o->components_);
      spares_.names.keep(o->name_);
      objects_[o->worldIndex_].reset();
      ++objectHoles_;
    }
  }
  compact();
  scheduler_->dropDead();
}

// With a slash, the first segment names a root and the rest is looked up below it; roots of the
// same name are tried in turn. A plain name matches an object at any depth, the first in objects_
// order. Either way the result is active in the hierarchy.
GameObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects_)
      if (o && !o->parent_ && !o->destroying_ && o->name_ == rootName) {
        GameObject* found = o->find(nameOrPath.substr(slash + 1));
        if (found && found->activeInHierarchy_) return found;
      }
    return nullptr;
  }
  for (auto& o : objects_)
    if (o && !o->destroying_ && o->activeInHierarchy_ && o->name_ == nameOrPath) return o.get();
  return nullptr;
}

void World::roots(std::vector<GameObject*>& out) const {
  out.clear();
  for (auto& o : objects_)
    if (o && !o->parent_ && !o->destroying_) out.push_back(o.get());
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->parent_ && !o->destroying_) out.push_back(o.get());
  return out;
}

int World::addHook(FramePhase phase, std::function<void()> hook) {
  hooks_[static_cast<size_t>(phase)].push_back(std::make_unique<Hook>(Hook{nextHook_, std::move(hook)}));
  return nextHook_++;
}

void World::removeHook(int id) {
  for (auto& list : hooks_) {
    if (runningHooks_ == 0) {
      std::erase_if(list, [id](const std::unique_ptr<Hook>& h) { return h->id == id; });
      continue;
    }
    // A hook may remove itself or another while the hooks run.
    for (auto& h : list)
      if (h->id == id) {
        // Just marked: erasing now could free the function being run and shift the indices
        // runHooks uses.
        h->removed = true;
        hooksRemoved_ = true;
      }
  }
}

void World::runHooks(FramePhase phase) {
  std::vector<std::unique_ptr<Hook>>& list = hooks_[static_cast<size_t>(phase)];
  if (list.empty()) return;
  // Hooks added meanwhile wait for the next run.
  ++runningHooks_;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Hook* h = list[i].get();
    if (!h->removed) h->fn();
  }
  if (--runningHooks_ == 0 && hooksRemoved_) {
    hooksRemoved_ = false;
    for (auto& l : hooks_) std::erase_if(l, [](const std::unique_ptr<Hook>& h) { return h->removed; });
  }
}

void World::step() {
  inFrame_ = true;
  ++clock_.frame;
  clock_.unscaledDeltaTime = clock_.fixedStep;
  // With fixedStep 0.02 and timeScale 0.5, time advances by 0.01 and unscaledTime by 0.02.
  clock_.deltaTime = clock_.fixedStep * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += clock_.fixedStep;

  input_.beginFrame();
  mainThread_.drain();
  runHooks(FramePhase::BeginFrame);

  const int64_t frame = clock_.frame;
  // First-frame steps of components that have not had one; those created during this frame wait
  // for the next. The lists hold only components that step (see relist), in creation order.
  if (!starts_.empty())
    starts_.each([&](Component* c) {
      // A component made between frames 7 and 8 has createdFrame_ 7 and can start in 8; one made
      // during 8 stays listed and can start in 9.
      if (c->createdFrame_ >= frame) return;
      c->started_ = true;
      // Moves it to the update lists before they run below, so start() and the first update fall
      // in the same frame.
      relist(*c);
      if (c->kind().has(ComponentKind::kStart)) c->start();
    });
  updates_.each([](Component* c) { c->update(); });
  runHooks(FramePhase::AfterUpdate);
  scheduler_->runDelayedCalls();
  scheduler_->resumeRoutines();
  tweens_->update();
  lates_.each([](Component* c) { c->lateUpdate(); });
  lateStepTime_ = clock_.time;
  scheduler_->resumeEndOfFrame();
  flushDestroyed();
  runHooks(FramePhase::EndFrame);
  if (prefs_) prefs_->commitDue();
  inFrame_ = false;
}

void World::runSeconds(double seconds) {
  // Rounded, not truncated: 0.3 / 0.1 in doubles falls just below 3 and must still give 3 steps.
  // Less than half a step runs none.
  auto steps = static_cast<int64_t>(std::llround(seconds / clock_.fixedStep));
  for (int64_t i = 0; i < steps; ++i) step();
}

}  // namespace engine

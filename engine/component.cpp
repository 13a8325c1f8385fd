/*
 * Implements what component classes share: memory, type queries, enabled and idle state, and
 * delayed work. Changes of state have the world relist the component, and enabling or disabling
 * may then run its callbacks. Routines and delayed calls go to the world's scheduler, with the
 * component as their owner.
 */
#include "engine/component.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/free_blocks.h"
#include "engine/internal/scheduler.h"
#include "engine/world.h"

namespace engine {

namespace detail {
// constinit makes the table ready before any dynamic initialiser runs, so handles can be looked up
// that early.
constinit Immortal<SlotTable<Component>> g_componentSlots;
SlotTable<Component>& componentSlots() { return g_componentSlots.value; }
}  // namespace detail

const ComponentKind& ComponentKind::forType(const std::type_info& type) {
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentKind>> kinds;
  auto& slot = kinds[std::type_index(type)];
  if (!slot) slot.reset(new ComponentKind(&type, kAllSteps));
  return *slot;
}

// The offset from one object serves every other of the same exact class, since their layout is the
// same. A failed probe is stored too, as kNotA, so a repeated miss costs no dynamic_cast.
std::ptrdiff_t ComponentKind::offsetOf(const void* key, Component* c, Probe probe) const {
  for (const auto& [k, off] : casts_)
    if (k == key) return off;
  std::ptrdiff_t off = probe(c);
  casts_.emplace_back(key, off);
  return off;
}

void* Component::operator new(std::size_t size) { return detail::componentBlocks().take(size); }
void* Component::operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
// The virtual destructor makes delete pass the size of the complete object, matching what take was
// given.
void Component::operator delete(void* p, std::size_t size) noexcept { detail::componentBlocks().give(p, size); }
void Component::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
  ::operator delete(p, align);
}

Component::~Component() {
  // Removing the slot makes remaining handles read as null; a null id has no slot to give back.
  if (!id_.isNull()) detail::componentSlots().remove(id_);
}


bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->world().relist(*this);
  // Before awake, or under an inactive object, only the flag changes and no callback runs.
  if (destroying_ || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enabledNotified_) {
    // Set before the call, so an onEnable that disables its own component still gets its matching
    // onDisable from the nested call.
    enabledNotified_ = true;
    onEnable();
  } else if (!enabled && enabledNotified_) {
    enabledNotified_ = false;
    onDisable();
  }
}

void Component::setIdle(bool idle) {
  if (idle_ == idle) return;
  idle_ = idle;
  if (owner_) owner_->world().relist(*this);
}

std::string Component::typeName() const { return ComponentRegistry::nameOf(typeid(*this)); }

RoutineRef Component::startRoutine(Routine routine) {
  if (destroying_ || !owner_->activeInHierarchy()) return {};  // an inactive object runs no routine
  return world().scheduler().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineRef routine) { world().scheduler().stop(routine); }
void Component::stopAllRoutines() { world().scheduler().stopAll(*this); }
bool Component::isRunning(RoutineRef routine) const { return world().scheduler().isRunning(routine); }

void Component::invoke(std::string_view method, float delaySeconds) {
  // The repeat interval of 0 marks a single call, where invokeRepeating passes its own.
  world().scheduler().invoke(*this, method, delaySeconds, 0);
}
void Component::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  world().scheduler().invoke(*this, method, delaySeconds, repeatSeconds);
}
void Component::cancelInvoke() { world().scheduler().cancelInvoke(*this); }
void Component::cancelInvoke(std::string_view method) { world().scheduler().cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const {
  return world().scheduler().isInvoking(*this, method);
}

}  // namespace engine

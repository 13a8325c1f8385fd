/*
 * Holds at most one scene entry in a function-local static, built on first use; set() replaces the
 * previous one.
 */
#include "engine/scene_registry.h"

#include <optional>

namespace engine::SceneRegistry {
namespace {
std::optional<SceneEntry>& slot() {
  static std::optional<SceneEntry> s;
  return s;
}
}  // namespace
bool set(SceneEntry entry) {
  slot() = std::move(entry);
  return true;
}
const SceneEntry* get() { return slot() ? &*slot() : nullptr; }
}  // namespace engine::SceneRegistry

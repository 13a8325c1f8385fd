/*
 * Reads the number inside an object's name and searches the world's object trees by tag. Both
 * searches share one depth-first walk that leaves out a whole subtree when its top object is
 * destroyed or inactive.
 */
#include "minigame/MatchCommon.h"

#include <charconv>
#include <cmath>

#include "engine/object.h"
#include "engine/world.h"

namespace minigame {

// The text between the first and second underscore is read as a double and cut toward zero, so
// "a_3.7_x" gives 3.
int numberAfterUnderscore(std::string_view name) {
  size_t at = name.find('_');
  if (at == std::string_view::npos) return -1;
  std::string_view rest = name.substr(at + 1);
  size_t end = rest.find('_');
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  double value = 0;
  auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (ec != std::errc() || ptr == rest.data() || !std::isfinite(value)) return -1;
  // Casting a double outside int's range is undefined, so such values become -1 first.
  if (value < -2147483648.0 || value > 2147483647.0) return -1;
  return static_cast<int>(value);
}

namespace {
void collect(engine::GameObject& o, std::string_view tag, std::vector<engine::GameObject*>& out, bool firstOnly) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (o.compareTag(tag)) {
    out.push_back(&o);
    if (firstOnly) return;
  }
  for (engine::GameObject* c : o.children()) {
    // A hit under an earlier child stops its siblings from being searched.
    if (firstOnly && !out.empty()) return;
    collect(*c, tag, out, firstOnly);
  }
}
}  // namespace

engine::GameObject* findTagged(engine::World& world, std::string_view tag) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* r : world.roots()) {
    collect(*r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<engine::GameObject*> findAllTagged(engine::World& world, std::string_view tag) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* r : world.roots()) collect(*r, tag, out, false);
  return out;
}

}  // namespace minigame

#pragma once
// The program's scene is built by whoever registers it; the game registers its single scene and
// the line it adds to the headless summary.
#include <functional>
#include <string>

namespace engine {

class World;

struct SceneEntry {
  std::function<void(World&)> build;
  std::function<std::string(World&)> summary;  // may be empty
};

namespace SceneRegistry {
bool set(SceneEntry entry);
const SceneEntry* get();  // null when no scene is registered
}  // namespace SceneRegistry

}  // namespace engine

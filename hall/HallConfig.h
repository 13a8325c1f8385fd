#pragma once
// The configuration the hall reads: the composition root's tables once it has loaded them,
// otherwise the copy the hall scene loaded for itself (tests, and the headless program while the
// root does not build the scene).
#include "core/config/config_set.h"

namespace engine {
class World;
}

struct HallConfig {
  explicit HallConfig(engine::World&) {}
  // The composition root points this at its own tables; until then the hall reads `set`.
  const config::ConfigSet* external = nullptr;
  config::ConfigSet set;
  bool loaded = false;

  const config::ConfigSet& active() const { return external ? *external : set; }
};

namespace hall {
// The passenger and staff templates (none when the asset is missing).
const AllPeoPleConfig& people();
}  // namespace hall

// Templates from untrusted text: parsed, expanded (includes resolve against the shipped assets)
// and instantiated into a world with the engine's components. Any outcome but a clean object
// tree or an AssetError is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"

namespace {
struct Fixture {
  engine::Assets assets{engine::Assets::defaultRoot()};
  engine::World world;
  Fixture() {
    engine::log::setConsole(false);
    world.setAssets(&assets);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto tpl = engine::Template::fromJson(engine::Assets::parseJson(text, "fuzz.prefab"), "fuzz.prefab", &f.assets);
    if (engine::GameObject* root = engine::instantiate(*tpl)) f.world.destroy(root);
  } catch (const engine::AssetError&) {
  }
  f.world.flushDestroyed();
  return 0;
}

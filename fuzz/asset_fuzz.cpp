// JSON assets from untrusted text, read as every configuration asset the game loads. Any outcome
// but a record or a ConfigError naming the asset is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config/config_load.h"
#include "core/config/config_set.h"
#include "core/config/validator.h"
#include "engine/assets.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::setConsole(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json j;
  try {
    j = engine::Assets::parseJson(text, "fuzz.asset");
  } catch (const engine::AssetError&) {
    return 0;
  }
  config::ConfigSet set;
  bool any = false;
  auto read = [&](std::string_view path, auto& asset) {
    try {
      asset = config::fromJson<std::remove_reference_t<decltype(asset)>>(j, path);
      any = true;
    } catch (const config::ConfigError&) {
    }
  };
  config::forEachTable(set, read);
  config::forEachEditedAsset(set, read);
  AllPeoPleConfig people;
  read(config::kNpcAssetPath, people);
  // A table that reads must never trip up the rules that judge it.
  if (any) (void)config::validate(set);
  return 0;
}

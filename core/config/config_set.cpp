#include "core/config/config_set.h"

#include "core/config/config_load.h"

namespace config {

ConfigSet loadConfigSet(engine::Assets& assets) {
  ConfigSet s;
  auto load = [&](std::string_view path, auto& asset) {
    asset = loadOrThrow<std::remove_reference_t<decltype(asset)>>(assets, path);
  };
  forEachTable(s, load);
  forEachEditedAsset(s, load);
  if (assets.exists(kNpcAssetPath)) s.tmpNPCConfig = loadOrThrow<AllPeoPleConfig>(assets, kNpcAssetPath);
  return s;
}

}  // namespace config

/*
 * Fills a configuration set by running one loader over the table list and then the edited-asset
 * list, so an entry added to either list reaches both variants. The strict variant stops at the
 * first error; the other notes it and goes on.
 */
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

ConfigSet loadConfigSetPartly(engine::Assets& assets, std::map<std::string, std::string, std::less<>>& failures) {
  ConfigSet s;
  auto load = [&](std::string_view path, auto& asset) {
    try {
      // Assigned only once the load has succeeded, so a failed asset keeps its default value.
      asset = loadOrThrow<std::remove_reference_t<decltype(asset)>>(assets, path);
    } catch (const ConfigError& e) {
      failures.insert_or_assign(std::string(path), e.what());
    }
  };
  forEachTable(s, load);
  forEachEditedAsset(s, load);
  if (assets.exists(kNpcAssetPath)) {
    // Loaded into a temporary, so a failure leaves the optional empty and not holding a blank
    // record.
    AllPeoPleConfig people;
    load(kNpcAssetPath, people);
    if (!failures.count(kNpcAssetPath)) s.tmpNPCConfig = std::move(people);
  }
  return s;
}

}  // namespace config

/*
 * Looks up sprite sizes in a JSON manifest that is read on the first request and kept. Both
 * lookups call ensureLoaded first, which reads again when the world's asset store is a different
 * one. The parsing steps throw on bad input, and ensureLoaded turns an AssetError into a log
 * entry.
 */
#include "engine/ui/sprite_manifest.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

SpriteManifest::Sizes SpriteManifest::parse(const nlohmann::json& manifest, const std::string& source) {
  if (!manifest.is_object()) throw AssetError(source + ": the manifest must be an object of \"sprite\": [width, height]");
  Sizes out;
  for (auto it = manifest.begin(); it != manifest.end(); ++it) {
    const nlohmann::json& v = it.value();
    bool ok = !it.key().empty() && v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
    // Read only when the shape is right, since get would throw the JSON library's own exception on
    // a wrong type.
    float w = ok ? v[0].get<float>() : 0, h = ok ? v[1].get<float>() : 0;
    if (!ok || !std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0)
      throw AssetError(source + ": sprite '" + it.key() + "' must be [width, height] with two numbers of 0 or more, not " +
                       v.dump());
    out.emplace(it.key(), Vec2{w, h});
  }
  return out;
}

SpriteManifest::Sizes SpriteManifest::loadOrThrow(Assets& assets) {
  auto file = assets.locate(kPath);
  if (!file) throw AssetError(std::string(kPath) + ": not found under " + assets.resourcesDir().string());
  return parse(Assets::parseJson(Assets::readFile(*file), file->string()), file->string());
}

void SpriteManifest::ensureLoaded() {
  Assets* assets = world_.assets();
  if (loaded_ && assets == loadedFrom_) return;
  // Set before the attempt, so a failed load is logged once per store and not at each lookup; the
  // table then stays empty and size finds nothing.
  loaded_ = true;
  loadedFrom_ = assets;
  sizes_.clear();
  if (!assets) {
    log::error(std::string("sprite manifest: the world has no asset store to read ") + kPath + " from");
    return;
  }
  try {
    sizes_ = loadOrThrow(*assets);
  } catch (const AssetError& e) {
    log::error(std::string("sprite manifest: ") + e.what());
  }
}

const SpriteManifest::Sizes& SpriteManifest::sizes() {
  ensureLoaded();
  return sizes_;
}

std::optional<Vec2> SpriteManifest::size(std::string_view sprite) {
  ensureLoaded();
  auto it = sizes_.find(sprite);
  if (it == sizes_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine

#pragma once
// The pixel size of every sprite the interface names, read from the resource
// "Manifest/sprites.json": { "spriteName": [width, height], ... }. Images take their native size
// from it.
//
// A per-world service (world.service<SpriteManifest>()), loaded from the world's assets on first
// use and again when the assets change. A missing or malformed manifest is logged once, naming the
// file and the bad entry, and reads as empty; parse() and loadOrThrow() throw AssetError instead.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace engine {

class Assets;
class World;

class SpriteManifest {
 public:
  static constexpr const char* kPath = "Manifest/sprites.json";
  using Sizes = std::map<std::string, Vec2, std::less<>>;

  explicit SpriteManifest(World& world) : world_(world) {}

  static Sizes parse(const nlohmann::json& manifest, const std::string& source);
  static Sizes loadOrThrow(Assets& assets);

  // The sprite's size in pixels, or none when the manifest does not list it.
  std::optional<Vec2> size(std::string_view sprite);
  bool contains(std::string_view sprite) { return size(sprite).has_value(); }
  const Sizes& sizes();
  // Reads the manifest again on next use (after an asset change).
  void reload() { loaded_ = false; }

 private:
  void ensureLoaded();
  World& world_;
  Assets* loadedFrom_ = nullptr;
  bool loaded_ = false;
  Sizes sizes_;
};

}  // namespace engine

#pragma once
// Loading configuration assets by resource path ("Release/KFC", "DaoJuConfig/DaoJu").
//
//   auto kfc = config::loadOrThrow<ExcelLineManageToKFC>(assets, "Release/KFC");
//   std::optional<LeveConfig> level = config::tryLoad<LeveConfig>(assets, config::levelAssetPath(3));
//
// Errors name the asset and the place inside it: "Release/KFC: dataArray[3].Gold: missing".
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/config/json_codec.h"
#include "engine/assets.h"
#include "engine/log.h"

namespace config {

// Reads a record from parsed JSON; errors carry the asset name as their first part.
template <Record T>
T fromJson(const nlohmann::json& j, std::string_view assetName) {
  T out{};
  try {
    json_codec::read(j, out, "");
  } catch (const ConfigError& e) {
    throw ConfigError(std::string(assetName) + ": " + e.what());
  }
  return out;
}

template <Record T>
nlohmann::json toJson(const T& record) {
  return json_codec::write(record);
}

// A missing or malformed asset throws ConfigError (tools, validators, tests).
template <Record T>
T loadOrThrow(engine::Assets& assets, std::string_view path) {
  std::shared_ptr<const nlohmann::json> j;
  try {
    j = assets.jsonOrThrow(path);
  } catch (const engine::AssetError& e) {
    throw ConfigError(std::string(path) + ": " + e.what());
  }
  return fromJson<T>(*j, path);
}

// The game's form: a missing or malformed asset is logged and reads as none.
template <Record T>
std::optional<T> tryLoad(engine::Assets& assets, std::string_view path) {
  try {
    return loadOrThrow<T>(assets, path);
  } catch (const ConfigError& e) {
    engine::log::error(e.what());
    return std::nullopt;
  }
}

// "Config/Level_" + n for the saved mini-game level: n = level - 1, and 0 after the last level
// (saved level -1).
std::string levelAssetPath(int savedLevel);

}  // namespace config

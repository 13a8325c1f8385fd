#pragma once
// Checks tables about to be imported against the game's rules before any of them is written: each
// must read as its table type, and the configuration with them in place must pass the validator.
// Only problems of the tables being imported count; assets of the folder that do not load are
// left out of the cross-table rules (and named in a note).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lib/table_import.h"

namespace tools {

struct PlannedAsset {
  const ImportJob* job;
  const nlohmann::json* asset;  // {"dataArray": [...]} as it would be written
};

struct ImportCheck {
  std::vector<std::string> problems;  // each names the asset, row and field
  std::vector<std::string> notes;
};

ImportCheck checkPlannedAssets(const std::vector<PlannedAsset>& planned, const std::filesystem::path& assetRoot);

}  // namespace tools

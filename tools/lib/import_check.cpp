/*
 * Tries planned tables out in memory before they are imported. The configuration under assetRoot
 * is loaded as far as it loads, each planned asset is parsed over its slot in that set, and the
 * validator then runs once over the result, so rules between two planned tables see both new
 * versions. Parse failures and findings about replaced slots become problems; limits of the check
 * become notes.
 */
#include "tools/lib/import_check.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "core/config/config_load.h"
#include "core/config/config_set.h"
#include "core/config/validator.h"
#include "engine/assets.h"
#include "tools/lib/shipped_tables.h"

namespace tools {

namespace {

bool isTablePath(config::ConfigSet& set, std::string_view path) {
  bool found = false;
  // Or-ed, so a later table that does not match cannot reset found.
  config::forEachTable(set, [&](std::string_view p, auto&) { found = found || p == path; });
  return found;
}

}  // namespace

ImportCheck checkPlannedAssets(const std::vector<PlannedAsset>& planned, const std::filesystem::path& assetRoot) {
  ImportCheck out;
  engine::Assets assets(assetRoot);
  std::map<std::string, std::string, std::less<>> unloaded;
  config::ConfigSet set = config::loadConfigSetPartly(assets, unloaded);

  std::map<std::string, std::string> checked;  // table slot in the set -> the asset written there
  for (const PlannedAsset& p : planned) {
    const std::string path = "Release/" + p.job->AssetName;
    // A job's own asset name is checked as the shipped table of the same kind.
    std::string slot = path;
    if (!isTablePath(set, slot)) {
      slot.clear();
      // The loop has no break, so the last shipped job of a kind wins: a 任务表 asset under a name of
      // its own is tried in the slot Release/RenWu3.
      for (const auto& shipped : shippedImportJobs())
        if (shipped.Shows == p.job->Shows) slot = "Release/" + shipped.AssetName;
    }
    if (slot.empty() || !isTablePath(set, slot)) {
      out.notes.push_back(fmt::format("{}: the game loads no table of kind {}; only its cells were checked", path,
                                      kindName(p.job->Shows)));
      continue;
    }
    config::forEachTable(set, [&](std::string_view s, auto& table) {
      if (s != slot) return;
      try {
        // The slot's own type selects the row type to parse. If fromJson throws, the assignment
        // never happens and the table loaded before stays in the set.
        table = config::fromJson<std::remove_reference_t<decltype(table)>>(*p.asset, path);
        checked[slot] = path;
      } catch (const config::ConfigError& e) {
        out.problems.push_back(e.what());
      }
    });
    unloaded.erase(slot);
  }

  size_t skipped = 0;
  for (const config::ConfigIssue& issue : config::validate(set)) {
    auto it = checked.find(issue.asset);
    if (it == checked.end()) continue;
    // A rule against an asset that is not there cannot be judged (a folder holding a few tables).
    bool involvesUnloaded = false;
    for (const auto& [path, why] : unloaded) involvesUnloaded = involvesUnloaded || issue.message.find(path) != std::string::npos;
    if (involvesUnloaded) {
      ++skipped;
      continue;
    }
    std::string text = issue.text();
    // The validator knows the slot alone, so the planned asset's own path is put in front.
    if (it->second != issue.asset) text = it->second + " (as " + text + ")";
    out.problems.push_back(text);
  }
  if (!unloaded.empty()) {
    std::string names;
    for (const auto& [path, why] : unloaded) names += (names.empty() ? "" : ", ") + path;
    out.notes.push_back(fmt::format("rules across tables were checked without the assets that do not load ({} "
                                    "finding{} against them left out): {}",
                                    skipped, skipped == 1 ? "" : "s", names));
  }
  return out;
}

}  // namespace tools

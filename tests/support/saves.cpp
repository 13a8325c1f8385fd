/*
 * Prepares saves for tests by two routes. One lets the station program write its own defaults in a
 * short headless run and then lays the given keys over them; the other fills a store directly.
 * Either way the result is that of the final commit.
 */
#include "support/saves.h"

#include <fmt/format.h>

#include "engine/prefs_store.h"
#include "support/run_command.h"

namespace test_support {

SaveKeys pastTheTutorial() {
  SaveKeys keys = {{"X_StartManHua", 1}};
  for (int step = 1; step <= 7; ++step) keys.emplace_back("X_StartXinShou1" + std::to_string(step), 1);
  return keys;
}

bool newSaveWith(const std::filesystem::path& dataDir, const SaveKeys& keys) {
  const std::string line = fmt::format("'{}/station' --headless --seconds 1 --time-site none --data-dir '{}'",
                                       STATION_TOOL_DIR, dataDir.string());
  if (runCommand(line).code != 0) return false;
  auto store = engine::PrefsStore::open(dataDir / "prefs.sqlite");
  if (!store) return false;
  // The program has exited by now, so its own writes are finished before these keys go in.
  for (const auto& [k, v] : keys) store->setInt(k, v);
  return store->commit();
}

bool writeSave(const std::filesystem::path& file, const SaveKeys& keys, int filler) {
  std::filesystem::create_directories(file.parent_path());
  auto store = engine::PrefsStore::open(file);
  if (!store) return false;
  store->setInt("PlayerGoCanSee", 3);
  for (const auto& [k, v] : keys) store->setInt(k, v);
  for (int i = 0; i < filler; ++i) store->setString(fmt::format("zz_note_{:04}", i), std::string(100, 'n'));
  return store->commit();
}

}  // namespace test_support

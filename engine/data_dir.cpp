/*
 * Builds the save folder's path from the first source that is set and not empty, ending with the
 * working directory; it creates nothing on disk.
 */
#include "engine/data_dir.h"

#include <cstdlib>

namespace engine {
std::filesystem::path dataDir(const std::optional<std::filesystem::path>& chosen) {
  if (chosen && !chosen->empty()) return *chosen;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "station";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "station";
  return std::filesystem::current_path() / "station-data";
}
}  // namespace engine

/*
 * Builds a mini-game level's asset path: saved level 3 gives "Config/Level_2", while 1 and -1 both
 * give "Config/Level_0".
 */
#include "core/config/config_load.h"

namespace config {

std::string levelAssetPath(int savedLevel) {
  int n = savedLevel == -1 ? 0 : savedLevel - 1;
  return "Config/Level_" + std::to_string(n);
}

}  // namespace config

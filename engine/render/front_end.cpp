#include "engine/render/front_end.h"

#include <cstdlib>

#include "engine/assets.h"
#include "engine/world.h"

namespace engine::render {

std::filesystem::path interfaceFont(World& world) {
  if (const char* env = std::getenv("STATION_FONT"); env && *env) return env;
  if (Assets* assets = world.assets(); assets && assets->exists("Settings/Font"))
    if (auto j = assets->json("Settings/Font"); j && j->is_object() && j->contains("file") && (*j)["file"].is_string())
      return (*j)["file"].get<std::string>();
  return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

}  // namespace engine::render

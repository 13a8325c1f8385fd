/*
 * Settles which font files serve interface text and colour emoji, both through one lookup that
 * tries three sources in turn.
 */
#include "engine/render/front_end.h"

#include <cstdlib>

#include "engine/assets.h"
#include "engine/world.h"

namespace engine::render {

namespace {

std::filesystem::path fontSetting(World& world, const char* env, const char* field, const char* fallback) {
  // An empty variable counts as unset, so the lookup goes on to the asset.
  if (const char* v = std::getenv(env); v && *v) return v;
  if (Assets* assets = world.assets(); assets && assets->exists("Settings/Font"))
    if (auto j = assets->json("Settings/Font"); j && j->is_object() && j->contains(field) && (*j)[field].is_string())
      return (*j)[field].get<std::string>();
  // Also reached when the field is missing or not a string.
  return fallback;
}

}  // namespace

std::filesystem::path interfaceFont(World& world) {
  return fontSetting(world, "STATION_FONT", "file", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

std::filesystem::path emojiFont(World& world) {
  return fontSetting(world, "STATION_EMOJI_FONT", "emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
}

}  // namespace engine::render

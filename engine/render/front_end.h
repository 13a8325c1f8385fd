#pragma once
// The desktop front-end, as the station program sees it: a window that plays the world in real
// time, or an off-screen picture for a screenshot. Declared here without SDL so that the program
// and the game never include it; built from engine/render/sdl/ (or, where SDL is missing, a stand-in
// that explains what to install).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

namespace render {

struct FrontEndRun {
  // Stop after this many simulated seconds (a window otherwise runs until it is closed).
  std::optional<double> seconds;
  // Run headless, as fast as the machine allows, and write the last frame here as a PNG.
  std::optional<std::filesystem::path> screenshot;
  int width = 540, height = 960;
  bool software = false;  // the software renderer even where a GPU is there
  // A line about the game, printed every simulated ten seconds in a window.
  std::function<std::string(World&)> summary;
};

// Runs the world in the front-end. Returns the program's exit code (0, or 1 with one message on
// standard error naming what is missing: a display, a library, the font).
int runFrontEnd(World& world, const FrontEndRun& run);

// The interface font: $STATION_FONT, else "file" of the asset Settings/Font, else the font
// Debian's fonts-wqy-microhei installs.
std::filesystem::path interfaceFont(World& world);

// The colour emoji font icons are drawn from: $STATION_EMOJI_FONT, else "emoji" of the asset
// Settings/Font, else the font Debian's fonts-noto-color-emoji installs.
std::filesystem::path emojiFont(World& world);

}  // namespace render
}  // namespace engine

#pragma once
// What the composition root needs of the mini-game: for a replay, closing the play screen,
// building the level again, applying the level's lighting and starting the countdown; at the end
// of its start-up, the station hall's lighting. The
// mini-game points these at its own when its scene objects wake; until then a replay does
// nothing. One per world, so every world starts unlinked.
#include <functional>
#include <string>

namespace engine {
class World;
}

// The lighting preset of the station hall, applied at start-up, when the HUD first shows and when
// the player comes back from a match.
inline constexpr int kHallLighting = 8;

struct MiniGameLinks {
  explicit MiniGameLinks(engine::World&) {}

  std::function<void()> closePlayScreen;
  // Builds the match from the level's scene template; false when the level could not be built
  // (the player is then back in the hall).
  std::function<bool(const std::string& sceneTemplate)> buildLevel;
  // Set by the scene's lights (the mini-game's LightCanToMeClose) when they wake, and by nothing else.
  std::function<void(int preset)> lightingPreset;
  std::function<void()> startCountdown;
};

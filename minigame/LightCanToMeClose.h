#pragma once
// The scene's lighting presets. The hall, the race's levels and the skin stage share one scene and
// one set of seventeen light objects; InsCanShows switches the whole scene to one preset: which
// lights are shown, fog on or off, the fog's colour and density and the ambient colour. It sits on
// the composition root's object; callers reach it through applyLightingPreset.
//
//   preset 8          the station hall
//   1, 2              the two kinds of level scenery
//   5, 6, 7           the skin stage: train, character, weapon
//   0, 3, 4, other    the default lights (an unknown preset leaves light15 as it was)
#include <array>

#include "core/MiniGameLinks.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class World;
}

class LightCanToMeClose : public engine::Component {
 public:
  static constexpr int kLightCount = 17;
  // The preset of the station hall; the skin stage's three settings.
  static constexpr int kHall = kHallLighting;
  static constexpr int kStageTrain = 5;
  static constexpr int kStageCharacter = 6;
  static constexpr int kStageWeapon = 7;

  // light1 .. light17 (index 0 is light1).
  std::array<engine::ObjectRef, kLightCount> lights;
  engine::Color tmpOne{0.7f, 0.75f, 0.8f, 1};  // fog colour of every preset but 1 and 2
  float CanCange = 0.01f;
  engine::Color tmpOne2{0.7f, 0.75f, 0.8f, 1};  // preset 1
  float CanCange2 = 0.01f;
  engine::Color tmpOne3{0.7f, 0.75f, 0.8f, 1};  // preset 2
  float CanCange3 = 0.01f;
  engine::Color tmpMess{0.3f, 0.3f, 0.3f, 1};  // ambient colour of the hall
  engine::Color Ours{0.3f, 0.3f, 0.3f, 1};     // ambient colour of every other preset

  engine::ObjectRef& light(int n) { return lights.at(static_cast<size_t>(n - 1)); }

  void InsCanShows(int LevelId);

 protected:
  void awake() override;
  void readFields(const engine::TemplateFields& fields) override;
};

// The preset through the lighting component on the composition root's object; nothing (logged)
// when the scene has none.
void applyLightingPreset(engine::World& world, int preset);

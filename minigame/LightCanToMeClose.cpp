/*
 * Switches the scene's lights, fog and ambient colour to one numbered preset. presetFor turns the
 * number into a light mask and fog choices, and InsCanShows writes these to the light objects and
 * the engine's lighting service, using the colours and densities read from the component's
 * template. awake publishes the switch as the lightingPreset link, which runs through
 * applyLightingPreset and looks the component up at each call, so no pointer to it is kept.
 */
#include "minigame/LightCanToMeClose.h"

#include <string>

#include "core/GameMain.h"
#include "core/MiniGameLinks.h"
#include "engine/component_registry.h"
#include "engine/lighting.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"

ENGINE_COMPONENT(LightCanToMeClose);

namespace {

// Bit 0 stays unused: lights({4, 5, 6}) gives 16 + 32 + 64 = 112.
constexpr unsigned lights(std::initializer_list<int> numbers) {
  unsigned mask = 0;
  for (int n : numbers) mask |= 1u << n;
  return mask;
}

// Which lights each preset shows (bit n for light n).
struct Preset {
  unsigned on;
  bool fog;
  int fogSet;  // 0 the shared fog, 1 preset 1's, 2 preset 2's
  bool hallAmbient;
  bool keepLight15;
};

Preset presetFor(int id) {
  switch (id) {
    case 1: return {lights({4, 5, 6}), true, 1, false, false};
    case 2: return {lights({7, 8, 9}), true, 2, false, false};
    case 5: return {lights({10, 11}), false, 0, false, false};
    case 6: return {lights({12, 13, 16}), false, 0, false, false};
    case 7: return {lights({12, 15}), false, 0, false, false};
    case 8: return {lights({17}), true, 0, true, false};
    case 0:
    case 3:
    case 4: return {lights({1, 2, 3}), true, 0, false, false};
    default: return {lights({1, 2, 3}), true, 0, false, true};
  }
}

}  // namespace

void LightCanToMeClose::readFields(const engine::TemplateFields& f) {
  for (int n = 1; n <= kLightCount; ++n) light(n) = f.object("light" + std::to_string(n));
  f.read("tmpOne", tmpOne);
  f.read("CanCange", CanCange);
  f.read("tmpOne2", tmpOne2);
  f.read("CanCange2", CanCange2);
  f.read("tmpOne3", tmpOne3);
  f.read("CanCange3", CanCange3);
  f.read("tmpMess", tmpMess);
  f.read("Ours", Ours);
}

void LightCanToMeClose::awake() {
  // The composition root applies the hall's preset at the end of its own creation step; this
  // component sits before it on the same object, so the link is there by then.
  engine::World* w = &world();
  world().service<MiniGameLinks>().lightingPreset = [w](int preset) { applyLightingPreset(*w, preset); };
}

void LightCanToMeClose::InsCanShows(int LevelId) {
  const Preset p = presetFor(LevelId);
  auto& lighting = world().service<engine::Lighting>();
  if (p.hallAmbient) lighting.ambientLight = tmpMess;
  for (int n = 1; n <= kLightCount; ++n) {
    // Skipped before the mask is tested, since the default mask has no bit 15 and would switch the
    // light off.
    if (n == 15 && p.keepLight15) continue;
    bool on = (p.on >> n) & 1u;
    if (engine::GameObject* o = light(n).get()) o->setActive(on);
  }
  lighting.fog = p.fog;
  // Colour and density are written even when fog is off, so presets 5 to 7 leave the shared values
  // behind.
  lighting.fogColor = p.fogSet == 1 ? tmpOne2 : p.fogSet == 2 ? tmpOne3 : tmpOne;
  lighting.fogDensity = p.fogSet == 1 ? CanCange2 : p.fogSet == 2 ? CanCange3 : CanCange;
  if (!p.hallAmbient) lighting.ambientLight = Ours;
}

void applyLightingPreset(engine::World& world, int preset) {
  LightCanToMeClose* lights = nullptr;
  // The root counts only when it lives in the world asked for; otherwise another world's lights
  // would change.
  if (GameMain::Ins && &GameMain::Ins->world() == &world) lights = GameMain::Ins->getComponent<LightCanToMeClose>();
  if (!lights) {
    engine::log::warning("lighting: the composition root has no LightCanToMeClose; preset " +
                         std::to_string(preset) + " not applied");
    return;
  }
  lights->InsCanShows(preset);
}

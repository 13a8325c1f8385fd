/*
 * Works through the list of buttons at most one press a frame: update waits out the gap, asks
 * pressable whether a click at the button's centre would reach it, and only then presses and moves
 * next_ on. A button that is not ready is tried again the next frame, so one that never shows
 * holds back all later presses and the keys. The gap and the timed holds are both counted from
 * last_, the time of the latest press.
 */
#include "app/assembly/PressScript.h"

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_testing.h"
#include "engine/world.h"

ENGINE_COMPONENT(PressScript);

namespace {

constexpr const char* kMain = "GameScene/Canvas/Main/";

std::string fullPath(const std::string& p) { return p.rfind("GameScene/", 0) == 0 ? p : kMain + p; }

// Shown, taking presses and what a finger at its centre would press (not covered, not sliding
// in under something else): the press cannot then fail.
bool pressable(engine::World& world, const std::string& path) {
  engine::GameObject* o = engine::findByPath(world, path);
  if (!o || !o->activeInHierarchy()) return false;
  engine::Button* b = o->getComponent<engine::Button>();
  engine::RectTransform* rt = engine::RectTransform::of(*o);
  if (!b || !b->enabled() || !b->isInteractable() || !engine::CanvasGroup::interactableAt(*o) || !rt) return false;
  const engine::Vec2 c = rt->screenRect().center();
  const auto& screen = world.screen();
  if (c.x < 0 || c.y < 0 || c.x > screen.width || c.y > screen.height) return false;
  // The topmost object need not be the button itself, so the comparison is with the object that
  // would take the press and the click from it.
  engine::GameObject* top = world.service<engine::EventSystem>().topmostAt(c);
  return top && engine::EventSystem::pressTargetFor(top) == o && engine::EventSystem::clickTargetFor(top) == o;
}

}  // namespace

std::vector<std::string> PressScript::keysHeld() const {
  std::vector<std::string> held;
  if (!done()) return held;
  const double since = world().time() - last_;
  for (const Hold& h : keys)
    if (h.seconds < 0 || since < h.seconds) held.push_back(h.key);
  return held;
}

void PressScript::update() {
  engine::World& w = world();
  if (done()) {
    // last_ starts at -1e9 so that the first press need not wait; without presses that value would
    // make a 2-second hold look long over, so the first update replaces it.
    if (presses.empty() && last_ < -1e8) last_ = w.time();  // nothing to press: the holds start now
    return;
  }
  if (w.time() - last_ < gapSeconds) return;
  const std::string path = fullPath(presses[next_]);
  if (!pressable(w, path)) return;
  std::string why;
  if (!engine::pressButton(w, path, &why)) return;
  engine::log::info("press script: pressed " + path);
  last_ = w.time();
  ++next_;
}

namespace assembly {

PressScript* playPressScript(engine::World& world, std::vector<std::string> presses, std::vector<PressScript::Hold> keys) {
  if (presses.empty() && keys.empty()) return nullptr;
  engine::GameObject& o = world.createObject("PressScript");
  auto* script = &o.addComponent<PressScript>();
  script->presses = std::move(presses);
  script->keys = std::move(keys);
  return script;
}

}  // namespace assembly

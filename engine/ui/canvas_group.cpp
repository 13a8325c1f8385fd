/*
 * Answers what the groups on an object and its ancestors add up to: a product for alpha, a logical
 * and for the two switches. The three queries share one upward walk and store no result, so a
 * changed group shows at the next query.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

void CanvasGroup::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

void CanvasGroup::readFields(const TemplateFields& f) {
  float a;
  // Goes through setAlpha so that a template value is clamped too.
  if (f.read("alpha", a)) setAlpha(a);
  f.read("interactable", interactable_);
  f.read("blocksRaycasts", blocksRaycasts_);
  f.read("ignoreParentGroups", ignoreParentGroups_);
}

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents.
template <class F>
void forGroups(const GameObject& object, F&& f) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      // The walk stops after the whole object is visited, so other enabled groups beside the
      // ignoring one still count.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::alphaAt(const GameObject& object) {
  float a = 1;
  // Two nested groups at 0.5 give 0.25; no groups give 1.
  forGroups(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
  bool on = true;
  forGroups(object, [&](const CanvasGroup& g) { on = on && g.interactable(); });
  return on;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
  bool on = true;
  forGroups(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts(); });
  return on;
}

}  // namespace engine

/*
 * Decides whether masks let a pointer hit through, testing the point against each enabled mask
 * from the object upward.
 */
#include "engine/ui/mask.h"

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(Mask);
ENGINE_COMPONENT(RectMask);

void Mask::readFields(const TemplateFields& f) { f.read("showMaskGraphic", showMaskGraphic_); }

bool Mask::containsScreenPoint(Vec2 screenPoint) const {
  RectTransform* r = RectTransform::of(gameObject());
  // Without a rectangle the mask contains no point, so while enabled it refuses every hit on or
  // below it.
  return r && r->containsScreenPoint(screenPoint);
}

bool Mask::allowsHitAt(const GameObject& object, Vec2 screenPoint) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (Mask* m : o->getComponents<Mask>())
      if (m->enabled() && !m->containsScreenPoint(screenPoint)) return false;
  return true;
}

}  // namespace engine

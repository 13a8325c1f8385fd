/*
 * Works out where the hole lies on screen and refuses pointer hits inside it. The hole is computed
 * again at each hit test, so it needs no update when the target or the mask moves.
 */
#include "engine/ui/hole_mask.h"

#include <algorithm>
#include <vector>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(HoleMask);

void HoleMask::readFields(const TemplateFields& f) {
  Graphic::readFields(f);
  if (f.has("target")) target_ = f.component<RectTransform>("target");
  std::vector<float> h;
  if (f.read("hole", h)) {
    if (h.size() != 4 || h[2] < 0 || h[3] < 0) f.fail("hole", "must be [x, y, width, height] with a size of 0 or more");
    hole_ = Rect{h[0], h[1], h[2], h[3]};
  }
}

RectTransform* HoleMask::target() const { return target_.get(); }
void HoleMask::setTarget(RectTransform* target) { target_ = target; }
void HoleMask::setHole(Rect ownUnits) { hole_ = ownUnits; }

std::optional<Rect> HoleMask::holeScreenRect() const {
  // A live target wins over a fixed hole.
  if (RectTransform* t = target_.get()) return t->screenRect();
  if (!hole_) return std::nullopt;
  Vec3 a = rectTransform().localToWorld(hole_->min());
  Vec3 b = rectTransform().localToWorld(hole_->max());
  // A mirrored or turned mask can swap the corners; unsorted, they would give a negative size that
  // contains no point.
  return Rect::fromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

bool HoleMask::acceptsHit(Vec2 screenPoint) const {
  auto hole = holeScreenRect();
  return !(hole && hole->contains(screenPoint));
}

}  // namespace engine

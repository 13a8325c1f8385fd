#pragma once
// A dimming blocker with a see-through hole: it catches the pointer everywhere over its rectangle
// except inside the hole, where clicks reach the control below. The tutorial lays one over the
// screen and aims the hole at the control it wants pressed.
//
// Template fields: the graphic's ("color", "raycastTarget") and "target" ({ "ref": path } to an
// object with a rectangle: the hole follows that rectangle on screen), "hole" [x, y, width, height]
// (a fixed hole in the mask's own units, relative to its pivot, used while there is no target).
//
// A mask whose target is gone and that has no fixed hole blocks everything.
#include <optional>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine {

class HoleMask : public Graphic {
 public:
  RectTransform* target() const;
  void setTarget(RectTransform* target);
  void clearTarget() { target_ = {}; }
  void setHole(Rect ownUnits);
  void clearHole() { hole_.reset(); }
  // The hole on screen: the target's screen rectangle, else the fixed hole; none without either.
  std::optional<Rect> holeScreenRect() const;

  bool acceptsHit(Vec2 screenPoint) const override;

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  Ref<RectTransform> target_;
  std::optional<Rect> hole_;
};

}  // namespace engine

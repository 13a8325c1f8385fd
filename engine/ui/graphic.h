#pragma once
// The base of everything the interface draws: a colour and whether it catches pointer input.
//
// Template fields (every graphic): "color" [r, g, b] or [r, g, b, a], "raycastTarget" (bool).
//
// A graphic that is a raycast target catches the pointer over its rectangle, even when fully
// transparent, and keeps it from whatever lies below. Fading moves the colour's alpha.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {

class RectTransform;

class Graphic : public Component, public Fadeable {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  float alpha() const override { return color_.a; }
  void setAlpha(float a) override { color_.a = a; }
  // The colour's alpha times the alpha of every canvas group above.
  float effectiveAlpha() const;

  RectTransform& rectTransform() const;
  // A further test after the rectangle has been hit; a hole mask lets its hole through.
  virtual bool acceptsHit(Vec2 screenPoint) const { return true; }

 protected:
  void awake() override;
  void readFields(const TemplateFields& fields) override;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine

#pragma once
// A mask clips what lies below it to its own rectangle: children outside it are neither seen nor
// hit. RectMask is the same clip for a mask without a graphic of its own.
//
// Template fields: Mask "showMaskGraphic" (bool: whether the mask's own graphic is drawn);
// RectMask none.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class GameObject;

class Mask : public Component {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void setShowMaskGraphic(bool on) { showMaskGraphic_ = on; }
  // Whether every enabled mask on the object and above it contains the screen point.
  static bool allowsHitAt(const GameObject& object, Vec2 screenPoint);
  bool containsScreenPoint(Vec2 screenPoint) const;

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  bool showMaskGraphic_ = true;
};

class RectMask : public Mask {};

}  // namespace engine

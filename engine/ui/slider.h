#pragma once
// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider's rectangle.
//
// Template fields: the selectable's ("interactable", "targetGraphic") and "minValue", "maxValue",
// "value", "wholeNumbers" (bool), "direction" ("LeftToRight", "RightToLeft", "BottomToTop",
// "TopToBottom"), "fillRect" and "handleRect" ({ "ref": path } to objects with a rectangle).
//
// The fill rectangle's anchors cover the part from the start to the value; the handle's anchors
// sit at the value. Listeners are added by code.
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection d);

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners hear a change.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);
  Listeners<float>& onValueChanged() { return onValueChanged_; }

  RectTransform* fillRect() const;
  RectTransform* handleRect() const;
  void setFillRect(RectTransform* r);
  void setHandleRect(RectTransform* r);

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  void apply(float v, bool notify);
  void setFromPointer(Vec2 screenPoint);
  void updateVisuals();
  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_, handle_;
  Listeners<float> onValueChanged_;
};

}  // namespace engine

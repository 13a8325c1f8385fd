/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle rectangle.
 * Each new value goes through apply, which limits it, stores it, updates the rectangles and then
 * notifies. Pointer events get there by way of setFromPointer, which turns a screen point into a
 * fraction of the slider's length.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(Slider);

void Slider::readFields(const TemplateFields& f) {
  Selectable::readFields(f);
  f.read("minValue", min_);
  f.read("maxValue", max_);
  f.read("wholeNumbers", wholeNumbers_);
  readEnumField(f, "direction", direction_,
                {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                 {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});
  if (f.has("fillRect")) fill_ = f.component<RectTransform>("fillRect");
  if (f.has("handleRect")) handle_ = f.component<RectTransform>("handleRect");
  // Read after the limits and wholeNumbers, because apply fits the value to them. Without a
  // "value" field the current value is fitted to the new range, and listeners are not told either
  // way.
  float v = value_;
  f.read("value", v);
  apply(v, false);
}

RectTransform* Slider::fillRect() const { return fill_.get(); }
RectTransform* Slider::handleRect() const { return handle_.get(); }
void Slider::setFillRect(RectTransform* r) {
  fill_ = r;
  updateVisuals();
}
void Slider::setHandleRect(RectTransform* r) {
  handle_ = r;
  updateVisuals();
}

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  apply(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  apply(value_, true);
}

void Slider::setDirection(SliderDirection d) {
  direction_ = d;
  updateVisuals();
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

void Slider::apply(float v, bool notify) {
  // The limits may be given in descending order, but std::clamp needs them ascending.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // A NaN would pass through the clamp and differ even from itself, so it would count as a change
  // each time.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  updateVisuals();
  // Invoked last, so listeners find the value and the rectangles already up to date.
  if (changed && notify) onValueChanged_.invoke(v);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) { setValue(lerp(min_, max_, std::clamp(n, 0.0f, 1.0f))); }

void Slider::updateVisuals() {
  float n = normalizedValue();
  bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
  bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  // Replaces only the coordinate along the slider and keeps the anchors set across it.
  auto axisSet = [&](Vec2 v, float value) { return horizontal ? Vec2{value, v.y} : Vec2{v.x, value}; };
  if (RectTransform* fill = fill_.get()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // At n = 0.25 a reversed fill spans 0.75 to 1, any other 0 to 0.25.
    if (reversed)
      fill->setAnchors(axisSet(lo, 1 - n), axisSet(hi, 1));
    else
      fill->setAnchors(axisSet(lo, 0), axisSet(hi, n));
  }
  if (RectTransform* handle = handle_.get()) {
    float at = reversed ? 1 - n : n;
    handle->setAnchors(axisSet(handle->anchorMin(), at), axisSet(handle->anchorMax(), at));
  }
}

void Slider::setFromPointer(Vec2 screenPoint) {
  RectTransform* rt = RectTransform::of(gameObject());
  if (!rt) return;
  auto local = rt->screenToLocal(screenPoint);
  if (!local) return;
  Rect r = rt->rect();
  bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
  float length = horizontal ? r.width : r.height;
  if (length <= 0) return;
  // The local point is relative to the pivot, so the rectangle's start is subtracted: 200 wide
  // with a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left. Points
  // past the ends are clamped in setNormalizedValue.
  float n = horizontal ? (local->x - r.x) / r.width : (local->y - r.y) / r.height;
  if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) n = 1 - n;
  setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& e) {
  if (e.button == 0 && isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (e.button == 0 && isInteractable()) setFromPointer(e.position);
}

}  // namespace engine

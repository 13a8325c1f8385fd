#pragma once
// A scroll view: dragging moves its content inside its viewport, along the axes that are on.
//
// Template fields: "content" and "viewport" ({ "ref": path } to objects with a rectangle; the
// viewport defaults to the scroll view's own rectangle), "horizontal", "vertical", "inertia"
// (bools), "decelerationRate" (velocity kept per second while coasting, 0..1), "scrollSensitivity"
// (viewport units a wheel notch moves the content; 0 leaves the wheel alone).
//
// The content is held inside the viewport (a content smaller than the viewport stays where its
// pivot puts it); after a drag it coasts with the drag's velocity when inertia is on. The wheel
// turned towards the person shows what lies below, as on a page. Normalized
// positions run 0..1 from the left and from the bottom. A drag that starts on a button inside the
// view scrolls and does not click the button.
#include "engine/math.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler, public ScrollHandler {
 public:
  RectTransform* content() const;
  void setContent(RectTransform* r);
  // The viewport, or the scroll view's own rectangle when none is set.
  RectTransform* viewport() const;
  void setViewport(RectTransform* r);
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void setVertical(bool on) { vertical_ = on; }
  bool inertia() const { return inertia_; }
  void setInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float r) { deceleration_ = r; }
  float scrollSensitivity() const { return sensitivity_; }
  void setScrollSensitivity(float units) { sensitivity_ = units; }
  // Canvas units per second of the content in the viewport.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float x);
  void setVerticalNormalizedPosition(float y);
  // Stops coasting.
  void stopMovement() { velocity_ = {}; }
  Listeners<Vec2>& onValueChanged() { return onValueChanged_; }

  // The content's bounds and the viewport's rectangle, both in the viewport's own units.
  Rect contentBounds() const;
  Rect viewBounds() const;

  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void onScroll(const PointerEvent& e) override;

 protected:
  void lateUpdate() override;
  void readFields(const TemplateFields& fields) override;

 private:
  // Moves the content by delta viewport units on the enabled axes, then holds it inside.
  void moveContent(Vec2 delta, bool clampToView = true);
  Vec2 clampOffset() const;
  Ref<RectTransform> content_, viewport_;
  bool horizontal_ = true, vertical_ = true, inertia_ = true;
  float deceleration_ = 0.135f;
  float sensitivity_ = 60;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 lastPointerLocal_;
  Vec2 movedThisFrame_;
  Listeners<Vec2> onValueChanged_;
};

}  // namespace engine

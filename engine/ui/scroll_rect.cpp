/*
 * Slides a content rectangle under a viewport in answer to drags, the wheel, coasting and code.
 * Both rectangles are compared in the viewport's own units, and the scroll position is kept
 * nowhere but in the content's transform: normalized positions are worked out from it on each
 * read. Drags, wheel steps and coasting go through moveContent, which drops switched-off axes,
 * clamps and notifies, while the normalized setters shift the content directly. Drag events sum
 * their motion in movedThisFrame_, and lateUpdate turns that sum into the velocity that carries on
 * after the drag ends.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(ScrollRect);

void ScrollRect::readFields(const TemplateFields& f) {
  if (f.has("content")) content_ = f.component<RectTransform>("content");
  if (f.has("viewport")) viewport_ = f.component<RectTransform>("viewport");
  f.read("horizontal", horizontal_);
  f.read("vertical", vertical_);
  f.read("inertia", inertia_);
  // lateUpdate raises this to the power of the frame time, so a value above 1 would make coasting
  // speed up instead of dying down.
  if (f.read("decelerationRate", deceleration_)) deceleration_ = std::clamp(deceleration_, 0.0f, 1.0f);
  f.read("scrollSensitivity", sensitivity_);
}

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::setContent(RectTransform* r) { content_ = r; }
RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return RectTransform::of(gameObject());
}
void ScrollRect::setViewport(RectTransform* r) { viewport_ = r; }

Rect ScrollRect::viewBounds() const {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return {};
  // Going through world corners takes in the content's own scale and rotation; a turned content
  // yields the upright box around it.
  auto corners = c->worldCorners();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& w : corners) {
    Vec3 p = v->transform().inverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::fromMinMax(lo, hi);
}

namespace {
// Moves the content's transform by a delta given in the viewport's units.
void shift(RectTransform& content, RectTransform& viewport, Vec2 delta) {
  const Transform& vt = viewport.transform();
  // Subtracting the transformed origin cancels the viewport's position and leaves only its
  // rotation and scale, as a delta needs. The same is done below with the parent, because
  // localPosition is in the parent's units.
  Vec3 worldDelta = vt.transformPoint({delta.x, delta.y, 0}) - vt.transformPoint({0, 0, 0});
  Transform& ct = content.transform();
  Vec3 at = ct.position();
  Vec3 local = worldDelta;
  if (Transform* p = ct.parent()) local = p->inverseTransformPoint(at + worldDelta) - p->inverseTransformPoint(at);
  ct.setLocalPosition(ct.localPosition() + local);
}
}  // namespace

// Returns the shift that brings the content back to the view's edges, or zero on an axis that is
// off or already in line. With a view from 0 to 100, a content from 20 to 320 gives -20, and one
// from -250 to 50 gives 50.
Vec2 ScrollRect::clampOffset() const {
  RectTransform* c = content();
  if (!c) return {};
  Rect b = contentBounds(), v = viewBounds();
  Vec2 pivot = c->pivot();
  // A content smaller than the view counts as view-sized, placed where its pivot puts it.
  if (b.width < v.width) {
    // For a view from -50 to 50 and a content 40 wide with pivot 0 whose left edge is at -50, the
    // centre is -30 and cx becomes -30 + 60 * 0.5 = 0. The widened box then matches the view, so
    // the content rests at the left.
    float cx = b.center().x - (v.width - b.width) * (pivot.x - 0.5f);
    b.x = cx - v.width * 0.5f;
    b.width = v.width;
  }
  if (b.height < v.height) {
    float cy = b.center().y - (v.height - b.height) * (pivot.y - 0.5f);
    b.y = cy - v.height * 0.5f;
    b.height = v.height;
  }
  Vec2 off;
  if (horizontal_) {
    if (b.x > v.x) off.x = v.x - b.x;
    else if (b.xMax() < v.xMax()) off.x = v.xMax() - b.xMax();
  }
  if (vertical_) {
    if (b.y > v.y) off.y = v.y - b.y;
    else if (b.yMax() < v.yMax()) off.y = v.yMax() - b.yMax();
  }
  return off;
}

void ScrollRect::moveContent(Vec2 delta, bool clampToView) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  Vec2 before = normalizedPosition();
  if (delta.x != 0 || delta.y != 0) shift(*c, *v, delta);
  if (clampToView) {
    Vec2 off = clampOffset();
    if (std::fabs(off.x) > 1e-4f || std::fabs(off.y) > 1e-4f) {
      shift(*c, *v, off);
      // An axis that had to be corrected has met an edge, so its coasting ends while the other
      // axis carries on.
      if (off.x != 0) velocity_.x = 0;
      if (off.y != 0) velocity_.y = 0;
    }
  }
  Vec2 after = normalizedPosition();
  // Compared after the clamp, so a push that the clamp undoes in full tells no listener.
  if (!(after == before)) onValueChanged_.invoke(after);
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect b = contentBounds(), v = viewBounds();
  auto axis = [](float cMin, float cSize, float vMin, float vSize) {
    // With nothing hidden there is no range to divide by, so the result is just 0 or 1. Otherwise
    // a view 100 wide at 0 over a content 300 wide at -50 gives 50 / 200 = 0.25.
    if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
    return (vMin - cMin) / (cSize - vSize);
  };
  return {axis(b.x, b.width, v.x, v.width), axis(b.y, b.height, v.y, v.height)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  setHorizontalNormalizedPosition(p.x);
  setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Rect b = contentBounds(), view = viewBounds();
  float hidden = b.width - view.width;
  if (hidden <= 0) return;
  Vec2 before = normalizedPosition();
  // The inverse of normalizedPosition: for 0.25 with 200 hidden, the content's left edge must lie
  // 50 before the view's, and the shift is the distance from where it is now.
  shift(*c, *v, {view.x - std::clamp(x, 0.0f, 1.0f) * hidden - b.x, 0});
  if (!(normalizedPosition() == before)) onValueChanged_.invoke(normalizedPosition());
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
  RectTransform* c = content();
  RectTransform* v = viewport();
  if (!c || !v) return;
  Rect b = contentBounds(), view = viewBounds();
  float hidden = b.height - view.height;
  if (hidden <= 0) return;
  Vec2 before = normalizedPosition();
  shift(*c, *v, {0, view.y - std::clamp(y, 0.0f, 1.0f) * hidden - b.y});
  if (!(normalizedPosition() == before)) onValueChanged_.invoke(normalizedPosition());
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  RectTransform* v = viewport();
  if (e.button != 0 || !v || !isActiveAndEnabled()) return;
  auto local = v->screenToLocal(e.position);
  if (!local) return;
  stopMovement();
  dragging_ = true;
  lastPointerLocal_ = *local;
}

void ScrollRect::onDrag(const PointerEvent& e) {
  RectTransform* v = viewport();
  if (!dragging_ || !v) return;
  auto local = v->screenToLocal(e.position);
  if (!local) return;
  Vec2 delta = *local - lastPointerLocal_;
  lastPointerLocal_ = *local;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  // Summed before clamping, since several drag events may arrive in one frame.
  movedThisFrame_ = movedThisFrame_ + delta;
  moveContent(delta);
}

void ScrollRect::onEndDrag(const PointerEvent& e) { dragging_ = false; }

void ScrollRect::onScroll(const PointerEvent& e) {
  if (!isActiveAndEnabled() || dragging_) return;
  // A view that scrolls one way only takes either wheel axis along it.
  Vec2 d{e.scrollDelta.x, -e.scrollDelta.y};
  // A sideways turn of 1 becomes -1 here, the same as a vertical turn of 1 after the sign change
  // above.
  if (vertical_ && !horizontal_ && d.y == 0) d.y = -d.x;
  if (horizontal_ && !vertical_ && d.x == 0) d.x = d.y;
  stopMovement();
  moveContent(d * sensitivity_);
}

void ScrollRect::lateUpdate() {
  float dt = world().clock().unscaledDeltaTime;
  // Guards the division below, and keeps the gathered motion for the next frame that has a length.
  if (dt <= 0) return;
  if (!inertia_) {
    velocity_ = {};
  } else if (dragging_) {
    Vec2 now = movedThisFrame_ / dt;
    // Blends towards the newest speed to even out jitter: a frame of 0.02 s counts for a fifth,
    // one of 0.1 s or more replaces the old velocity. Holding the pointer still lets the velocity
    // fade before release.
    velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10);
  } else if (velocity_.x != 0 || velocity_.y != 0) {
    // The power makes the loss depend on elapsed time and not on the frame count: at 0.135, 13.5%
    // is left after one second. It only approaches zero, hence the cut-off below 1 unit per
    // second.
    float keep = std::pow(deceleration_, dt);
    velocity_ = velocity_ * keep;
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
    moveContent(velocity_ * dt);
  }
  movedThisFrame_ = {};
}

}  // namespace engine

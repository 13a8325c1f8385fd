/*
 * Works out world placements on demand. A change of the local placement marks the transform and
 * its fresh descendants stale, and the next read runs refresh(), which brings the parents up to
 * date first. A refresh sets freshChildren_ on the parent, and invalidation goes down only through
 * that flag, so the two must stay in step or a child would keep an old placement.
 */
#include "engine/transform.h"

#include "engine/object.h"

namespace engine {

void Transform::invalidate() {
  stale_ = true;
  ++version_;
  if (watched_) owner_->collidersChanged(true);
  invalidateChildren();
}

void Transform::invalidateFreshChildren() {
  // Cleared first: after this pass no child is fresh, and a child's next refresh sets it again.
  freshChildren_ = false;
  for (GameObject* child : owner_->children_)
    if (!child->transform_.stale_) child->transform_.invalidate();
}

void Transform::moved() {
  if (stale_) return;  // worked out on the next read
  // A fresh transform has a fresh parent chain, so this is what refresh() would give.
  if (const Transform* p = parent()) {
    if (p->plain_)
      worldPosition_ = p->worldPosition_ + localPosition_;
    else
      worldPosition_ = p->worldPosition_ + p->worldRotation_ * scale(p->worldScale_, localPosition_);
  } else {
    worldPosition_ = localPosition_;
  }
  ++version_;
  if (watched_) owner_->collidersChanged(true);
  invalidateChildren();
}

void Transform::refresh() const {
  const Transform* p = parent();
  if (p) p->freshChildren_ = true;
  if (!p) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    if (p->stale_) p->refresh();
    if (p->plain_) {
      // The same values the turn and scale by one give, without the arithmetic.
      worldPosition_ = p->worldPosition_ + localPosition_;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    } else {
      worldPosition_ = p->worldPosition_ + p->worldRotation_ * scale(p->worldScale_, localPosition_);
      worldRotation_ = p->worldRotation_ * localRotation_;
      worldScale_ = scale(p->worldScale_, localScale_);
    }
  }
  plain_ = worldRotation_ == Quat::identity() && worldScale_ == Vec3::one();
  stale_ = false;
}

// World rotation is parent times local, so the parent's inverse is applied from the left.
void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  setRotationValue((p ? p->rotation().inverse() * world : world).normalized());
}

Vec3 Transform::turnedPoint(Vec3 local) const {
  return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::turnedLocalPoint(Vec3 world) const {
  Vec3 s = worldScale_;
  Vec3 v = worldRotation_.inverse() * (world - worldPosition_);
  // An axis scaled to 0 has lost its coordinate; it reads as 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::translate(Vec3 delta, bool relativeToWorld) {
  if (relativeToWorld)
    setPosition(position() + delta);
  else
    setPosition(position() + rotation() * delta);
}

void Transform::rotate(Vec3 eulerDegrees, bool relativeToWorld) {
  Quat r = Quat::euler(eulerDegrees);
  if (relativeToWorld)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target closer than a millionth of a unit gives no direction, so the rotation stays.
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

}  // namespace engine

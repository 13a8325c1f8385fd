#include "engine/transform.h"

#include "engine/object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().inverse() * (world - position());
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
    localRotation_ = (localRotation_ * r).normalized();
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

}  // namespace engine

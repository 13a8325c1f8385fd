#pragma once
// A scene object's placement: local position, rotation and scale relative to its parent, and the
// world placement derived from the chain of parents. The world placement is kept until the
// object or one of its parents changes (or the object moves to another parent), then worked out
// again on the next read. A move of a fresh object alone (its local position) updates its own
// world position in place; its children are worked out again when next read.
#include <cstdint>
#include <string_view>

#include "engine/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  // Setting what is already there changes nothing (a tween of the scale to itself, a timer).
  void setLocalPosition(Vec3 p) {
    bool same = p == localPosition_;
    localPosition_ = p;
    if (!same) moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) { setRotationValue(q.normalized()); }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { setRotationValue(Quat::euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    bool same = s == localScale_;
    localScale_ = s;
    if (!same) changed();
  }

  Vec3 position() const {
    if (stale_) refresh();
    return worldPosition_;
  }
  void setPosition(Vec3 world);
  Quat rotation() const {
    if (stale_) refresh();
    return worldRotation_;
  }
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  // The world scale, ignoring any skew a rotated parent with non-uniform scale would add.
  Vec3 lossyScale() const {
    if (stale_) refresh();
    return worldScale_;
  }
  // Counts the changes of the world placement: it differs from an earlier reading (taken after
  // a read of the placement) when the object or a parent moved since.
  uint32_t placementVersion() const {
    if (stale_) refresh();
    return version_;
  }

  // Under a parent chain that neither turns nor scales (the hall's people, most of the scene) a
  // point maps by the world position alone.
  Vec3 transformPoint(Vec3 local) const {
    if (stale_) refresh();
    return plain_ ? worldPosition_ + local : turnedPoint(local);
  }
  Vec3 inverseTransformPoint(Vec3 world) const {
    if (stale_) refresh();
    return plain_ ? world - worldPosition_ : turnedLocalPoint(world);
  }
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Moves by delta in local axes (relativeToWorld false) or world axes.
  void translate(Vec3 delta, bool relativeToWorld = false);
  void rotate(Vec3 eulerDegrees, bool relativeToWorld = false);
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

 private:
  friend class GameObject;
  // The local placement changed: this object's world placement and its children's go stale.
  void changed() {
    if (!stale_) invalidate();
  }
  // Only the local position changed: the world turn and scale stay as they are, so a fresh world
  // placement is brought up to date in place (a walker's step reads back at no cost); the
  // children go stale.
  void moved();
  void invalidate();
  // Marks the children stale; those already stale (or never read) cost nothing.
  void invalidateChildren() {
    if (freshChildren_) invalidateFreshChildren();
  }
  void invalidateFreshChildren();
  void refresh() const;
  Vec3 turnedPoint(Vec3 local) const;
  Vec3 turnedLocalPoint(Vec3 world) const;
  void setRotationValue(Quat q) {
    bool same = q == localRotation_;
    localRotation_ = q;
    if (!same) changed();
  }

  // The local placement and the flags fill the first 56 bytes, which the object keeps on one
  // cache line with its parent.
  GameObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  // A stale transform's children are all stale too.
  mutable bool stale_ = true;
  bool watched_ = false;  // the object has colliders: the physics hears of its moves
  // The world rotation is the identity and the world scale one (known while not stale).
  mutable bool plain_ = false;
  // Some child may have a fresh world placement (set when a child refreshes). While it is false
  // every child is stale, so a move need not visit them.
  mutable bool freshChildren_ = false;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  uint32_t version_ = 0;
};

}  // namespace engine

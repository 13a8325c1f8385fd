#pragma once
// Colliders: shapes on scene objects that rays can hit and that touch one another. Placement
// follows the object's transform (position, rotation and the world scale); the object's layer
// and tag are the collider's. A collider takes part while it is enabled on an active object.
//
// Template fields: BoxCollider "center" ([x, y, z], local), "size" ([x, y, z], local, default
// [1, 1, 1]), "isTrigger" (bool); SphereCollider "center", "radius" (>= 0, default 0.5, scaled
// by the largest axis of the world scale), "isTrigger".
//
// The fields read and assign like plain values (`box.size = {1, 2, 1}`, `if (c.isTrigger)`);
// an assignment tells the physics, which keeps the shapes of colliders that neither move nor
// change from one frame to the next.
#include <cstdint>
#include <optional>

#include "engine/internal/collision_shapes.h"
#include "engine/component.h"

namespace engine {

struct RaycastHit;
class Collider;

// A collider's setting: reads as a T, and tells the collider when it is assigned.
template <class T>
class ColliderField {
 public:
  ColliderField(Collider& owner, T value) : owner_(&owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value);
  operator const T&() const { return value_; }  // NOLINT: reads as the value
  const T& get() const { return value_; }

 private:
  Collider* owner_;
  T value_;
};

class Collider : public Component {
 public:
  Collider();

  ColliderField<bool> isTrigger{*this, false};

  // The collider's shape where it stands now.
  virtual WorldShape worldShape() const = 0;
  Bounds bounds() const { return boundsOf(worldShape()); }
  // This collider alone against a ray (enabled or not).
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;
  // Unique for the life of the program; orders colliders by creation.
  uint64_t sequence() const { return sequence_; }

 protected:
  void onEnable() final;
  void onDisable() final;
  void onDestroy() final;

 private:
  friend class Physics;
  template <class>
  friend class ColliderField;
  // A setting changed: the shape, and whether the collider can raise contacts, may differ.
  void fieldChanged();
  // The shape where it stands, kept until the collider or its object changes.
  const WorldShape& cachedShape() const;

  uint64_t sequence_;
  bool listed_ = false;  // held in the physics list of colliders
  bool hasIgnoredPairs_ = false;
  bool counted_ = false;  // counted among its object's colliders
  // What the physics keeps between checks (see physics.cpp).
  uint8_t pending_ = 0;    // in the physics' list of colliders to look at again (Physics::Pending bits)
  bool raiser_ = false;    // a trigger, or on an object with a collision listener
  bool inRaisers_ = false;
  bool indexed_ = false;   // in the physics' grid of quiet colliders
  bool large_ = false;     // too large for the grid: in its list of large ones
  mutable bool shapeFresh_ = false;
  uint32_t stamp_ = 0;
  int32_t cellMin_[3] = {}, cellMax_[3] = {};
  mutable WorldShape shape_;
  mutable Bounds bounds_;
  mutable bool finite_ = false;
};

template <class T>
ColliderField<T>& ColliderField<T>::operator=(const T& value) {
  value_ = value;
  owner_->fieldChanged();
  return *this;
}

class BoxCollider : public Collider {
 public:
  ColliderField<Vec3> center{*this, Vec3{0, 0, 0}};
  ColliderField<Vec3> size{*this, Vec3{1, 1, 1}};
  WorldShape worldShape() const override;

 protected:
  void readFields(const TemplateFields& fields) override;
};

class SphereCollider : public Collider {
 public:
  ColliderField<Vec3> center{*this, Vec3{0, 0, 0}};
  ColliderField<float> radius{*this, 0.5f};
  WorldShape worldShape() const override;

 protected:
  void readFields(const TemplateFields& fields) override;
};

}  // namespace engine

#pragma once
// Colliders: shapes on scene objects that rays can hit and that touch one another. Placement
// follows the object's transform (position, rotation and the world scale); the object's layer
// and tag are the collider's. A collider takes part while it is enabled on an active object.
//
// Template fields: BoxCollider "center" ([x, y, z], local), "size" ([x, y, z], local, default
// [1, 1, 1]), "isTrigger" (bool); SphereCollider "center", "radius" (>= 0, default 0.5, scaled
// by the largest axis of the world scale), "isTrigger".
#include <cstdint>
#include <optional>

#include "engine/collision_shapes.h"
#include "engine/component.h"

namespace engine {

struct RaycastHit;

class Collider : public Component {
 public:
  Collider();

  bool isTrigger = false;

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
  uint64_t sequence_;
  bool listed_ = false;       // held in the physics list of colliders
  bool hasIgnoredPairs_ = false;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  WorldShape worldShape() const override;

 protected:
  void readFields(const TemplateFields& fields) override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  WorldShape worldShape() const override;

 protected:
  void readFields(const TemplateFields& fields) override;
};

}  // namespace engine

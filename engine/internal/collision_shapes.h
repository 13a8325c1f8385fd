#pragma once
// Collider geometry in world space: oriented boxes and spheres, their axis-aligned bounds, exact
// overlap tests between them (separating axes), and where a ray enters them.
//
// Touching counts as overlapping. A ray that starts inside a shape does not hit it (a tap from
// inside a volume should reach what lies beyond, not the volume itself).
#include <optional>

#include "engine/math.h"
#include "engine/ray.h"

namespace engine {

struct WorldShape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes in world space
  Vec3 half;                                          // box: half extents along the axes
  float radius = 0;                                   // sphere

  static WorldShape box(Vec3 center, Quat rotation, Vec3 halfExtents);
  static WorldShape sphere(Vec3 center, float radius);
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  bool contains(Vec3 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
};

Bounds boundsOf(const WorldShape& shape);
bool overlaps(const WorldShape& a, const WorldShape& b);

struct ShapeHit {
  float distance = 0;
  Vec3 point;
  Vec3 normal;  // of the surface the ray enters, pointing out of the shape
};
// Where the ray enters the shape within maxDistance; none when it misses, starts inside, or has
// no direction.
std::optional<ShapeHit> intersect(const Ray& ray, const WorldShape& shape, float maxDistance);

}  // namespace engine

#pragma once
// A half-line in world space: where taps and line-of-sight checks start and the way they go.
#include "engine/math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // unit length, or zero for a ray that hits nothing

  Ray() = default;
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine

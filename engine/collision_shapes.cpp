/*
 * Tests world-space boxes and spheres for overlap and finds where a ray enters them. The
 * WorldShape makers store non-negative sizes, and box axes that are unit length for a unit
 * quaternion; the tests rely on both. overlaps and intersect choose a routine by shape kind, and
 * boundsOf gives the axis-aligned box around either kind. Shapes that just touch count as
 * overlapping, and a ray that starts inside a shape reports no hit.
 */
#include "engine/internal/collision_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Added to the absolute axis products so that two boxes with parallel edges (whose edge cross
// products vanish) are not separated by rounding noise.
constexpr float kParallelSlack = 1e-6f;

float component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Separating axis test: two boxes are apart exactly when their projections are disjoint on one of
// 15 axes, three from each box and nine from edge pairs. The work is done in a's frame, where r
// holds b's axes and t the offset between centres.
bool boxBox(const WorldShape& a, const WorldShape& b) {
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  Vec3 d = b.center - a.center;
  float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
  float ha[3] = {a.half.x, a.half.y, a.half.z};
  float hb[3] = {b.half.x, b.half.y, b.half.z};

  for (int i = 0; i < 3; ++i) {
    // The reach of b along a's axis. Aligned boxes with half size 0.5 and centres 1.2 apart
    // separate here, since 1.2 exceeds 0.5 + 0.5.
    float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + hb[j]) return false;
  }
  // The nine edge-by-edge axes a.axis[i] x b.axis[j].
  for (int i = 0; i < 3; ++i) {
    // A cross product has no part along a.axis[i], so only the other two indices enter. The axis
    // is not normalised, but both sides of the comparison carry the same length factor.
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      float tl = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (tl > ra + rb) return false;
    }
  }
  return true;
}

bool sphereBox(const WorldShape& s, const WorldShape& b) {
  Vec3 d = s.center - b.center;
  Vec3 closest = b.center;
  float h[3] = {b.half.x, b.half.y, b.half.z};
  // Clamping the centre's offset on each axis gives the box point nearest to it. A centre inside
  // the box is its own nearest point, so the distance is 0 and the shapes overlap.
  for (int i = 0; i < 3; ++i) closest += b.axis[i] * std::clamp(dot(d, b.axis[i]), -h[i], h[i]);
  return (s.center - closest).sqrLength() <= s.radius * s.radius;
}

std::optional<ShapeHit> rayBox(const Ray& ray, const WorldShape& b, float maxDistance) {
  float h[3] = {b.half.x, b.half.y, b.half.z};
  Vec3 rel = ray.origin - b.center;
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  Vec3 normal;
  for (int i = 0; i < 3; ++i) {
    float o = dot(rel, b.axis[i]);
    float d = dot(ray.direction, b.axis[i]);
    if (std::fabs(d) < 1e-12f) {
      if (std::fabs(o) > h[i]) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    // From 5 units before a box of half size 1, heading straight at it, o = -5 and d = 1 give
    // entry at 4 and exit at 6. A negative d yields the far face first, hence the swap.
    float t1 = (-h[i] - o) / d, t2 = (h[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      normal = d > 0 ? -b.axis[i] : b.axis[i];
    }
    tExit = std::min(tExit, t2);
    // The ray is inside the box only while inside all three slabs, so the latest entry must not
    // pass the earliest exit.
    if (tEnter > tExit) return std::nullopt;
  }
  if (tEnter < 0 || tEnter > maxDistance) return std::nullopt;  // inside, behind, or too far
  return ShapeHit{tEnter, ray.getPoint(tEnter), normal};
}

std::optional<ShapeHit> raySphere(const Ray& ray, const WorldShape& s, float maxDistance) {
  Vec3 rel = ray.origin - s.center;
  float c = rel.sqrLength() - s.radius * s.radius;
  if (c < 0) return std::nullopt;  // starts inside
  // Solves t² + 2bt + c = 0, which needs a unit direction. From 5 units before a sphere of radius
  // 1, b = -5 and c = 24 leave disc = 1 and t = 5 - 1 = 4.
  float b = dot(rel, ray.direction);
  float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return std::nullopt;
  Vec3 p = ray.getPoint(t);
  Vec3 n = (p - s.center).normalized();
  return ShapeHit{t, p, n};
}

}  // namespace

WorldShape WorldShape::box(Vec3 center, Quat rotation, Vec3 halfExtents) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  // The rotation's matrix columns, cheaper than turning each unit axis by the quaternion.
  const Quat& q = rotation;
  s.axis[0] = {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
  s.axis[1] = {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)};
  s.axis[2] = {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)};
  // Mirroring scale can make these negative; the clamp in sphereBox and the reach sums need them
  // at 0 or more.
  s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  return s;
}

WorldShape WorldShape::sphere(Vec3 center, float radius) {
  WorldShape s;
  s.kind = Kind::Sphere;
  s.center = center;
  s.radius = std::fabs(radius);
  return s;
}

Bounds boundsOf(const WorldShape& s) {
  Vec3 extent;
  if (s.kind == WorldShape::Kind::Sphere) {
    extent = {s.radius, s.radius, s.radius};
  } else {
    float h[3] = {s.half.x, s.half.y, s.half.z};
    float e[3] = {0, 0, 0};
    // Each axis adds its absolute share: a box of half size 1 turned 45 degrees about z reaches
    // 0.707 + 0.707 = 1.414 along x.
    for (int row = 0; row < 3; ++row)
      for (int j = 0; j < 3; ++j) e[row] += std::fabs(component(s.axis[j], row)) * h[j];
    extent = {e[0], e[1], e[2]};
  }
  return {s.center - extent, s.center + extent};
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return boxBox(a, b);
  if (a.kind == K::Sphere && b.kind == K::Sphere) {
    float r = a.radius + b.radius;
    return (a.center - b.center).sqrLength() <= r * r;
  }
  return a.kind == K::Sphere ? sphereBox(a, b) : sphereBox(b, a);
}

std::optional<ShapeHit> intersect(const Ray& ray, const WorldShape& shape, float maxDistance) {
  // A zero direction falls below the threshold, and the negated test turns away a NaN distance as
  // well as a negative one.
  if (ray.direction.sqrLength() < 0.5f || !(maxDistance >= 0)) return std::nullopt;
  return shape.kind == WorldShape::Kind::Box ? rayBox(ray, shape, maxDistance) : raySphere(ray, shape, maxDistance);
}

}  // namespace engine

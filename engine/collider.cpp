#include "engine/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider);
ENGINE_COMPONENT(SphereCollider);

namespace {
std::atomic<uint64_t> g_nextCollider{1};
}

Collider::Collider() : sequence_(g_nextCollider++) {}

void Collider::onEnable() { world().service<Physics>().add(*this); }

// Leaving the list waits for the next contact check, which also sends the exits of a collider
// switched off while touching.
void Collider::onDisable() {}

void Collider::onDestroy() {
  if (hasIgnoredPairs_)
    if (auto* physics = world().findService<Physics>()) physics->forget(*this);
}

std::optional<RaycastHit> Collider::raycast(const Ray& ray, float maxDistance) const {
  auto hit = intersect(ray, worldShape(), maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{Ref<Collider>(this), hit->point, hit->normal, hit->distance};
}

WorldShape BoxCollider::worldShape() const {
  const Transform& t = transform();
  Vec3 lossy = t.lossyScale();
  Quat rotation = t.rotation();
  Vec3 c = t.position();
  if (center != Vec3::zero()) c += rotation * scale(lossy, center);
  return WorldShape::box(c, rotation, scale(lossy, size) * 0.5f);
}

void BoxCollider::readFields(const TemplateFields& f) {
  f.read("center", center);
  f.read("size", size);
  f.read("isTrigger", isTrigger);
}

WorldShape SphereCollider::worldShape() const {
  const Transform& t = transform();
  Vec3 lossy = t.lossyScale();
  float largest = std::max({std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)});
  Vec3 c = t.position() + t.rotation() * scale(lossy, center);
  return WorldShape::sphere(c, radius * largest);
}

void SphereCollider::readFields(const TemplateFields& f) {
  f.read("center", center);
  if (f.read("radius", radius) && !(radius >= 0)) f.fail("radius", "must be 0 or more");
  f.read("isTrigger", isTrigger);
}

}  // namespace engine

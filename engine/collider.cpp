/*
 * Connects box and sphere colliders to the world's physics and turns transforms and settings into
 * world shapes. Enabling counts a collider on its object and adds it to the physics; assigning a
 * setting drops the cached shape and reports the change; destruction undoes the count and has the
 * physics forget the collider.
 */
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

Collider::Collider() : sequence_(g_nextCollider++) { collider_ = true; }

void Collider::onEnable() {
  // Disabling leaves the count alone, so enabling again must not add to it; onDestroy takes it
  // back once.
  if (!counted_) {
    counted_ = true;
    gameObject().countCollider(1);
  }
  world().service<Physics>().add(*this);
}

// Leaving the list waits for the next contact check, which also sends the exits of a collider
// switched off while touching.
void Collider::onDisable() {
  if (auto* physics = world().findService<Physics>()) physics->touch(*this, Physics::kChanged);
}

void Collider::onDestroy() {
  if (counted_) {
    counted_ = false;
    gameObject().countCollider(-1);
  }
  if (auto* physics = world().findService<Physics>()) physics->forget(*this);
}

void Collider::fieldChanged() {
  // Cleared even for an unlisted collider, whose next cachedShape call must see the new setting.
  shapeFresh_ = false;
  if (listed_)
    if (auto* physics = world().findService<Physics>()) physics->touch(*this, Physics::kChanged);
}

const WorldShape& Collider::cachedShape() const {
  if (!shapeFresh_) {
    shape_ = worldShape();
    bounds_ = boundsOf(shape_);
    const Bounds& b = bounds_;
    // One test covers six coordinates: an infinity or NaN in any of them makes the sum infinite or
    // NaN.
    finite_ = std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z);
    shapeFresh_ = true;
  }
  return shape_;
}

std::optional<RaycastHit> Collider::raycast(const Ray& ray, float maxDistance) const {
  auto hit = intersect(ray, worldShape(), maxDistance);
  if (!hit) return std::nullopt;
  return RaycastHit{Ref<Collider>(this), hit->point, hit->normal, hit->distance};
}

namespace {
template <class T>
bool readField(const TemplateFields& f, std::string_view name, ColliderField<T>& field) {
  // Reads into a plain copy, so fieldChanged runs only when the template supplies the field.
  T value = field;
  if (!f.read(name, value)) return false;
  field = value;
  return true;
}
}  // namespace

WorldShape BoxCollider::worldShape() const {
  const Transform& t = transform();
  Vec3 lossy = t.lossyScale();
  Quat rotation = t.rotation();
  Vec3 c = t.position();
  if (center.get() != Vec3::zero()) c += rotation * scale(lossy, center);
  return WorldShape::box(c, rotation, scale(lossy, size) * 0.5f);
}

void BoxCollider::readFields(const TemplateFields& f) {
  readField(f, "center", center);
  readField(f, "size", size);
  readField(f, "isTrigger", isTrigger);
}

WorldShape SphereCollider::worldShape() const {
  const Transform& t = transform();
  Vec3 lossy = t.lossyScale();
  // A sphere stays round under uneven scale: scale (1, -3, 2) with radius 0.5 gives a radius of
  // 1.5.
  float largest = std::max({std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)});
  Vec3 c = t.position() + t.rotation() * scale(lossy, center);
  return WorldShape::sphere(c, radius * largest);
}

void SphereCollider::readFields(const TemplateFields& f) {
  readField(f, "center", center);
  if (readField(f, "radius", radius) && !(radius.get() >= 0)) f.fail("radius", "must be 0 or more");
  readField(f, "isTrigger", isTrigger);
}

}  // namespace engine

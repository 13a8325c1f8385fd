/*
 * Converts points between world, viewport and screen space, builds rays through screen points, and
 * keeps a world's enabled cameras in creation order. A world point passes through camera space, is
 * divided by its depth when the projection is perspective, and reaches pixels by way of the
 * viewport; the way back undoes those steps with the same half extent. Enabling a camera enters it
 * in the world's CameraList service and disabling takes it out. The static lookups walk that list
 * and test each handle again as they go.
 */
#include "engine/camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

ENGINE_COMPONENT(Camera);

namespace {
// Shared by all worlds; being atomic, it hands out distinct numbers even when cameras are
// constructed on several threads at once.
std::atomic<uint64_t> g_nextCamera{1};
// Keeps a perspective division finite for a point in the camera's own plane.
constexpr float kMinDepth = 1e-6f;
}  // namespace

// The enabled cameras of a world on active objects, kept in creation order.
struct CameraList {
  explicit CameraList(World&) {}
  std::vector<Ref<Camera>> cameras;

  void add(Camera& c) {
    // Dead handles must go first: the binary search below dereferences the handles it probes.
    std::erase_if(cameras, [](const Ref<Camera>& r) { return !r; });
    // Searching by sequence puts a re-enabled camera back in its creation place: with 3 and 7
    // listed, 5 goes between them.
    auto at = std::lower_bound(cameras.begin(), cameras.end(), c.sequence_,
                               [](const Ref<Camera>& r, uint64_t seq) { return r->sequence_ < seq; });
    if (at != cameras.end() && at->get() == &c) return;
    cameras.insert(at, Ref<Camera>(&c));
  }
  void remove(const Camera& c) {
    std::erase_if(cameras, [&](const Ref<Camera>& r) { return !r || r.get() == &c; });
  }
  // Membership alone does not decide: setEnabled clears the enabled flag before onDisable takes
  // the camera off the list.
  std::vector<Camera*> live() const {
    std::vector<Camera*> out;
    for (const auto& r : cameras)
      if (Camera* c = r.get())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
  }
};

Camera::Camera() : sequence_(g_nextCamera++) {}

void Camera::onEnable() { world().service<CameraList>().add(*this); }

void Camera::onDisable() {
  if (auto* list = world().findService<CameraList>()) list->remove(*this);
}

void Camera::readFields(const TemplateFields& f) {
  f.read("orthographic", orthographic);
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (f.read("fieldOfView", fieldOfView) && !(fieldOfView > 0 && fieldOfView < 180))
    f.fail("fieldOfView", "must lie between 0 and 180 degrees");
  if (f.read("orthographicSize", orthographicSize) && !(orthographicSize > 0))
    f.fail("orthographicSize", "must be above 0");
  f.read("nearClipPlane", nearClipPlane);
  f.read("farClipPlane", farClipPlane);
  // Compares the resulting values, given or default: a template that sets only nearClipPlane to
  // 2000 fails against the default far plane of 1000.
  if (!(nearClipPlane < farClipPlane)) f.fail("farClipPlane", "must be beyond nearClipPlane");
  f.read("depth", depth);
  f.read("backgroundColor", backgroundColor);
  std::vector<float> r;
  if (f.read("rect", r)) {
    if (r.size() != 4 || !(r[2] > 0 && r[3] > 0)) f.fail("rect", "must be [x, y, width, height] with a size above 0");
    rectX = r[0], rectY = r[1], rectW = r[2], rectH = r[3];
  }
  f.read("targetTexture", targetTexture);
}

float Camera::aspect() const { return world().screen().aspect(); }
int Camera::pixelWidth() const { return world().screen().width; }
int Camera::pixelHeight() const { return world().screen().height; }

Vec3 Camera::toCameraSpace(Vec3 w) const {
  return transform().rotation().inverse() * (w - transform().position());
}

Vec3 Camera::fromCameraSpace(Vec3 local) const {
  return transform().position() + transform().rotation() * local;
}

Vec2 Camera::halfExtent() const {
  // For a 60 degree field of view this is tan(30°), about 0.577 per unit of depth; an orthographic
  // camera uses its size directly, whatever the depth.
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

// With a 90 degree field of view, a point 5 up and 10 ahead gets y = 0.5 + 0.5 * 5 / 10 / 1 =
// 0.75.
Vec3 Camera::worldToViewportPoint(Vec3 w) const {
  Vec3 v = toCameraSpace(w);
  Vec2 half = halfExtent();
  float scaleBy = 1.0f;
  if (!orthographic) {
    // Keeps the sign, so a point just behind the camera's plane still projects mirrored; the z
    // returned below stays unclamped.
    float z = std::fabs(v.z) < kMinDepth ? std::copysign(kMinDepth, v.z) : v.z;
    scaleBy = 1.0f / z;
  }
  return {0.5f + 0.5f * v.x * scaleBy / half.x, 0.5f + 0.5f * v.y * scaleBy / half.y, v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 p) const {
  Vec2 half = halfExtent();
  // Perspective offsets grow with depth, so at z = 0 every viewport point lands on the camera's
  // own position.
  float atDepth = orthographic ? 1.0f : p.z;
  Vec3 local{(p.x - 0.5f) * 2.0f * half.x * atDepth, (p.y - 0.5f) * 2.0f * half.y * atDepth, p.z};
  return fromCameraSpace(local);
}

Vec3 Camera::viewportToScreenPoint(Vec3 p) const {
  return {p.x * static_cast<float>(pixelWidth()), p.y * static_cast<float>(pixelHeight()), p.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 p) const {
  // A screen of zero width or height would otherwise divide by zero.
  float w = static_cast<float>(std::max(pixelWidth(), 1));
  float h = static_cast<float>(std::max(pixelHeight(), 1));
  return {p.x / w, p.y / h, p.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const { return viewportToScreenPoint(worldToViewportPoint(w)); }

Vec3 Camera::screenToWorldPoint(Vec3 p) const { return viewportToWorldPoint(screenToViewportPoint(p)); }

Ray Camera::viewportPointToRay(Vec3 p) const {
  if (orthographic) return Ray(viewportToWorldPoint({p.x, p.y, nearClipPlane}), transform().forward());
  Vec2 half = halfExtent();
  Vec3 perUnitDepth{(p.x - 0.5f) * 2.0f * half.x, (p.y - 0.5f) * 2.0f * half.y, 1.0f};
  Vec3 direction = transform().rotation() * perUnitDepth;
  // The z of 1 before rotation makes this offset reach the near plane exactly, at the sides of the
  // picture as well as at its centre.
  return Ray(transform().position() + direction * nearClipPlane, direction);
}

Ray Camera::screenPointToRay(Vec3 p) const { return viewportPointToRay(screenToViewportPoint(p)); }

Camera* Camera::main() {
  World* w = World::current();
  return w ? main(*w) : nullptr;
}

Camera* Camera::main(const World& w) {
  const auto* list = w.findService<CameraList>();
  if (!list) return nullptr;
  for (const auto& r : list->cameras)
    if (Camera* c = r.get())
      if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::allCameras(const World& w, std::vector<Camera*>& out) {
  // Cleared before the lookup, so a world without a camera list leaves no stale entries from an
  // earlier call.
  out.clear();
  if (const auto* list = w.findService<CameraList>())
    for (const auto& r : list->cameras)
      if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
}

std::vector<Camera*> Camera::allCameras() {
  World* w = World::current();
  return w ? allCameras(*w) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::allCameras(const World& w) {
  const auto* list = w.findService<CameraList>();
  return list ? list->live() : std::vector<Camera*>{};
}

}  // namespace engine

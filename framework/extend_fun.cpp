/*
 * Implements delayed calls as routines started on a component, and placement, camera conversion
 * and marker lookup as plain static functions. The delayed calls take ownership of the action, so
 * it lives as long as its routine. PosRecord keeps one static table for all callers: Init fills it
 * from a root, and the lookups go through find, which logs a miss.
 */
#include "framework/extend_fun.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"

ENGINE_COMPONENT(CloseRaycast);

namespace VURovev::Common {

ENGINE_COMPONENT(PosRecord);
ENGINE_COMPONENT(FixShader);

engine::Routine ExtendFun::DelayIESecond(float delay, std::function<void()> action) {
  co_await engine::waitSeconds(delay);
  if (action) action();
}

engine::Routine ExtendFun::DelayIEFrame(int delay, std::function<void()> action) {
  // The count is tested before each wait: with delay 2 the routine waits at i = 0 and i = 1 and
  // runs the action at i = 2. A negative delay passes the first test like 0.
  for (int i = 0;; ++i) {
    if (i >= delay) {
      if (action) action();
      co_return;
    }
    co_await engine::nextFrame();
  }
}

engine::RoutineRef ExtendFun::DelayDoSecond(engine::Component& c, float delay, std::function<void()> action) {
  return c.startRoutine(DelayIESecond(delay, std::move(action)));
}

void ExtendFun::DelayDoFrame(engine::Component& c, int delay, std::function<void()> action) {
  c.startRoutine(DelayIEFrame(delay, std::move(action)));
}

void ExtendFun::SetParent(engine::Transform& t, engine::Transform* parent, bool init) {
  t.gameObject().setParent(parent ? &parent->gameObject() : nullptr, true);
  if (!init) return;
  t.setLocalScale({1, 1, 1});
  t.setLocalPosition({0, 0, 0});
  t.setLocalRotation(engine::Quat::identity());
}

engine::GameObject* ExtendFun::Clone(const engine::GameObject& source) {
  engine::GameObject* copy = engine::cloneObject(source, source.parent());
  // The copy can fail, so callers must expect null.
  if (!copy) return nullptr;
  copy->transform().setPosition(source.transform().position());
  copy->transform().setRotation(source.transform().rotation());
  copy->transform().setLocalScale(source.transform().localScale());
  return copy;
}

engine::Vec3 GTransform::World2ScreenPos(engine::Vec3 pos, const engine::Camera& cam) {
  return cam.worldToScreenPoint(pos);
}

engine::Vec3 GTransform::Screen2WorldPos(engine::Vec3 pos, const engine::Camera& cam) {
  return cam.screenToWorldPoint(pos);
}

float GTransform::World2ScreenScale(engine::Vec3 pos, const engine::Camera& cam) {
  engine::Vec3 a = cam.worldToScreenPoint(pos);
  // Projects a second point, offset along the camera's right axis, and measures the distance on
  // screen. Projections at (400, 300) and (450, 300) give 50; Screen2WorldScale then returns 1 /
  // 50 = 0.02. Using both axes keeps the result a plain length, whatever direction the offset
  // takes on screen.
  engine::Vec3 b = cam.worldToScreenPoint(pos + cam.transform().right());
  return std::hypot(b.x - a.x, b.y - a.y);
}

float GTransform::Screen2WorldScale(engine::Vec3 pos, const engine::Camera& cam) {
  return 1.0f / World2ScreenScale(cam.screenToWorldPoint(pos), cam);
}

void PosRecord::Init(engine::GameObject& root) {
  recordDic.clear();
  // The table is keyed by object name, so of two markers with the same name the one visited later
  // wins.
  for (PosRecord* p : root.getComponentsInChildren<PosRecord>()) recordDic[p->gameObject().name()] = p;
}

void PosRecord::Clear() { recordDic.clear(); }

PosRecord* PosRecord::find(const std::string& name) {
  auto it = recordDic.find(name);
  // A recorded marker whose reference now reads null is treated like an unknown name.
  PosRecord* p = it == recordDic.end() ? nullptr : it->second.get();
  if (!p) engine::log::warning("PosRecord: no position named \"" + name + "\"");
  return p;
}

std::optional<engine::Vec3> PosRecord::Pos(const std::string& name) {
  if (PosRecord* p = find(name)) return p->transform().position();
  return std::nullopt;
}

std::optional<engine::Vec3> PosRecord::LocalPos(const std::string& name) {
  if (PosRecord* p = find(name)) return p->transform().localPosition();
  return std::nullopt;
}

engine::Transform* PosRecord::Transform(const std::string& name) {
  PosRecord* p = find(name);
  return p ? &p->transform() : nullptr;
}

}  // namespace VURovev::Common

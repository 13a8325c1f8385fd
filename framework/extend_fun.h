#pragma once
// Small utilities: extension operations on components and scene objects (delayed calls,
// re-parenting, cloning, get-or-add), screen and world conversions for a camera, a registry of
// named position markers, and three markers without behaviour.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Camera;
}

namespace VURovev::Common {

struct ExtendFun {
  // On that component: waits delay seconds (game time), then runs the action once.
  static engine::RoutineRef DelayDoSecond(engine::Component& c, float delay, std::function<void()> action);
  // Runs the action delay frames later; with 0 or less at once, inside the call.
  static void DelayDoFrame(engine::Component& c, int delay, std::function<void()> action);
  static engine::Routine DelayIESecond(float delay, std::function<void()> action);
  static engine::Routine DelayIEFrame(int delay, std::function<void()> action);
  // Keeps the world placement; with init, then resets the local scale, position and rotation.
  static void SetParent(engine::Transform& t, engine::Transform* parent, bool init);
  // A copy at the source's world position and rotation, under its parent, with its local scale.
  // The engine copies objects, not their components: T is looked for on the copy as made.
  static engine::GameObject* Clone(const engine::GameObject& source);
  template <class T>
  static T* Clone(const engine::GameObject& source) {
    engine::GameObject* copy = Clone(source);
    return copy ? copy->getComponent<T>() : nullptr;
  }
  template <class T>
  static T& Get2AddCompont(engine::GameObject& o) {
    if (T* t = o.getComponent<T>()) return *t;
    return o.addComponent<T>();
  }
};

struct GTransform {
  static engine::Vec3 World2ScreenPos(engine::Vec3 pos, const engine::Camera& cam);
  // The screen point's z is the distance in front of the camera.
  static engine::Vec3 Screen2WorldPos(engine::Vec3 pos, const engine::Camera& cam);
  // Screen pixels per world unit at pos, along the camera's right axis.
  static float World2ScreenScale(engine::Vec3 pos, const engine::Camera& cam);
  // World units per pixel at the screen point pos.
  static float Screen2WorldScale(engine::Vec3 pos, const engine::Camera& cam);
};

// Marks a position by its object's name. Init(root) records every active marker under root.
// A name that was never recorded reads as none, with a line in the log.
class PosRecord : public engine::Component {
 public:
  static void Init(engine::GameObject& root);
  static void Clear();
  static std::optional<engine::Vec3> Pos(const std::string& name);
  static std::optional<engine::Vec3> LocalPos(const std::string& name);
  static engine::Transform* Transform(const std::string& name);

 private:
  static PosRecord* find(const std::string& name);
  static inline std::map<std::string, engine::Ref<PosRecord>> recordDic;
};

class FixShader : public engine::Component {
 public:
  static inline bool InEditor = false;
  static void Register(engine::GameObject& o) {
    if (InEditor && !o.getComponent<FixShader>()) o.addComponent<FixShader>();
  }
};

}  // namespace VURovev::Common

namespace VURovev::EditorExtend {
// For editor tooling; nothing carries it.
struct ButtonAttribute {};
}  // namespace VURovev::EditorExtend

class CloseRaycast : public engine::Component {};

#pragma once
// Components give scene objects behaviour. The world calls their steps in the order written in
// engine/README.md: awake (creation), onEnable/onDisable, start (first frame), update, lateUpdate,
// onDestroy.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class TemplateFields;
class Component;

// Weak handle to a component of type T (or a base of it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* component);  // NOLINT: implicit from a pointer, null allowed
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  SlotId id() const { return id_; }

 private:
  SlotId id_;
};

namespace detail {
Component* componentAt(SlotId id);  // null when destroyed or reused
extern Immortal<SlotTable<Component>> g_componentSlots;
template <class T>
struct StepProbe;
template <class T>
inline constexpr char typeTag = 0;  // its address names T
}  // namespace detail

// What the world knows about a component's class, made once per class: which steps it overrides
// (so the frame skips the empty ones), and the answers to "is it a T?" for every T it has been
// asked about, so finding a component by type costs a short search instead of a dynamic_cast.
class ComponentKind {
 public:
  enum Step : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4, kAllSteps = 7 };

  template <class T>
  static const ComponentKind& of();
  // The kind of a class known only at run time (every step counts as overridden).
  static const ComponentKind& forType(const std::type_info& type);

  uint8_t steps() const { return steps_; }
  bool has(Step s) const { return (steps_ & s) != 0; }

  // The component viewed as T (a component class or an interface it implements), or null. The
  // component's class must be this kind's.
  template <class T>
  T* as(Component* c) const;

 private:
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  using Probe = std::ptrdiff_t (*)(Component*);
  ComponentKind(const std::type_info* type, uint8_t steps) : type_(type), steps_(steps) {}
  std::ptrdiff_t offsetOf(const void* key, Component* c, Probe probe) const;

  const std::type_info* type_;
  uint8_t steps_;
  mutable std::vector<std::pair<const void*, std::ptrdiff_t>> casts_;
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  // A freed component's memory is kept for the next one of its size (engine/free_blocks.h), so
  // objects that come and go all day allocate nothing once the first ones have gone.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align);
  static void* operator new(std::size_t, void* at) noexcept { return at; }
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

  GameObject& gameObject() const { return *owner_; }
  // Whether it belongs to an object yet (a component made on its own does not).
  bool attached() const { return owner_ != nullptr; }
  Transform& transform() const;
  World& world() const { return *world_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // A component with nothing to do until something happens to it leaves the frame's update and
  // late update passes (its start still runs, and nothing else about it changes) and costs
  // nothing per frame; setIdle(false) puts it back from the next pass.
  void setIdle(bool idle);
  bool idle() const { return idle_; }
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroying_; }
  SlotId id() const { return id_; }
  template <class T>
  T* getComponent() const;
  // The registered type name (see ComponentRegistry), or the C++ type name.
  std::string typeName() const;
  // What the world knows about the component's class.
  const ComponentKind& kind() const { return kind_ ? *kind_ : ComponentKind::forType(typeid(*this)); }
  // Creation order among the world's components.
  uint64_t sequence() const { return sequence_; }

  // Routines owned by this component.
  RoutineRef startRoutine(Routine routine);
  void stopRoutine(RoutineRef routine);
  void stopAllRoutines();
  bool isRunning(RoutineRef routine) const;

  // Delayed calls of a method registered by name for this class (ENGINE_METHOD).
  void invoke(std::string_view method, float delaySeconds);
  void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDestroy() {}
  // Fields set by a template, read after every object of the template exists and before awake.
  virtual void readFields(const TemplateFields& fields) {}

 private:
  friend class World;
  friend class GameObject;
  friend class TemplateInstantiator;
  friend class Collider;
  friend class Physics;
  GameObject* owner_ = nullptr;
  World* world_ = nullptr;  // the owner's, read by nearly every step
  const ComponentKind* kind_ = nullptr;
  SlotId id_;
  uint64_t sequence_ = 0;  // creation order
  size_t worldIndex_ = 0;  // in the world's list of components
  uint8_t listed_ = 0;     // the world's step lists holding it (ComponentKind::Step bits)
  int64_t createdFrame_ = 0;
  bool enabled_ = true;
  bool idle_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // onEnable ran without a matching onDisable
  bool destroying_ = false;
  bool freeing_ = false;
  bool collider_ = false;  // a Collider: the physics finds an object's colliders without a lookup
};

namespace detail {
// Which steps T overrides: a step whose nearest declaration is Component's own is empty. A step
// declared where the probe cannot see it (private) counts as overridden.
template <class T>
struct StepProbe : T {
  static constexpr uint8_t steps() {
    uint8_t s = 0;
    if constexpr (requires { &StepProbe::start; }) {
      if (!std::is_same_v<decltype(&StepProbe::start), void (Component::*)()>) s |= ComponentKind::kStart;
    } else {
      s |= ComponentKind::kStart;
    }
    if constexpr (requires { &StepProbe::update; }) {
      if (!std::is_same_v<decltype(&StepProbe::update), void (Component::*)()>) s |= ComponentKind::kUpdate;
    } else {
      s |= ComponentKind::kUpdate;
    }
    if constexpr (requires { &StepProbe::lateUpdate; }) {
      if (!std::is_same_v<decltype(&StepProbe::lateUpdate), void (Component::*)()>) s |= ComponentKind::kLateUpdate;
    } else {
      s |= ComponentKind::kLateUpdate;
    }
    return s;
  }
};

template <class T>
constexpr uint8_t stepsOf() {
  if constexpr (std::is_final_v<T>)
    return ComponentKind::kAllSteps;
  else
    return StepProbe<T>::steps();
}
}  // namespace detail

template <class T>
const ComponentKind& ComponentKind::of() {
  static_assert(std::is_base_of_v<Component, T>);
  static const ComponentKind kind(&typeid(T), detail::stepsOf<T>());
  return kind;
}

template <class T>
T* ComponentKind::as(Component* c) const {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Component, U>) {
    if (type_ == &typeid(U)) return static_cast<U*>(c);
  }
  std::ptrdiff_t off = offsetOf(&detail::typeTag<U>, c, [](Component* x) -> std::ptrdiff_t {
    U* t = dynamic_cast<U*>(x);
    return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(x) : kNotA;
  });
  return off == kNotA ? nullptr : reinterpret_cast<U*>(reinterpret_cast<char*>(c) + off);
}

// The component as T, or null.
template <class T>
T* componentAs(const Component* c) {
  Component* m = const_cast<Component*>(c);
  return m->kind().template as<T>(m);
}

inline Component* detail::componentAt(SlotId id) {
  Component* c = g_componentSlots.value.get(id);
  return c && !c->destroyed() ? c : nullptr;
}

template <class T>
Ref<T>::Ref(const T* component) : id_(component ? component->id() : SlotId{}) {}

template <class T>
T* Ref<T>::get() const {
  if (id_.isNull()) return nullptr;
  return static_cast<T*>(detail::componentAt(id_));
}

}  // namespace engine

// Components reach their object's transform through an inline call defined with the object, so
// whoever includes this header sees it.
#include "engine/object.h"

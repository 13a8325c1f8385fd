#pragma once
// Components give scene objects behaviour. The world calls their steps in the order written in
// engine/README.md: awake (creation), onEnable/onDisable, start (first frame), update, lateUpdate,
// onDestroy.
#include <string>
#include <string_view>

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
}

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroying_; }
  SlotId id() const { return id_; }
  template <class T>
  T* getComponent() const;
  // The registered type name (see ComponentRegistry), or the C++ type name.
  std::string typeName() const;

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
  GameObject* owner_ = nullptr;
  SlotId id_;
  int64_t createdFrame_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // onEnable ran without a matching onDisable
  bool destroying_ = false;
  bool freeing_ = false;
};

template <class T>
Ref<T>::Ref(const T* component) : id_(component ? component->id() : SlotId{}) {}

template <class T>
T* Ref<T>::get() const {
  if (id_.isNull()) return nullptr;
  return static_cast<T*>(detail::componentAt(id_));
}

}  // namespace engine

#pragma once
// Scene objects: a name, tag, layer, active flag, a transform, a parent and children, and the
// components that give it behaviour. Objects are owned by their World and freed at the end of
// the frame in which they are destroyed; keep an ObjectRef, not a pointer, across frames.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/transform.h"

namespace engine {

class World;
class Component;
class ComponentKind;
class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);  // NOLINT: implicit from a pointer, null allowed
  // The object, or null once it is destroyed.
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
  SlotId id() const { return id_; }

 private:
  SlotId id_;
};

class alignas(64) GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  // A freed object's memory is kept for the next object (engine/free_blocks.h).
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // True from the moment destroy is requested.
  bool destroyed() const { return destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  ObjectRef ref() const { return ObjectRef(this); }
  SlotId id() const { return id_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Re-parents; with keepWorld the world placement stays, otherwise the local one does.
  void setParent(GameObject* parent, bool keepWorld = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling();
  bool isChildOf(const GameObject* ancestor) const;
  // A descendant by relative path "a/b/c" (inactive ones included); "" is this object.
  GameObject* find(std::string_view path) const;
  // The full path from the root, "Root/a/b".
  std::string path() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  // Adds a component by its registered type name; null (logged) if the name is unknown.
  Component* addComponent(std::string_view typeName);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Collider;
  GameObject(World& world, std::string name);
  Component& attach(std::unique_ptr<Component> component, const ComponentKind* kind);
  template <class T, class F>
  void visit(bool includeInactive, F&& f) const;
  // A collider on the object is counted in or out; the transform then knows whether to tell
  // the physics when it moves.
  void countCollider(int delta) {
    colliders_ = static_cast<uint16_t>(colliders_ + delta);
    transform_.watched_ = colliders_ != 0;
  }
  // Tells the physics that this object's colliders moved, or changed otherwise.
  void collidersChanged(bool moved);

  // The object starts on a cache line, and what a frame reads most comes first: the parent and
  // the local placement share the first line, the world placement and the children the second.
  // Flags, names and the component list follow.
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<GameObject*> children_;
  World* world_;
  uint16_t colliders_ = 0;  // colliders on the object that the physics tracks
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool freeing_ = false;
  int layer_ = 0;
  SlotId id_;
  std::vector<std::unique_ptr<Component>> components_;
  size_t worldIndex_ = 0;  // in the world's list of objects
  std::string name_;
  std::string tag_ = "Untagged";
};

}  // namespace engine

#include "engine/component.h"

namespace engine {

namespace detail {
extern Immortal<SlotTable<GameObject>> g_objectSlots;
}

inline GameObject* ObjectRef::get() const {
  if (id_.isNull()) return nullptr;
  GameObject* o = detail::g_objectSlots.value.get(id_);
  return o && !o->destroyed() ? o : nullptr;
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  attach(std::move(owned), &ComponentKind::of<T>());
  return ref;
}

template <class T>
T* GameObject::getComponent() const {
  for (auto& c : components_)
    if (!c->destroying_)
      if (auto* t = c->kind().template as<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroying_)
      if (auto* t = c->kind().template as<T>(c.get())) out.push_back(t);
  return out;
}

template <class T, class F>
void GameObject::visit(bool includeInactive, F&& f) const {
  if (destroying_ || (!includeInactive && !activeInHierarchy_)) return;
  for (auto& c : components_)
    if (!c->destroying_)
      if (auto* t = c->kind().template as<T>(c.get()))
        if (!f(t)) return;
  for (auto* child : children_) child->visit<T>(includeInactive, f);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  visit<T>(includeInactive, [&](T* t) {
    if (!found) found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  visit<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine

namespace engine {
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
inline Transform& Component::transform() const { return owner_->transform(); }
inline Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}
inline void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}
}  // namespace engine

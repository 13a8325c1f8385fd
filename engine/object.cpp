/*
 * Keeps the object tree consistent: parent and child links change together, and the world is told
 * when an object's activity or parent changes. Each object takes a slot id when built and gives it
 * back when destroyed, which is how an ObjectRef finds it without holding a pointer. Components
 * pass through one attach step that ties them to their object before the world sees them.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/free_blocks.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace engine {

namespace detail {
// constinit makes this ready before any dynamic initialiser runs, so the order of source files
// does not matter.
constinit Immortal<SlotTable<GameObject>> g_objectSlots;
}  // namespace detail

void* GameObject::operator new(std::size_t size, std::align_val_t) { return detail::objectBlocks().take(size); }
void GameObject::operator delete(void* p, std::size_t size, std::align_val_t) noexcept {
  detail::objectBlocks().give(p, size);
}

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->id() : SlotId{}) {}

GameObject::GameObject(World& world, std::string name)
    : transform_(*this), world_(&world), name_(std::move(name)) {
  id_ = detail::g_objectSlots.value.add(this);
}

GameObject::~GameObject() { detail::g_objectSlots.value.remove(id_); }

void GameObject::collidersChanged(bool moved) {
  if (Physics* p = world_->physics_) p->objectChanged(*this, moved ? Physics::kMoved : Physics::kChanged);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->hierarchyChanged(*this);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  // Refuses the object itself and its descendants as parent, since a loop would make the upward
  // walks endless.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // Read before the links change, because the world placement depends on the old parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 lossy = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.changed();
  ++world_->hierarchyVersion_;
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
    // A world scale of 2 under a parent scaled by 4 needs a local 0.5. Under a zero scale no local
    // value can work, so the world value is kept.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.setLocalScale({div(lossy.x, ps.x), div(lossy.y, ps.y), div(lossy.z, ps.z)});
  }
  world_->hierarchyChanged(*this);
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void GameObject::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  // Taken out first, so the index counts the other siblings: moving A to 1 in A, B, C gives B, A,
  // C.
  std::erase(c, this);
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

// Far beyond any real child count; the clamp turns it into the end of the list.
void GameObject::setAsLastSibling() { setSiblingIndex(1 << 30); }
void GameObject::setAsFirstSibling() { setSiblingIndex(0); }

bool GameObject::isChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skips empty parts, so "a//b" and "/a/b" mean the same as "a/b".
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (!c->destroying_ && c->name_ == part) {
        // The first match in sibling order wins, with no going back: if it lacks the rest of the
        // path, a later sibling of the same name is not tried.
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component& GameObject::attach(std::unique_ptr<Component> component, const ComponentKind* kind) {
  // Moving the unique_ptr into the list does not move the component, so this reference stays
  // valid.
  Component& c = *component;
  c.owner_ = this;
  c.world_ = world_;
  // Without a given kind, it is looked up by the component's dynamic type. Owner, world and kind
  // are set before registering, so the world receives a component that knows its place.
  c.kind_ = kind ? kind : &ComponentKind::forType(typeid(c));
  components_.push_back(std::move(component));
  world_->registerComponent(c);
  if (colliders_) collidersChanged(false);  // it may listen for collisions
  return c;
}

Component* GameObject::addComponent(std::string_view typeName) {
  auto made = ComponentRegistry::create(typeName);
  if (!made) {
    log::error("no component type named '" + std::string(typeName) + "'");
    return nullptr;
  }
  return &attach(std::move(made), ComponentRegistry::kindOf(typeName));
}

}  // namespace engine

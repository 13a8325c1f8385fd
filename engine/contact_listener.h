#pragma once
// Interfaces a component adds (next to Component) to hear about contacts of its object's
// colliders. The physics contact check calls them once a frame; see physics.h for when.
//
//   class Slot : public engine::Component, public engine::TriggerListener {
//     void onTriggerEnter(engine::Collider& other) override { ... }
//   };
namespace engine {

class Collider;

// Contacts in which at least one of the two colliders is a trigger.
class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
};

// Contacts of two solid (non-trigger) colliders. The layer reports them only; nothing pushes
// the objects apart.
class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void onCollisionEnter(Collider& /*other*/) {}
  virtual void onCollisionStay(Collider& /*other*/) {}
  virtual void onCollisionExit(Collider& /*other*/) {}
};

}  // namespace engine

#pragma once
// The world's physics: rays against colliders, and contacts between colliders. There are no
// bodies and no forces; colliders are where their objects put them.
//
//   auto& physics = world.service<engine::Physics>();
//   if (auto hit = physics.raycast(camera->screenPointToRay(input.mousePosition()))) ...
//
// Rays: a ray hits the nearest collider it enters that is enabled on an active object and whose
// layer is in the mask; triggers count unless left out (queriesHitTriggers, or the call's
// Triggers). A ray that starts inside a collider passes through it. Layers outside 0..31 are in
// no mask. Equal distances go to the collider created first.
//
// Contacts are checked once a frame, in the AfterUpdate phase (after every update step, before
// routines and tweens), so a move made in update is seen in the same frame and one made by a
// tween in the next. Two colliders touch when their shapes overlap in 3D (exact tests for
// oriented boxes and spheres; touching faces count). A pair is left out when:
// - both belong to one body: the same object, or one object below the other in the hierarchy;
// - their layers are set to ignore each other (ignoreLayerCollision), or the pair itself is
//   ignored (ignoreCollision);
// - neither is a trigger and neither object has a CollisionListener;
// - either stands at a non-finite point (it is nowhere).
// A pair with a trigger in it is a trigger contact (TriggerListener), two solids a collision
// contact (CollisionListener). Against the contacts of the previous check, a new contact sends
// enter, one that goes on sends stay, one that ended sends exit; exits go first, then enters,
// then stays, each in collider creation order. Each event goes to the enabled listeners on
// either object, active ones only, with the other collider as argument.
// - A collider enabled (or whose object is activated, created or moved) inside another gets
//   enter at the next check.
// - A collider disabled, or whose object is deactivated, while touching ends the contact with
//   an exit at the next check (sent to whichever side still has active listeners). Ignoring a
//   touching pair ends it the same way.
// - An enter or stay whose collider an earlier listener of the same check switched off or
//   destroyed is not sent. Such an enter is forgotten (no exit follows; the pair enters anew
//   when it touches again); such a stay ends as above at the next check.
// - A collider destroyed while touching drops its contacts silently: no exit is sent, to
//   either side, since the destroyed collider can no longer be named.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/collider.h"
#include "engine/ray.h"

namespace engine {

class World;
class GameObject;
class Transform;

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  enum class Triggers { Default, Ignore, Hit };

  explicit Physics(World& world);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Whether rays hit triggers unless a call says otherwise.
  bool queriesHitTriggers = true;

  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                    uint32_t layerMask = kDefaultRaycastLayers,
                                    Triggers triggers = Triggers::Default) const;
  // Every collider the ray enters, nearest first.
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     Triggers triggers = Triggers::Default) const;

  // Layers 0..31; others are refused with a warning.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool getIgnoreCollision(const Collider& a, const Collider& b) const;

  // Runs the contact check now; the world runs it every frame.
  void checkContacts();
  // Contacts found by the last check.
  size_t contactCount() const { return contacts_.size(); }
  bool touching(const Collider& a, const Collider& b) const;

 private:
  friend class Collider;
  friend class GameObject;
  // Why a collider is looked at again: its object (or a parent) moved, or it changed otherwise
  // (enabled, disabled, a setting, its object's layer or components).
  enum Pending : uint8_t { kMoved = 1, kChanged = 2 };
  struct PairKey {
    uint64_t first, second;  // sequences, first < second
    bool operator==(const PairKey&) const = default;
    auto operator<=>(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
  };
  struct Contact {
    PairKey key;
    Ref<Collider> a, b;  // a has the lower sequence
    bool solid;
  };
  static PairKey keyOf(const Collider& a, const Collider& b);
  void add(Collider& c);
  void touch(Collider& c, uint8_t why);
  void objectChanged(GameObject& object, uint8_t why);
  void forget(Collider& c);  // a destroyed collider leaves every list
  bool layersMeet(int a, int b) const;
  bool hitsTriggers(Triggers t) const;
  template <class F>
  void forEachHit(const Ray& ray, float maxDistance, uint32_t layerMask, Triggers triggers, F&& f) const;

  // The broad phase. Only pairs with a raiser in them (a trigger, or a collider on an object
  // with a collision listener) can raise anything, so the quiet colliders are never paired with
  // one another: raisers meet raisers in a sweep along x, and meet quiet colliders through a
  // grid of the quiet ones, kept only while there are raisers and updated only for colliders
  // that moved or changed. A pile of resting quiet colliders costs nothing per frame.
  void takePending();
  void setRaiser(Collider& c, bool on);
  void index(Collider& c);
  void unindex(Collider& c);
  void buildGrid();
  void dropGrid();
  template <class F>
  void forEachCell(const int32_t* lo, const int32_t* hi, F&& f);
  void findContacts(std::vector<Contact>& found);

  World& world_;
  int hook_ = 0;
  std::vector<Ref<Collider>> colliders_;  // enabled ones, and some just disabled (dropped lazily)
  size_t goneColliders_ = 0;              // destroyed ones still in colliders_
  std::vector<Ref<Collider>> pending_;    // colliders to look at again at the next check
  std::vector<Collider*> raisers_;        // enabled raisers, on active objects
  bool gridOn_ = false;
  std::unordered_map<uint64_t, std::vector<Collider*>> grid_;
  std::vector<Collider*> large_;  // quiet colliders spanning too many cells for the grid
  uint32_t stamp_ = 0;
  uint32_t ignoredLayers_[32] = {};
  std::unordered_set<PairKey, PairHash> ignoredPairs_;
  std::vector<Contact> contacts_;  // sorted by key
  // Scratch lists reused by every check.
  std::vector<Contact> found_;
  std::vector<std::pair<float, Collider*>> sweep_;
  struct Event {
    PairKey key;
    bool solid;
    bool stay;
    Ref<Collider> a, b;
  };
  std::vector<Event> exits_, enters_, stays_;
  std::vector<Ref<Component>> listeners_;
  bool checking_ = false;
};

}  // namespace engine

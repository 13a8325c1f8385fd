#pragma once
// The World holds the scene and advances it in fixed steps. The frame order is written down in
// engine/README.md and pinned by tests/engine/frame_order_test.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input.h"
#include "engine/internal/main_thread_queue.h"
#include "engine/internal/spare_pool.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/internal/step_list.h"
#include "engine/time_sources.h"

namespace engine {

class PrefsStore;
class Assets;
class TweenManager;
class Scheduler;
class Physics;

struct FrameClock {
  float fixedStep = 1.0f / 60.0f;
  float timeScale = 1.0f;
  float deltaTime = 0;          // fixedStep * timeScale of the current frame
  float unscaledDeltaTime = 0;  // fixedStep
  double time = 0;              // sum of deltaTime
  double unscaledTime = 0;
  int64_t frame = 0;            // frames begun; 0 while the scene is being built
};

// Engine services that run at fixed points of every frame (input, interface events, the
// preferences commit). Lower order runs first within a phase.
enum class FramePhase { BeginFrame, AfterUpdate, EndFrame };

// The room a new object's lists start with: as many children and components as it will have
// saves growing them (a freed object's lists of that size are reused).
struct ObjectRoom {
  size_t children = 0;
  size_t components = 0;
};

struct WorldOptions {
  float fixedStep = 1.0f / 60.0f;
  uint32_t seed = 12345;
  TimeSources sources = TimeSources::system();
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently created and still alive; game code reaches the engine through it.
  static World* current();

  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // The same with the name copied from a view into storage kept from freed objects (as are the
  // new object's lists, with `room` for the children and components it will have), so making
  // objects from templates in a steady frame allocates nothing.
  GameObject& createObjectNamed(std::string_view name, GameObject* parent = nullptr, ObjectRoom room = {});
  // Requests destruction: the object and its children stop stepping at once, their handles read as
  // gone, and they are freed at the end of the frame.
  void destroy(GameObject* object);
  void destroy(Component* component);
  // Frees everything requested so far now (outside a frame: tests, shutdown).
  void flushDestroyed();

  // The first active object of that name, or with a '/' a path from a root object.
  GameObject* find(std::string_view nameOrPath) const;
  std::vector<GameObject*> roots() const;
  // The same into a list the caller keeps, so a frame that reads them allocates nothing.
  void roots(std::vector<GameObject*>& out) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

  // Runs one fixed step.
  void step();
  // Runs as many steps as make up that many seconds of unscaled time.
  void runSeconds(double seconds);

  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  float deltaTime() const { return clock_.deltaTime; }
  double time() const { return clock_.time; }
  int64_t frame() const { return clock_.frame; }
  // The clock's time as of the last late-update step (the one before this frame's, until it ran).
  double lateStepTime() const { return lateStepTime_; }
  void setTimeScale(float scale) { clock_.timeScale = scale; }
  float timeScale() const { return clock_.timeScale; }
  double realtime() const { return sources_.realtimeSeconds ? sources_.realtimeSeconds() : clock_.unscaledTime; }

  Random& random() { return random_; }
  TimeSources& sources() { return sources_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Input& input() { return input_; }
  // The screen in pixels; the interface scales its canvases to it.
  ScreenSize& screen() { return screen_; }
  Scheduler& scheduler() { return *scheduler_; }
  TweenManager& tweens() { return *tweens_; }

  // The preferences store committed at the end of every frame (not owned; may be null).
  void setPrefs(PrefsStore* prefs) { prefs_ = prefs; }
  PrefsStore* prefs() const { return prefs_; }
  // The resource root (not owned; may be null until set).
  void setAssets(Assets* assets) { assets_ = assets; }
  Assets* assets() const { return assets_; }

  // A per-world service (the interface's event system, physics, audio...), made on first use
  // as T(World&) and destroyed with the world after its objects.
  template <class T>
  T& service();
  template <class T>
  T* findService() const;

  int addHook(FramePhase phase, std::function<void()> hook);
  void removeHook(int id);

  // While a batch is open, awake/onEnable of new components wait until it closes, so a whole
  // template exists before any of its components wakes.
  void beginCreationBatch();
  void endCreationBatch();

  // Counts re-parentings: differs from an earlier reading when any object moved to another parent.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Counts destroy requests (of objects and of components): differs from an earlier reading
  // once anything was destroyed since.
  uint64_t destroyVersion() const { return destroyVersion_; }
  size_t objectCount() const { return objects_.size() - objectHoles_; }
  size_t componentCount() const { return components_.size() - componentHoles_; }
  // Calls to update and late update a frame makes.
  size_t steppingCount() const { return updates_.size() + lates_.size(); }
  bool inFrame() const { return inFrame_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Physics;
  void registerComponent(Component& c);
  // Puts the component in the step lists its state calls for (after any change of its enabled,
  // awoken, started or destroying flags, or of its object's activeInHierarchy).
  void relist(Component& c);
  void activate(Component& c);    // awake if needed, then onEnable if enabled
  void deactivate(Component& c);  // onDisable if enabled
  void hierarchyChanged(GameObject& root);
  void markDestroying(GameObject& object);
  void freeObject(GameObject* object);
  GameObject& place(GameObject* made, GameObject* parent, ObjectRoom room);
  void runHooks(FramePhase phase);
  void compact();

  FrameClock clock_;
  Random random_;
  TimeSources sources_;
  MainThreadQueue mainThread_;
  Input input_;
  ScreenSize screen_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  PrefsStore* prefs_ = nullptr;
  Assets* assets_ = nullptr;
  Physics* physics_ = nullptr;  // the physics service, once made
  World* previous_ = nullptr;

  // Both in creation order, with holes (null) where things were freed until compact() drops them.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  size_t objectHoles_ = 0, componentHoles_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t destroyVersion_ = 0;
  // Scratch lists kept between frames, so frames that activate or free things need not allocate.
  struct ActivationScratch {
    std::vector<ObjectRef> woke, slept;
    std::vector<Ref<Component>> comps;
  };
  std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
  int activationDepth_ = 0;
  // The name and lists of freed objects, emptied, for the next objects made.
  struct Spares {
    detail::SparePool<std::string> names;
    detail::SparePool<std::vector<GameObject*>> children;
    detail::SparePool<std::vector<std::unique_ptr<Component>>> components;
  } spares_;
  std::vector<GameObject*> flushObjects_, flushDoomed_;
  std::vector<Component*> flushComponents_, flushDying_;
  bool flushing_ = false;
  // Awoken, enabled components on active objects that have not started; started ones that update;
  // started ones that have a late update.
  StepList<Component> starts_, updates_, lates_;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  std::vector<Component*> batchQueue_;
  // What a closing batch wakes, one list a level (waking one may open and close another).
  std::vector<std::vector<Ref<Component>>> batchScratch_;
  size_t batchClosing_ = 0;
  int batchDepth_ = 0;
  bool needsCompact_ = false;
  bool inFrame_ = false;
  double lateStepTime_ = 0;
  bool shuttingDown_ = false;
  struct Hook {
    int id;
    std::function<void()> fn;
    bool removed = false;
  };
  // One list a phase, in the order the hooks were added. Held by pointer, so a hook that adds
  // another runs on from where it stands; a removed one is dropped once no phase is running.
  static constexpr size_t kPhases = 3;
  std::vector<std::unique_ptr<Hook>> hooks_[kPhases];
  int nextHook_ = 1;
  int runningHooks_ = 0;
  bool hooksRemoved_ = false;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  // The services again, by a number each service class draws once per process: the lookups of
  // a frame index a list instead of hashing a type name.
  std::vector<void*> serviceBySlot_;
  std::vector<std::pair<std::type_index, size_t>> serviceOrder_;
};

namespace detail {
size_t nextServiceSlot();
template <class T>
size_t serviceSlot() {
  static const size_t slot = nextServiceSlot();
  return slot;
}
}  // namespace detail

template <class T>
T& World::service() {
  const size_t slot = detail::serviceSlot<T>();
  if (slot < serviceBySlot_.size() && serviceBySlot_[slot]) return *static_cast<T*>(serviceBySlot_[slot]);
  auto key = std::type_index(typeid(T));
  auto it = services_.find(key);
  if (it == services_.end()) {
    auto made = std::make_shared<T>(*this);
    it = services_.emplace(key, std::static_pointer_cast<void>(made)).first;
    serviceOrder_.emplace_back(key, slot);
  }
  if (serviceBySlot_.size() <= slot) serviceBySlot_.resize(slot + 1, nullptr);
  serviceBySlot_[slot] = it->second.get();
  return *static_cast<T*>(it->second.get());
}

template <class T>
T* World::findService() const {
  const size_t slot = detail::serviceSlot<T>();
  return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (Component* c : components_)
    if (c && !c->destroying_ && (includeInactive || c->owner_->activeInHierarchy()))
      if (auto* t = c->kind().template as<T>(c)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (c && !c->destroying_ && (includeInactive || c->owner_->activeInHierarchy()))
      if (auto* t = c->kind().template as<T>(c)) out.push_back(t);
  return out;
}

// The current world's services, for game code.
World& world();

}  // namespace engine

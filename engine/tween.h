#pragma once
// The tween layer: values moved over time with an ease, owned by a scene object (or component)
// and killed with it. Tweens advance once per frame after the routines.
//
//   tween::scale(obj, obj.transform().localScale(), 2.5f).onComplete([this] { served(); });
//
// tweens an object's own scale to its current value: nothing moves, and the completion comes
// 2.5 s later; the game uses that as a timer.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class World;

enum class Ease : uint8_t {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce
};
constexpr Ease kDefaultEase = Ease::OutQuad;
namespace detail {
float evaluateOtherEase(Ease ease, float t);  // t inside (0, 1)
}
// The eased fraction for t in [0, 1]; 0 maps to 0 and 1 to 1. The default ease and the linear
// one, which nearly every tween uses, are worked out in line.
inline float evaluateEase(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (ease == Ease::OutQuad) return 1 - (1 - t) * (1 - t);
  if (ease == Ease::Linear) return t;
  return detail::evaluateOtherEase(ease, t);
}

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
enum class PathType { Linear, CatmullRom };

// Something whose alpha a fade tween moves (images, texts, canvas groups).
class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void setAlpha(float alpha) = 0;
};
// Something whose volume a volume tween moves (audio sources).
class VolumeTarget {
 public:
  virtual ~VolumeTarget() = default;
  virtual float volume() const = 0;
  virtual void setVolume(float volume) = 0;
};

class TweenManager;
namespace detail {
class TweenBase;
}

// A handle to a tween; every setter returns the handle so calls chain. Calls on a tween that has
// ended do nothing.
class TweenRef {
 public:
  TweenRef() = default;
  bool isActive() const;   // not yet completed or killed
  bool isPlaying() const;  // active, started and not paused
  float elapsed() const;   // seconds played, delay excluded
  float duration() const;  // one loop

  TweenRef& setEase(Ease ease);
  TweenRef& setDelay(float seconds);
  TweenRef& setLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops for ever
  TweenRef& setRelative(bool relative = true);  // the end value is an offset from the start
  TweenRef& from();                             // plays from the given value to the current one
  TweenRef& setUnscaled(bool unscaled = true);   // ignores the time scale
  TweenRef& setAutoKill(bool autoKill);
  TweenRef& setId(std::string id);
  TweenRef& onStart(std::function<void()> fn);
  TweenRef& onUpdate(std::function<void()> fn);
  TweenRef& onStepComplete(std::function<void()> fn);
  TweenRef& onComplete(std::function<void()> fn);
  TweenRef& onKill(std::function<void()> fn);

  void pause();
  void play();
  // Ends the tween; with complete it first jumps to its end and runs its completion.
  void kill(bool complete = false);
  void complete();

  bool operator==(const TweenRef&) const = default;
  // The tween, to change it (a tween that was waiting goes back into the frame's pass); null once
  // it has ended.
  detail::TweenBase* get() const;

 protected:
  friend class TweenManager;
  friend class SequenceRef;
  TweenRef(TweenManager* manager, SlotId id) : manager_(manager), id_(id) {}
  // The tween, only to read it: a waiting one stays where it is.
  const detail::TweenBase* peek() const;
  TweenManager* manager_ = nullptr;
  SlotId id_;
};

class SequenceRef : public TweenRef {
 public:
  SequenceRef() = default;
  // The tween is taken out of the frame loop and played by the sequence.
  SequenceRef& append(TweenRef t);
  SequenceRef& join(TweenRef t);  // starts with the last appended or joined tween
  SequenceRef& insert(float at, TweenRef t);
  SequenceRef& appendInterval(float seconds);
  SequenceRef& prependInterval(float seconds);
  SequenceRef& appendCallback(std::function<void()> fn);
  SequenceRef& insertCallback(float at, std::function<void()> fn);

 private:
  friend class TweenManager;
  SequenceRef(TweenManager* manager, SlotId id) : TweenRef(manager, id) {}
};

class TweenManager {
 public:
  explicit TweenManager(World& world);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  TweenRef add(std::unique_ptr<detail::TweenBase> tween);
  SequenceRef addSequence(const GameObject* owner);
  // The tween in that slot, whether it plays or waits (see wake).
  detail::TweenBase* get(SlotId id) const { return slots_.get(id); }
  std::unique_ptr<detail::TweenBase> takeForSequence(SlotId id);

  void update();
  // Kills every tween whose owner is that object; returns how many.
  int killOwnedBy(const GameObject& owner, bool complete = false);
  int killById(const std::string& id, bool complete = false);
  void killAll(bool complete = false);
  size_t activeCount() const;
  // Tweens the frame's pass plays, and those that only wait (for their delay to pass, or, doing
  // nothing while they run, for their end) aside until due.
  size_t playingCount() const { return active_.size(); }
  size_t waitingCount() const { return waiting_[0].size() + waiting_[1].size(); }
  World& world() const { return world_; }

  // A waiting tween goes back into the pass, caught up with the time it waited, before anything
  // changes it.
  void wake(detail::TweenBase& t);
  // Seconds played by a tween, a waiting one's time so far included.
  double elapsedOf(const detail::TweenBase& t) const;

 private:
  // A tween set aside until the time its clock (scaled or not) reaches `due`.
  struct Waiting {
    double due;
    uint64_t order;
    std::unique_ptr<detail::TweenBase> tween;
  };
  static bool later(const Waiting& a, const Waiting& b) {
    return a.due > b.due || (a.due == b.due && a.order > b.order);
  }
  // Sets a tween that has just played aside if all it would do for a while is count time.
  bool setAside(std::unique_ptr<detail::TweenBase>& slot, double step);
  size_t bringBackDue(const double before[2]);
  void dropWaitingWithoutOwners();
  void catchUp(detail::TweenBase& t, double now) const;
  template <class Fn>
  void eachLive(Fn&& fn) const;

  World& world_;
  SlotTable<detail::TweenBase> slots_;
  // The tweens the pass plays, in the order they were made.
  std::vector<std::unique_ptr<detail::TweenBase>> active_;
  // Min-heaps by due time on the scaled [0] and the unscaled [1] clock.
  std::vector<Waiting> waiting_[2];
  // Each clock's time as the tweens count it: the sum of the steps of every pass so far.
  double now_[2] = {0, 0};
  uint64_t nextOrder_ = 0;
  bool updating_ = false;
  bool woken_ = false;  // a waiting tween went back to active_ out of order since the last pass
  // The owners of the first known_ tweens of active_ were all there at the last pass, and
  // nothing was destroyed since the world's destroy version was checkedAt_: while both hold,
  // a pass need not look the owners up again. The waiting tweens' owners were all there when
  // the destroy version was waitingCheckedAt_.
  size_t known_ = 0;
  uint64_t checkedAt_ = 0;
  uint64_t waitingCheckedAt_ = 0;
};

namespace tween {
TweenRef move(GameObject& target, Vec3 to, float duration);
TweenRef localMove(GameObject& target, Vec3 to, float duration);
// One axis (0 x, 1 y, 2 z) of the world or local position.
TweenRef moveAxis(GameObject& target, int axis, float to, float duration, bool local = false);
TweenRef scale(GameObject& target, Vec3 to, float duration);
TweenRef scale(GameObject& target, float to, float duration);
TweenRef rotate(GameObject& target, Vec3 toEuler, float duration);
TweenRef localRotate(GameObject& target, Vec3 toEuler, float duration);
// Moves through the waypoints from the current position.
TweenRef path(GameObject& target, std::vector<Vec3> waypoints, float duration,
              PathType type = PathType::Linear, bool local = false, bool orientToPath = false);
TweenRef punchScale(GameObject& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenRef shakePosition(GameObject& target, float duration, float strength = 1, int vibrato = 10,
                       bool local = true);
// A plain value from one number to another, passed to the setter on every update.
TweenRef value(const GameObject* owner, float from, float to, float duration, std::function<void(float)> set);
TweenRef to(const GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
            float duration);
TweenRef to(const GameObject* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
            float duration);
TweenRef to(const GameObject* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
            float duration);
TweenRef fade(Component& target, float toAlpha, float duration);  // target must be Fadeable
TweenRef volume(Component& target, float toVolume, float duration);  // target must be a VolumeTarget
TweenRef delayedCall(const GameObject* owner, float delay, std::function<void()> fn);
SequenceRef sequence(const GameObject* owner);
}  // namespace tween

namespace detail {

class TweenBase {
 public:
  virtual ~TweenBase();
  // Tweens come and go all the time (timers, delayed calls); their memory is kept for the next
  // ones instead of going back to the heap. Main thread only, like every tween.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // What the frame's pass reads of every tween fills the first cache line (tween memory starts on
  // one); what it reads only at the start, the end or on request follows. The last member,
  // onUpdate, sits next to the data of the derived class, which apply reads.
  ObjectRef owner;
  Ref<Component> ownerComponent;
  double elapsed = 0;
  double delayElapsed = 0;
  float duration = 0;
  float delay = 0;
  int loops = 1;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  bool unscaled : 1 = false;
  bool paused : 1 = false;
  bool hasOwner : 1 = false;
  bool hasOwnerComponent : 1 = false;
  bool started : 1 = false;
  bool completed : 1 = false;
  bool killed : 1 = false;
  bool autoKill : 1 = true;
  bool relative : 1 = false;
  bool isFrom : 1 = false;
  // Nothing to do while it runs but count time (a delayed call, a move to where it already is).
  bool idle : 1 = false;
  // Started, one loop, its delay over, not paused, not ended: the pass only moves it on. Worked
  // out after each of the pass's slow steps; anything that changes a tween goes through
  // TweenRef::get, which clears it.
  bool hot : 1 = false;
  // What apply reads first (the target's transform), if the tween knows: the frame's pass
  // fetches it a few tweens ahead.
  const void* touches = nullptr;

  SlotTable<TweenBase>* table = nullptr;  // the slot this tween frees when it goes
  SlotId slot;
  int loopsDone = 0;
  bool inSequence = false;
  bool waiting = false;  // set aside by its manager until due
  uint64_t order = 0;    // made after every tween of its manager with a lower one
  double waitingSince = 0;  // its clock's time when it was set aside
  std::string id;
  std::function<void()> onStart, onStepComplete, onComplete, onKill;
  std::function<void()> onUpdate;

  bool ownerAlive() const {
    if (hasOwnerComponent && !ownerComponent) return false;
    return !hasOwner || static_cast<bool>(owner);
  }
  double fullDuration() const { return loops < 0 ? -1 : static_cast<double>(duration) * loops; }
  // Advances by dt seconds (top-level tweens); returns false once the tween is over. Without
  // checkOwner the caller knows the owner is still there.
  bool advance(double dt, bool checkOwner = true);
  // Plays the tween at a time since its start (delay excluded); used by advance and sequences.
  void goTo(double time, bool fireCallbacks = true);
  void ensureStarted();

 protected:
  // Captures start values when the tween first plays.
  virtual void startup() {}
  // Applies the eased fraction of the current loop.
  virtual void apply(float eased, int loopIndex) = 0;
  // Sequences run their children on every move of the play head.
  virtual bool easesItself() const { return false; }
};

}  // namespace detail
}  // namespace engine

/*
 * Plays values, transforms, paths and timelines over time. The manager owns the tweens in active_,
 * sorted by creation when a pass begins, and update() steps them through advance(), which ends in
 * the tween's own apply(). Tweens with a long delay or nothing to show wait in two heaps, one per
 * clock, until they are due. Handles keep a slot id instead of a pointer and look the tween up on
 * each call; a call that may change it first brings it back from its heap. A sequence takes
 * unstarted tweens out of the manager's list and drives them itself through goTo().
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/free_blocks.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Eases

float detail::evaluateOtherEase(Ease ease, float t) {
  // c1 to c3 shape the Back eases, c4 and c5 are the angular speeds of the Elastic ones. These
  // eases leave the range 0 to 1: InBack at t = 0.5 gives 2.70158 * 0.125 - 1.70158 * 0.25, about
  // -0.088, so whatever takes the result must accept values beyond both ends.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  // Four parabolas that meet at 1, where the ball touches. At x = 1 / 2.75 the first gives 7.5625
  // / 7.5625 = 1, and the second, shifted by 1.5 / 2.75, gives 0.25 + 0.75 = 1. The offsets and
  // the added constants belong together: change one alone and the curve jumps at a joint.
  auto outBounce = [](float x) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
    if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
  };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    // t must lie within 0 to 1 for the Circ eases: InCirc above 1 or OutCirc below 0 takes the
    // root of a negative number and yields NaN.
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    // The bounce out, run backwards and upside down, so the three bounces share one curve.
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  // A value without a case above plays as linear.
  return t;
}

namespace detail {

namespace {
// Freed tween memory by size, in steps of a cache line. Blocks start on a cache line, so a
// tween's first line holds what every frame reads of it. Nothing to destroy at exit.
constinit FreeBlocks g_tweenBlocks(64, 64, 8u << 20);
}  // namespace

void* TweenBase::operator new(std::size_t size) { return g_tweenBlocks.take(size); }

// The destructor is virtual, so a delete through the base passes the size of the real type, the
// same size that was asked of take(). The block thus goes back among those of its own size.
void TweenBase::operator delete(void* p, std::size_t size) noexcept { g_tweenBlocks.give(p, size); }

TweenBase::~TweenBase() {
  // The slot is freed wherever the tween was held: the pass, a waiting heap or a sequence. From
  // then on its handles find nothing.
  if (table) table->remove(slot);
}

// Start values are read here, at the first play, and not when the tween is made: a delay has
// passed by then and the setters have had their say. The flag goes up before startup() and
// onStart, so a callback that plays the tween through its handle does not start it twice.
void TweenBase::ensureStarted() {
  if (started) return;
  started = true;
  startup();
  if (onStart) onStart();
}

// time runs over all loops and leaves the delay out. With fire false the value is applied but no
// update, step or completion is reported or recorded; onStart still runs if this is the first
// play.
void TweenBase::goTo(double time, bool fire) {
  ensureStarted();
  const double full = fullDuration();
  // Endless tweens (loops below 0) never finish here, and one without duration finishes at its
  // first play. The margin of a microsecond takes up the rounding of many added frame steps, which
  // could otherwise cost one more frame.
  const bool finishing = loops >= 0 && (duration <= 0 || time + 1e-6 >= full);
  if (finishing) {
    // A Yoyo with an even number of loops ends where it began: for loops = 2 the last index is 1,
    // an odd one, so t is 0.
    const int last = std::max(loops, 1) - 1;
    float t = (loopType == LoopType::Yoyo && last % 2 == 1) ? 0.0f : 1.0f;
    apply(evaluateEase(ease, t), last);
    elapsed = std::max(full, 0.0);
    if (!fire) return;
    if (onUpdate) onUpdate();
    const int total = std::max(loops, 1);
    // One long step may cross several loops, so the steps not yet reported are made up for here,
    // before onComplete.
    for (; loopsDone < total; ++loopsDone)
      if (onStepComplete) onStepComplete();
    if (!completed) {
      // Set before the callback runs: a complete() or kill(true) from inside onComplete then sees
      // a finished tween and does not play its end again.
      completed = true;
      if (onComplete) onComplete();
    }
    return;
  }
  // Within the first loop (nearly always) the loop index is 0 without a division.
  const bool firstLoop = time >= 0 && time < duration;
  // For duration 2 and time 5 the index is floor(2.5) = 2 and the local time 5 - 4 = 1, half way
  // through the third loop. A Yoyo plays that loop forwards, since 2 is even.
  const int loopIndex = firstLoop || !(duration > 0) ? 0 : static_cast<int>(std::floor(time / duration));
  const double local = firstLoop ? time : time - static_cast<double>(loopIndex) * duration;
  if (fire)
    for (; loopsDone < loopIndex; ++loopsDone)
      if (onStepComplete) onStepComplete();
  float frac = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) frac = 1 - frac;
  apply(evaluateEase(ease, frac), loopIndex);
  elapsed = time;
  if (fire && onUpdate) onUpdate();
}

// Inline: the frame's pass over the tweens (below, in this file) is its only caller.
inline bool TweenBase::advance(double dt, bool checkOwner) {
  // Inside a single loop, short of its end: what goTo does there, without its other cases.
  auto playWithinLoop = [this](double time) {
    // apply comes before elapsed and onUpdate, as in goTo, so the callback sees the new value and
    // the new time together.
    apply(evaluateEase(ease, static_cast<float>(time / duration)), 0);
    elapsed = time;
    if (onUpdate) onUpdate();
  };
  // hot was worked out at the end of the last step: started, one loop, no delay left, not paused,
  // completed or killed. Code that changes a tween from outside must clear it, as TweenRef::get()
  // does, or the change is passed over here.
  if (hot && !checkOwner) {
    // A hot tween needs none of the tests below: only whether this step reaches its end.
    const double time = elapsed + dt;
    if (time >= 0 && time + 1e-6 < duration) {
      playWithinLoop(time);
      return !completed;
    }
  }
  hot = false;
  if (killed || completed) return false;
  // Setting killed here makes update() skip onKill, so a tween whose owner is gone ends silently,
  // and its apply() never touches the destroyed object.
  if (checkOwner && !ownerAlive()) {
    killed = true;
    return false;
  }
  if (paused) return true;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed + 1e-9 < delay) return true;
    // What the step has left after the delay goes to the tween. With a delay of 1, 0.98 counted
    // and a step of 0.05, the tween begins 0.03 seconds in, so its end does not depend on where
    // the frames fall.
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  const double time = elapsed + dt;
  // The first play must take the other branch, because goTo() is what calls ensureStarted().
  if (started && loops == 1 && time >= 0 && time + 1e-6 < duration)
    playWithinLoop(time);
  else
    goTo(time);
  // The callbacks may have changed it (through its handle, which cleared hot).
  hot = started && loops == 1 && !paused && !completed && !killed && !(delayElapsed < delay);
  // A tween killed by its own callback still returns true; the next pass finds the killed flag and
  // drops it.
  return !completed;
}

namespace {

template <class T>
T add(T a, T b) {
  return a + b;
}
// Colors are worked channel by channel, alpha included. For two Colors this overload wins over the
// template, so ValueTween needs no special case.
inline Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <class T>
T sub(T a, T b) {
  return a - b;
}
inline Color sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
template <class T>
T mul(T a, float s) {
  return a * s;
}
inline Color mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Moves a value of type T between two callbacks. T needs add, sub and mul above, and std::function
// copies of both callbacks live as long as the tween, with all they capture.
template <class T>
class ValueTween final : public TweenBase {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T target)
      : set_(std::move(set)), get_(std::move(get)), target_(target) {}
  // A fixed start value (plain value tweens) instead of reading it at start-up.
  void fixStart(T start) {
    fixedStart_ = true;
    start_ = start;
  }

 protected:
  // The order matters: the relative target is resolved before the ends are swapped. With a start
  // of 5, a relative target of 2 and isFrom set, the end becomes 7 and the tween then runs from 7
  // back to 5.
  void startup() override {
    if (!fixedStart_) start_ = get_();
    end_ = relative ? add(start_, target_) : target_;
    if (isFrom) std::swap(start_, end_);
  }
  // Incremental adds one whole span for each loop done: from 0 to 10, loop 2 at e = 0.5 gives 5 +
  // 20 = 25. Results are not clamped, so eases that overshoot reach the setter as they are.
  void apply(float e, int loopIndex) override {
    T span = sub(end_, start_);
    T v = add(start_, mul(span, e));
    if (loopType == LoopType::Incremental) v = add(v, mul(span, static_cast<float>(loopIndex)));
    set_(v);
  }

 private:
  // What apply reads first, next to the base's last member.
  std::function<void(T)> set_;
  T start_{}, end_{};
  std::function<T()> get_;
  T target_{};
  bool fixedStart_ = false;
};

// A move or scale of an object's own transform: the same as a value tween between the transform's
// getter and setter, without calling through them on every frame. A move along one axis (0, 1
// or 2) plays that axis alone and leaves the others where they are at each frame.
class TransformTween final : public TweenBase {
 public:
  enum class Channel : uint8_t { Position, LocalPosition, LocalScale };
  TransformTween(Transform& target, Channel channel, Vec3 to, int axis = kAllAxes)
      : tr_(&target), channel_(channel), axis_(static_cast<int8_t>(axis)), target_(to) {
    // Read by update() to fetch the transform into the cache ahead of time.
    touches = tr_;
  }
  static constexpr int kAllAxes = -1;

 protected:
  void startup() override {
    start_ = read();
    end_ = relative ? start_ + target_ : target_;
    if (isFrom) std::swap(start_, end_);
    // A move or scale to where the transform is: the game's timers. (One axis still holds it
    // there against other movers, as a value tween would.)
    idle = axis_ == kAllAxes && start_ == end_;
  }
  // The three channels share the arithmetic. It stands apart from ValueTween::apply, so a change
  // to how loops or overshoot work has to be made in both.
  void apply(float e, int loopIndex) override {
    Vec3 span = end_ - start_;
    Vec3 v = start_ + span * e;
    if (loopType == LoopType::Incremental) v = v + span * static_cast<float>(loopIndex);
    if (axis_ != kAllAxes) {
      // The other two components are read afresh at each frame, so one tween on x and another on y
      // can move the same object together without undoing each other.
      Vec3 now = read();
      component(now, axis_) = component(v, axis_);
      v = now;
    }
    switch (channel_) {
      case Channel::Position: tr_->setPosition(v); break;
      case Channel::LocalPosition: tr_->setLocalPosition(v); break;
      case Channel::LocalScale: tr_->setLocalScale(v); break;
    }
  }

 private:
  Vec3 read() const {
    switch (channel_) {
      case Channel::Position: return tr_->position();
      case Channel::LocalPosition: return tr_->localPosition();
      case Channel::LocalScale: return tr_->localScale();
    }
    return {};
  }
  // 0 is x, 1 is y, and anything else counts as z.
  static float& component(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

  Transform* tr_;  // the owner's, valid while the owner check passes
  Vec3 start_, end_;
  Channel channel_;
  int8_t axis_;
  Vec3 target_;
};

class RotateTween final : public TweenBase {
 public:
  RotateTween(GameObject& target, Vec3 euler, bool local) : target_(&target), euler_(euler), local_(local) {
    touches = &target.transform();
  }

 protected:
  Transform& tr() { return target_->transform(); }
  void startup() override {
    start_ = local_ ? tr().localRotation() : tr().rotation();
    // A relative turn is multiplied on the right, so it happens about the axes the object has at
    // the start, not about those of its parent or the world.
    end_ = relative ? start_ * Quat::euler(euler_) : Quat::euler(euler_);
    if (isFrom) std::swap(start_, end_);
  }
  // The loop index is not used: an Incremental loop plays the same turn again instead of adding to
  // it.
  void apply(float e, int) override {
    Quat q = slerp(start_, end_, e);
    if (local_)
      tr().setLocalRotation(q);
    else
      tr().setRotation(q);
  }

 private:
  GameObject* target_;  // valid while the owner check passes
  Vec3 euler_;
  bool local_;
  Quat start_, end_;
};

class PathTween final : public TweenBase {
 public:
  PathTween(GameObject& target, std::vector<Vec3> points, PathType type, bool local, bool orient)
      : target_(&target), waypoints_(std::move(points)), type_(type), local_(local), orient_(orient) {
    touches = &target.transform();
  }

 protected:
  Transform& tr() { return target_->transform(); }
  Vec3 current() { return local_ ? tr().localPosition() : tr().position(); }
  void startup() override {
    std::vector<Vec3> pts;
    // The place at the first play is the path's first point. Relative waypoints are offsets from
    // it and not from each other: starting at x = 1, waypoints of 2 and 3 lead to 3 and then 4.
    pts.push_back(current());
    for (Vec3 p : waypoints_) pts.push_back(relative ? pts.front() + p : p);
    // The whole path is turned round, so it starts at the last waypoint, passes the others in
    // reverse order and ends where the object was.
    if (isFrom) std::reverse(pts.begin(), pts.end());
    // Sample the curve into a polyline so the speed along it is even.
    samples_.clear();
    // With a start and a single waypoint there is no bend to shape, so the curve falls back to a
    // straight line.
    if (type_ == PathType::Linear || pts.size() < 3) {
      samples_ = pts;
    } else {
      // Four points make three segments of 16 samples and the last point: 49 samples. More samples
      // follow a tight bend more closely and cost time at the start and memory while the tween
      // lives.
      constexpr int kPerSegment = 16;
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // A Catmull-Rom segment runs from p1 to p2 and takes its slopes from the neighbours p0 and
        // p3. The first and last segments lack one of these, so the end point stands in for it.
        Vec3 p0 = i == 0 ? pts[0] : pts[i - 1], p1 = pts[i], p2 = pts[i + 1];
        Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
        for (int k = 0; k < kPerSegment; ++k) {
          float t = static_cast<float>(k) / kPerSegment, t2 = t * t, t3 = t2 * t;
          samples_.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                              (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f);
        }
      }
      // k stops at 15 of 16, so the segments do not repeat their shared points; the end of the
      // last one has to be added by hand.
      samples_.push_back(pts.back());
    }
    // lengths_[i] is the distance travelled on reaching sample i. It starts at 0 and never falls,
    // which the binary search in at() relies on.
    lengths_.assign(samples_.size(), 0);
    for (size_t i = 1; i < samples_.size(); ++i)
      lengths_[i] = lengths_[i - 1] + distance(samples_[i - 1], samples_[i]);
  }
  // Finds the point a share e of the total length along. With lengths 0, 2 and 6, e = 0.5 means 3
  // units; the first entry beyond that is index 2, and (3 - 2) / 4 puts the point a quarter of the
  // way from sample 1 to sample 2. e is clamped, so an ease that overshoots stops at the ends of
  // the path.
  Vec3 at(float e) const {
    if (samples_.empty()) return {};
    float total = lengths_.back();
    // All points in one place: there is no length to share out.
    if (total <= 0) return samples_.back();
    float d = std::clamp(e, 0.0f, 1.0f) * total;
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    // At e = 1 nothing lies beyond the distance and the search returns the end, so the index is
    // held at the last sample.
    size_t i = std::min<size_t>(static_cast<size_t>(it - lengths_.begin()), samples_.size() - 1);
    if (i == 0) return samples_.front();
    float seg = lengths_[i] - lengths_[i - 1];
    float f = seg > 0 ? (d - lengths_[i - 1]) / seg : 1;
    return lerp(samples_[i - 1], samples_[i], f);
  }
  void apply(float e, int) override {
    Vec3 p = at(e);
    if (orient_) {
      Vec3 ahead = at(std::min(1.0f, e + 0.01f));
      Vec3 dir = ahead - p;
      // Near the end the point ahead and the present one fall together. No direction is left then,
      // and the object keeps the rotation of the frame before.
      if (dir.sqrLength() > 1e-10f) {
        Quat q = Quat::lookRotation(dir);
        if (local_) tr().setLocalRotation(q); else tr().setRotation(q);
      }
    }
    if (local_) tr().setLocalPosition(p); else tr().setPosition(p);
  }

 private:
  GameObject* target_;
  std::vector<Vec3> waypoints_, samples_;
  std::vector<float> lengths_;
  PathType type_;
  bool local_, orient_;
};

// Scale punch and position shake: offsets that die down and end exactly where they began.
class WobbleTween final : public TweenBase {
 public:
  enum class Kind { PunchScale, Shake };
  WobbleTween(GameObject& target, Kind kind, Vec3 amount, int vibrato, float elasticity, bool local)
      : target_(&target), kind_(kind), amount_(amount), vibrato_(std::max(1, vibrato)),
        elasticity_(elasticity), local_(local) {
    touches = &target.transform();
  }

 protected:
  Transform& tr() { return target_->transform(); }
  void startup() override {
    // Read once. Offsets are added to this value and not to the present one, so they cannot pile
    // up from frame to frame.
    start_ = kind_ == Kind::PunchScale ? tr().localScale() : (local_ ? tr().localPosition() : tr().position());
  }
  void apply(float e, int) override {
    Vec3 v = start_;
    // At e = 1 the start value is set untouched, free of any rounding left in the sine.
    if (e < 1) {
      // The offset shrinks as a power of the time left: elasticity 1 gives a straight fall, with
      // 0.5 left half way. The floor of 0.1 keeps the exponent above zero, without which the
      // wobble would not die down.
      float decay = std::pow(1 - e, std::max(0.1f, elasticity_));
      if (kind_ == Kind::PunchScale) {
        // vibrato_ counts half swings. With vibrato 2 and elasticity 1, e = 0.25 is the top of the
        // first swing: sin(pi / 2) = 1 times a decay of 0.75.
        v = start_ + amount_ * (std::sin(e * kPi * vibrato_) * decay);
      } else {
        Random& r = target_->world().random();
        // Two draws are taken from the world's shared random source on each frame before the end,
        // x before y, so a shake changes the numbers later users of that source get.
        Vec3 off{r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), 0};
        v = start_ + off * (amount_.x * decay);
      }
    }
    if (kind_ == Kind::PunchScale)
      tr().setLocalScale(v);
    else if (local_)
      tr().setLocalPosition(v);
    else
      tr().setPosition(v);
  }

 private:
  GameObject* target_;
  Kind kind_;
  Vec3 amount_;
  int vibrato_;
  float elasticity_;
  bool local_;
  Vec3 start_;
};

class IdleTween final : public TweenBase {
 public:
  // Nothing shows while it plays, so update() may set it aside as soon as it has started.
  IdleTween() { idle = true; }

 protected:
  void apply(float, int) override {}
};

class SequenceTween final : public TweenBase {
 public:
  // Holds either a tween or a callback. at is in seconds from the top of the timeline; a tween's
  // own delay comes on top of it. fired serves callbacks alone, while tweens use their completed
  // flag.
  struct Item {
    double at;
    std::unique_ptr<TweenBase> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  // Sequences come and go with every coin dropped: their timelines' storage is kept for the next.
  SequenceTween() {
    std::vector<std::vector<Item>>& pool = timelines();
    if (pool.empty()) return;
    items = std::move(pool.back());
    pool.pop_back();
  }
  ~SequenceTween() override {
    // The children are destroyed before the storage is handed on, which frees their slots; clear()
    // keeps the capacity, the part worth reusing.
    items.clear();
    if (items.capacity() > 0) timelines().push_back(std::move(items));
  }
  std::vector<Item> items;
  double lastStart = 0;  // where the last appended or joined tween starts
  double length = 0;     // end of the timeline

  // length never shrinks here, so intervals and late callbacks, which no tween accounts for, keep
  // their room. An endless child counts for its start and delay alone. duration must follow
  // length, since the base class plays by duration.
  void recompute() {
    double end = length;
    for (auto& i : items)
      if (i.tween) end = std::max(end, i.at + i.tween->delay + std::max(0.0, i.tween->fullDuration()));
    length = end;
    duration = static_cast<float>(length);
  }

 protected:
  // Main thread only, like every tween; never freed, so a sequence may go at any time.
  static std::vector<std::vector<Item>>& timelines() {
    static Immortal<std::vector<std::vector<Item>>> kept;
    return kept.value;
  }

  void apply(float e, int loopIndex) override {
    // started stays set on the children, so they replay between the ends they read the first time
    // instead of reading the objects again.
    if (loopIndex != lastLoop_) {
      // A new loop replays the timeline from the top.
      lastLoop_ = loopIndex;
      for (auto& i : items) {
        i.fired = false;
        if (i.tween) {
          i.tween->completed = false;
          i.tween->loopsDone = 0;
        }
      }
    }
    // The ease of the sequence bends the time of the whole timeline. Under Linear, the default,
    // pos is simply the seconds gone by in this loop.
    double pos = static_cast<double>(e) * length;
    // Items are visited in the order they were added, not by their time: when one step passes two
    // callbacks, the one added first runs first.
    for (size_t k = 0; k < items.size(); ++k) {
      Item& i = items[k];
      if (i.callback) {
        if (!i.fired && pos + 1e-6 >= i.at) {
          i.fired = true;
          // The callback is copied out and the loop goes by index because it may append to this
          // very sequence, which can move the items to new storage and leave i pointing at the old
          // one.
          auto cb = i.callback;
          cb();
        }
        continue;
      }
      TweenBase& t = *i.tween;
      // Finished and not yet begun items are passed over before their owners are looked up.
      if (t.completed) continue;
      double local = pos - i.at - t.delay;
      // A child that has started and whose time has not come again, as at the top of a second
      // loop, goes on to goTo(0), which puts it back to its start value.
      if (local < 0 && !t.started) continue;
      // One child losing its owner does not stop the sequence; the others play on.
      if (!t.ownerAlive()) continue;
      double full = t.fullDuration() < 0 ? local : t.fullDuration();
      t.goTo(std::clamp(local, 0.0, full));
    }
  }

 private:
  int lastLoop_ = 0;
};

}  // namespace
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Handles

const detail::TweenBase* TweenRef::peek() const {
  // For looking without touching: a waiting tween stays in its heap and a hot one stays hot, so a
  // state can be asked for on each frame at little cost.
  if (!manager_) return nullptr;
  const detail::TweenBase* t = manager_->get(id_);
  return t && !t->killed ? t : nullptr;
}

detail::TweenBase* TweenRef::get() const {
  if (!manager_) return nullptr;
  detail::TweenBase* t = manager_->get(id_);
  if (!t || t->killed) return nullptr;
  // A waiting tween has to leave its heap before the caller changes it: the heap is sorted by a
  // due time worked out from the old delay and duration, and picked by the old unscaled flag.
  if (t->waiting) manager_->wake(*t);
  t->hot = false;  // whatever the caller changes, the next pass looks at it afresh
  return t;
}

bool TweenRef::isActive() const {
  auto* t = peek();
  return t && !t->completed;
}
bool TweenRef::isPlaying() const {
  auto* t = peek();
  // A tween still in its delay is active but not playing, because it has not started.
  return t && !t->completed && t->started && !t->paused;
}
float TweenRef::elapsed() const {
  auto* t = peek();
  return t ? static_cast<float>(manager_->elapsedOf(*t)) : 0.0f;
}
float TweenRef::duration() const {
  auto* t = peek();
  return t ? t->duration : 0.0f;
}

// On a handle that is empty or whose tween is gone the expression is skipped and the chain goes
// on, so callers need not test between setters.
#define TWEEN_SETTER(expr)      \
  if (auto* t = get()) { expr; } \
  return *this

TweenRef& TweenRef::setEase(Ease e) { TWEEN_SETTER(t->ease = e); }
TweenRef& TweenRef::setDelay(float s) { TWEEN_SETTER(t->delay = std::max(0.0f, s)); }
// A negative count loops without end; 0 is taken as a single play.
TweenRef& TweenRef::setLoops(int loops, LoopType type) {
  TWEEN_SETTER(t->loops = loops == 0 ? 1 : loops; t->loopType = type);
}
// This flag and the one from() sets are read at start-up by the tweens here, so setting either
// after the first play changes nothing.
TweenRef& TweenRef::setRelative(bool r) { TWEEN_SETTER(t->relative = r); }
TweenRef& TweenRef::from() { TWEEN_SETTER(t->isFrom = true); }
TweenRef& TweenRef::setUnscaled(bool u) { TWEEN_SETTER(t->unscaled = u); }
TweenRef& TweenRef::setAutoKill(bool a) { TWEEN_SETTER(t->autoKill = a); }
TweenRef& TweenRef::setId(std::string id) { TWEEN_SETTER(t->id = std::move(id)); }
TweenRef& TweenRef::onStart(std::function<void()> fn) { TWEEN_SETTER(t->onStart = std::move(fn)); }
TweenRef& TweenRef::onUpdate(std::function<void()> fn) { TWEEN_SETTER(t->onUpdate = std::move(fn)); }
TweenRef& TweenRef::onStepComplete(std::function<void()> fn) { TWEEN_SETTER(t->onStepComplete = std::move(fn)); }
TweenRef& TweenRef::onComplete(std::function<void()> fn) { TWEEN_SETTER(t->onComplete = std::move(fn)); }
TweenRef& TweenRef::onKill(std::function<void()> fn) { TWEEN_SETTER(t->onKill = std::move(fn)); }
#undef TWEEN_SETTER

void TweenRef::pause() {
  if (auto* t = get()) t->paused = true;
}
void TweenRef::play() {
  if (auto* t = get()) t->paused = false;
}

void TweenRef::kill(bool complete) {
  auto* t = get();
  // A child belongs to its sequence, which holds the pointer to it; it cannot be ended alone
  // through its handle.
  if (!t || t->inSequence) return;
  if (complete && !t->completed) {
    double end = t->loops < 0 ? t->duration : t->fullDuration();
    // An endless tween has no end to jump to, so it is given one: with 3 loops done, loops becomes
    // 4 and the current loop is the last.
    if (t->loops < 0) t->loops = std::max(1, t->loopsDone + 1);
    t->goTo(std::max(end, t->loops < 0 ? 0.0 : t->fullDuration()));
  }
  // The tween is only marked. The manager frees it in a later sweep, so a kill from within a
  // callback does not delete the tween that is running.
  t->killed = true;
  if (t->onKill) {
    // Moved out before the call, so onKill cannot run a second time, neither through another kill
    // nor through the pass.
    auto fn = std::move(t->onKill);
    fn();
  }
}

void TweenRef::complete() {
  auto* t = get();
  if (!t || t->inSequence || t->completed) return;
  bool autoKill = t->autoKill;
  if (t->loops < 0) t->loops = t->loopsDone + 1;
  t->goTo(t->fullDuration());
  if (autoKill) {
    // Looked up again because the callbacks run by goTo() may have killed it already, and with it
    // had their onKill. Without autoKill the tween stays, completed, until it is killed.
    if (auto* again = get()) {
      again->killed = true;
      if (again->onKill) {
        auto fn = std::move(again->onKill);
        fn();
      }
    }
  }
}

SequenceRef& SequenceRef::append(TweenRef t) {
  // The cast is unchecked: a SequenceRef must only ever be made for the id of a sequence, as
  // addSequence() does.
  auto* seq = static_cast<detail::SequenceTween*>(get());
  if (!seq) return *this;
  auto owned = manager_->takeForSequence(t.id_);
  if (!owned) return *this;
  // Earlier children can still be changed through their handles, for instance given a longer
  // delay, so the end is measured again before the new one is placed there. After a first tween of
  // 2 seconds, the second starts at 2, and a join() after that also starts at 2.
  seq->recompute();
  seq->lastStart = seq->length;
  seq->items.push_back({seq->length, std::move(owned), nullptr});
  seq->recompute();
  return *this;
}

SequenceRef& SequenceRef::join(TweenRef t) {
  auto* seq = static_cast<detail::SequenceTween*>(get());
  if (!seq) return *this;
  auto owned = manager_->takeForSequence(t.id_);
  if (!owned) return *this;
  seq->items.push_back({seq->lastStart, std::move(owned), nullptr});
  seq->recompute();
  return *this;
}

SequenceRef& SequenceRef::insert(float at, TweenRef t) {
  auto* seq = static_cast<detail::SequenceTween*>(get());
  if (!seq) return *this;
  auto owned = manager_->takeForSequence(t.id_);
  if (!owned) return *this;
  // lastStart stays as it was, so a later join() still goes with the last appended tween and not
  // with this one.
  seq->items.push_back({std::max(0.0f, at), std::move(owned), nullptr});
  seq->recompute();
  return *this;
}

SequenceRef& SequenceRef::appendInterval(float seconds) {
  if (auto* seq = static_cast<detail::SequenceTween*>(get())) {
    // Measured before the gap is added, so that it follows the true end; measured again afterwards
    // to carry the new length over to duration.
    seq->recompute();
    seq->length += std::max(0.0f, seconds);
    seq->recompute();
  }
  return *this;
}

SequenceRef& SequenceRef::prependInterval(float seconds) {
  if (auto* seq = static_cast<detail::SequenceTween*>(get())) {
    double s = std::max(0.0f, seconds);
    // Everything already placed moves along, lastStart too, or a later join() would start ahead of
    // its partner.
    for (auto& i : seq->items) i.at += s;
    seq->lastStart += s;
    seq->length += s;
    seq->recompute();
  }
  return *this;
}

SequenceRef& SequenceRef::appendCallback(std::function<void()> fn) {
  if (auto* seq = static_cast<detail::SequenceTween*>(get())) {
    seq->recompute();
    // The callback takes no time and leaves lastStart alone: the next append() starts at the same
    // moment, and a join() still pairs with the last tween.
    seq->items.push_back({seq->length, nullptr, std::move(fn)});
  }
  return *this;
}

SequenceRef& SequenceRef::insertCallback(float at, std::function<void()> fn) {
  if (auto* seq = static_cast<detail::SequenceTween*>(get())) {
    seq->items.push_back({std::max(0.0f, at), nullptr, std::move(fn)});
    // recompute() looks at tweens alone, so the timeline is stretched here for a callback past its
    // end. A tween of 1 second and a callback at 1.5 make a length of 1.5.
    seq->length = std::max(seq->length, static_cast<double>(at));
    seq->recompute();
  }
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Manager

TweenManager::TweenManager(World& world) : world_(world) {}
// Tweens still alive free their slots as they go, so they go before the slot table.
TweenManager::~TweenManager() {
  active_.clear();
  waiting_[0].clear();
  waiting_[1].clear();
}

TweenRef TweenManager::add(std::unique_ptr<detail::TweenBase> tween) {
  tween->table = &slots_;
  tween->slot = slots_.add(tween.get());
  // Orders grow with each tween made, so pushing at the back keeps the list sorted, and update()
  // can restore the sequence after others rejoin.
  tween->order = nextOrder_++;
  SlotId id = tween->slot;
  active_.push_back(std::move(tween));
  return TweenRef(this, id);
}

SequenceRef TweenManager::addSequence(const GameObject* owner) {
  auto seq = std::make_unique<detail::SequenceTween>();
  seq->ease = Ease::Linear;
  seq->hasOwner = owner != nullptr;
  seq->owner = owner;
  TweenRef r = add(std::move(seq));
  return SequenceRef(this, r.id_);
}

std::unique_ptr<detail::TweenBase> TweenManager::takeForSequence(SlotId id) {
  // The search below covers active_ alone, so a tween that waits out a delay is fetched back
  // first.
  if (detail::TweenBase* w = get(id); w && w->waiting) wake(*w);
  for (auto& t : active_)
    if (t && t->slot == id && !t->started && !t->killed) {
      t->inSequence = true;
      // This leaves an empty pointer in active_ instead of erasing the entry: update() may be
      // walking the list by index. Loops over active_ must therefore test for null, and update()
      // clears the gaps.
      return std::move(t);
    }
  log::warning("tween: only a tween that has not started can go into a sequence");
  return nullptr;
}

// A waiting tween's time: what it had counted when set aside, and its clock's time since. It was
// not due at the last pass, so a delay it waits out is not reached.
void TweenManager::catchUp(detail::TweenBase& t, double now) const {
  // With a delay of 5, 1 second counted and set aside at clock time 10, a tween caught up at 12
  // has 3 seconds of its delay behind it.
  const double waited = now - t.waitingSince;
  t.waiting = false;
  if (t.delayElapsed < t.delay)
    t.delayElapsed += waited;
  else
    t.elapsed += waited;
}

double TweenManager::elapsedOf(const detail::TweenBase& t) const {
  // During the delay elapsed does not move, so the stored value is already right; otherwise the
  // time waited is added without waking the tween.
  if (!t.waiting || t.delayElapsed < t.delay) return t.elapsed;
  return t.elapsed + (now_[t.unscaled ? 1 : 0] - t.waitingSince);
}

void TweenManager::wake(detail::TweenBase& t) {
  std::vector<Waiting>& heap = waiting_[t.unscaled ? 1 : 0];
  // A heap gives up only its front cheaply. To take one from the middle, the last entry fills the
  // hole and the heap is built again, so a wake costs time in proportion to the tweens waiting on
  // that clock.
  auto it = std::find_if(heap.begin(), heap.end(), [&](const Waiting& w) { return w.tween.get() == &t; });
  if (it == heap.end()) return;
  std::unique_ptr<detail::TweenBase> owned = std::move(it->tween);
  *it = std::move(heap.back());
  heap.pop_back();
  std::make_heap(heap.begin(), heap.end(), later);
  // Caught up with this frame's pass if it has run (or is running: the tween then waits for the
  // next, out of this pass's count).
  catchUp(t, now_[t.unscaled ? 1 : 0]);
  active_.push_back(std::move(owned));
  // The tween now sits at the back, out of its order. The flag makes the next update() sort the
  // list and look up all owners again.
  woken_ = true;
}

// Within a step of its end or of its delay's, a tween stays in the pass: setting it aside would
// only bring it back at once.
bool TweenManager::setAside(std::unique_ptr<detail::TweenBase>& slot, double step) {
  detail::TweenBase& t = *slot;
  if (t.paused || t.completed || t.killed) return false;
  double left;
  // Two kinds may wait: those with delay left, and idle ones already started, in a single loop and
  // without onUpdate, which would need a call on each frame.
  if (t.delayElapsed + 1e-9 < t.delay)
    left = t.delay - t.delayElapsed;
  else if (t.idle && t.started && t.loops == 1 && !t.onUpdate)
    left = static_cast<double>(t.duration) - t.elapsed;
  else
    return false;
  if (left <= 2 * step) return false;
  const int clock = t.unscaled ? 1 : 0;
  t.waiting = true;
  t.waitingSince = now_[clock];
  std::vector<Waiting>& heap = waiting_[clock];
  // The due time is now plus what is left: at clock 10 with 4 seconds to go it is 14. Moving the
  // pointer out leaves a gap in active_, so the caller has to have the list swept.
  heap.push_back({now_[clock] + left, t.order, std::move(slot)});
  std::push_heap(heap.begin(), heap.end(), later);
  return true;
}

namespace {
// In seconds. The test in update() and the loop in bringBackDue() must use the same margin, or one
// would see a tween as due that the other leaves behind.
constexpr double kEarly = 1e-5;
}

// Those due by the end of this pass's step rejoin it, caught up to its start (a hair early is
// harmless: the pass plays them as it would have all along, and sets them aside again if need be).
size_t TweenManager::bringBackDue(const double before[2]) {
  size_t n = 0;
  for (int clock = 0; clock < 2; ++clock) {
    std::vector<Waiting>& heap = waiting_[clock];
    while (!heap.empty() && heap.front().due <= now_[clock] + kEarly) {
      std::pop_heap(heap.begin(), heap.end(), later);
      std::unique_ptr<detail::TweenBase> t = std::move(heap.back().tween);
      heap.pop_back();
      // Caught up to the start of the step and not to its end: the tween is in this pass, and
      // advance() adds the step itself. Using now_ here would count the frame twice.
      catchUp(*t, before[clock]);
      active_.push_back(std::move(t));
      ++n;
    }
  }
  return n;
}

// A waiting tween whose owner went ends as a playing one would in the pass: without callbacks.
void TweenManager::dropWaitingWithoutOwners() {
  for (std::vector<Waiting>& heap : waiting_) {
    const size_t before = heap.size();
    std::erase_if(heap, [](const Waiting& w) { return !w.tween->ownerAlive(); });
    // Erasing from the middle breaks the heap order, so it is built anew, though only when
    // something went.
    if (heap.size() != before) std::make_heap(heap.begin(), heap.end(), later);
  }
}

void TweenManager::update() {
  updating_ = true;
  const double dt = world_.clock().deltaTime;
  const double udt = world_.clock().unscaledDeltaTime;
  // Index 0 is the scaled clock and 1 the unscaled one, as in waiting_.
  const double before[2] = {now_[0], now_[1]};
  now_[0] += dt;
  now_[1] += udt;
  // Read before any callback runs, so that a destroy during this pass makes the next one look up
  // owners again.
  const uint64_t destroys = world_.destroyVersion();
  size_t known = std::min(known_, active_.size());
  // Waiting tweens due now rejoin the pass in their place: callbacks keep the order the tweens
  // were made in. Those that were due all had their owners when the last pass ended.
  const size_t back = (!waiting_[0].empty() && waiting_[0].front().due <= now_[0] + kEarly) ||
                              (!waiting_[1].empty() && waiting_[1].front().due <= now_[1] + kEarly)
                          ? bringBackDue(before)
                          : 0;
  if (back > 0 || woken_) {
    const size_t size = active_.size();
    std::erase_if(active_, [](const std::unique_ptr<detail::TweenBase>& t) { return !t; });
    // The first known tweens need no owner check. Those brought back count as checked, and newer
    // ones sort behind them because their orders are higher. After a wake, or once gaps were
    // removed, positions no longer tell, so all are checked.
    known = woken_ || active_.size() != size ? 0 : known + back;
    woken_ = false;
    std::sort(active_.begin(), active_.end(),
              [](const std::unique_ptr<detail::TweenBase>& a, const std::unique_ptr<detail::TweenBase>& b) {
                return a->order < b->order;
              });
  }
  const size_t count = active_.size();  // tweens made during this pass start next frame
  bool ended = false;                   // some tween to drop below
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < count; ++i) {
    // Tweens lie apart in memory: the one a few places ahead is fetched while this one plays
    // (its first line, and the one where the base ends and its own data starts), and what the
    // one half as far ahead, fetched meanwhile, will touch.
    if (i + kAhead < count)
      if (const detail::TweenBase* ahead = active_[i + kAhead].get()) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(reinterpret_cast<const char*>(&ahead->onUpdate) + sizeof(ahead->onUpdate) - 1);
      }
    if (i + kAhead / 2 < count)
      if (const detail::TweenBase* near = active_[i + kAhead / 2].get(); near && near->touches)
        __builtin_prefetch(near->touches);
    // Callbacks may add tweens and so move the storage of active_; the tween itself stays where it
    // is, so this pointer holds while active_[i] is read anew each time.
    detail::TweenBase* t = active_[i].get();
    if (!t || t->killed) {
      ended = true;
      continue;
    }
    // An owner is looked up only if the tween is new or something was destroyed, even by the
    // callbacks of this pass.
    const bool checkOwner = i >= known || world_.destroyVersion() != checkedAt_;
    const double step = t->unscaled ? udt : dt;
    bool alive = t->advance(step, checkOwner);
    if (alive) {
      // (A hot tween has no delay left.)
      if ((t->idle || (!t->hot && t->delayElapsed < t->delay)) && setAside(active_[i], step)) ended = true;
      continue;
    }
    if (t->completed && !t->autoKill) continue;  // kept until killed
    if (!t->killed) {
      // Set before onKill is called, so the tween's handles already read as dead inside the
      // callback. One that lost its owner arrives here with the flag set and gets no onKill.
      t->killed = true;
      if (t->onKill && t->completed) {
        auto fn = std::move(t->onKill);
        fn();
      }
    }
    ended = true;
  }
  // Those that were there at the start of the pass and stay have had their owners checked (or
  // known to be there); those made during the pass follow them.
  size_t kept = count;
  if (ended) {
    kept = 0;
    // Counted over the tweens the pass began with. Of 5, with 2 killed and 1 more made by a
    // callback, kept is 3 while the list holds 4; the fourth gets its owner check next time.
    for (size_t i = 0; i < count; ++i)
      if (active_[i] && !active_[i]->killed) ++kept;
    std::erase_if(active_, [](const std::unique_ptr<detail::TweenBase>& t) { return !t || t->killed; });
  }
  known_ = kept;
  checkedAt_ = destroys;
  if (world_.destroyVersion() != waitingCheckedAt_) {
    // Waiting tweens are not looked at in the pass, so their owners are checked here, and only
    // when something was destroyed since the last such check.
    waitingCheckedAt_ = world_.destroyVersion();
    dropWaitingWithoutOwners();
  }
  updating_ = false;
}

// Visits the waiting tweens as well as the playing ones. Those in the heaps need no killed test,
// because a handle wakes a tween before it kills it. Children of sequences are in neither place
// and are not visited. fn must not change the lists.
template <class Fn>
void TweenManager::eachLive(Fn&& fn) const {
  for (auto& t : active_)
    if (t && !t->killed) fn(*t);
  for (const std::vector<Waiting>& heap : waiting_)
    for (const Waiting& w : heap) fn(*w.tween);
}

int TweenManager::killOwnedBy(const GameObject& owner, bool complete) {
  int n = 0;
  SlotId id = owner.id();
  // Handles are gathered first and killed afterwards, since killing wakes tweens and runs
  // callbacks, and both change the lists being walked. A callback may also kill one gathered here,
  // so each is looked up again before it counts.
  std::vector<TweenRef> refs;
  eachLive([&](const detail::TweenBase& t) {
    if (t.hasOwner && t.owner.id() == id) refs.push_back(TweenRef(this, t.slot));
  });
  for (auto& r : refs)
    if (r.get()) {
      r.kill(complete);
      ++n;
    }
  return n;
}

int TweenManager::killById(const std::string& id, bool complete) {
  std::vector<TweenRef> refs;
  eachLive([&](const detail::TweenBase& t) {
    if (t.id == id) refs.push_back(TweenRef(this, t.slot));
  });
  for (auto& r : refs) r.kill(complete);
  // Counts the matches found, including any that a callback of an earlier kill ended first.
  return static_cast<int>(refs.size());
}

void TweenManager::killAll(bool complete) {
  // Tweens that callbacks make during the killing are not in this list and live on.
  std::vector<TweenRef> refs;
  eachLive([&](const detail::TweenBase& t) { refs.push_back(TweenRef(this, t.slot)); });
  for (auto& r : refs) r.kill(complete);
}

size_t TweenManager::activeCount() const {
  size_t n = 0;
  eachLive([&](const detail::TweenBase& t) {
    // Those that finished but are kept for want of autoKill are left out; waiting ones count.
    if (!t.completed) ++n;
  });
  return n;
}

// ---------------------------------------------------------------------------------------------
// Builders

namespace tween {
namespace {
template <class T>
TweenRef make(const GameObject* owner, float duration, std::unique_ptr<T> t) {
  // A negative duration becomes 0, and such a tween finishes at its first play.
  t->duration = std::max(0.0f, duration);
  t->hasOwner = owner != nullptr;
  t->owner = owner;
  // Without an owner there must be a current world, since the pointer is used at once.
  World* w = owner ? &owner->world() : World::current();
  return w->tweens().add(std::move(t));
}

template <class V>
TweenRef makeValue(const GameObject* owner, std::function<V()> get, std::function<void(V)> set, V to,
                   float duration) {
  return make(owner, duration, std::make_unique<detail::ValueTween<V>>(std::move(get), std::move(set), to));
}
}  // namespace

TweenRef move(GameObject& target, Vec3 to, float duration) {
  using C = detail::TransformTween::Channel;
  return make(&target, duration, std::make_unique<detail::TransformTween>(target.transform(), C::Position, to));
}

TweenRef localMove(GameObject& target, Vec3 to, float duration) {
  using C = detail::TransformTween::Channel;
  return make(&target, duration, std::make_unique<detail::TransformTween>(target.transform(), C::LocalPosition, to));
}

TweenRef moveAxis(GameObject& target, int axis, float to, float duration, bool local) {
  using C = detail::TransformTween::Channel;
  if (axis != 0 && axis != 1) axis = 2;  // as ever, anything but x or y is z
  // Only the chosen component matters; TransformTween takes the others from the object at each
  // frame.
  Vec3 end;
  (axis == 0 ? end.x : axis == 1 ? end.y : end.z) = to;
  return make(&target, duration, std::make_unique<detail::TransformTween>(
                                     target.transform(), local ? C::LocalPosition : C::Position, end, axis));
}

TweenRef scale(GameObject& target, Vec3 to, float duration) {
  using C = detail::TransformTween::Channel;
  return make(&target, duration, std::make_unique<detail::TransformTween>(target.transform(), C::LocalScale, to));
}

TweenRef scale(GameObject& target, float to, float duration) { return scale(target, Vec3{to, to, to}, duration); }

TweenRef rotate(GameObject& target, Vec3 toEuler, float duration) {
  return make(&target, duration, std::make_unique<detail::RotateTween>(target, toEuler, false));
}

TweenRef localRotate(GameObject& target, Vec3 toEuler, float duration) {
  return make(&target, duration, std::make_unique<detail::RotateTween>(target, toEuler, true));
}

TweenRef path(GameObject& target, std::vector<Vec3> waypoints, float duration, PathType type, bool local,
              bool orientToPath) {
  auto t = std::make_unique<detail::PathTween>(target, std::move(waypoints), type, local, orientToPath);
  // With the curve measured by length, Linear means an even speed along it; a setEase() afterwards
  // replaces this.
  t->ease = Ease::Linear;
  return make(&target, duration, std::move(t));
}

TweenRef punchScale(GameObject& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto t = std::make_unique<detail::WobbleTween>(target, detail::WobbleTween::Kind::PunchScale, punch, vibrato,
                                                 elasticity, true);
  t->ease = Ease::Linear;
  return make(&target, duration, std::move(t));
}

TweenRef shakePosition(GameObject& target, float duration, float strength, int vibrato, bool local) {
  auto t = std::make_unique<detail::WobbleTween>(target, detail::WobbleTween::Kind::Shake,
                                                 Vec3{strength, strength, 0}, vibrato, 1, local);
  // The decay already shapes the shake. With elasticity 1 and Linear, a strength of 0.4 allows
  // offsets up to 0.2 at half time.
  t->ease = Ease::Linear;
  return make(&target, duration, std::move(t));
}

TweenRef value(const GameObject* owner, float from, float to, float duration, std::function<void(float)> set) {
  auto t = std::make_unique<detail::ValueTween<float>>([from] { return from; }, std::move(set), to);
  // The start is fixed, so the getter passed above is there only to fill the parameter.
  t->fixStart(from);
  return make(owner, duration, std::move(t));
}

TweenRef to(const GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
            float duration) {
  return makeValue<float>(owner, std::move(get), std::move(set), to, duration);
}
TweenRef to(const GameObject* owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
            float duration) {
  return makeValue<Vec3>(owner, std::move(get), std::move(set), to, duration);
}
TweenRef to(const GameObject* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
            float duration) {
  return makeValue<Color>(owner, std::move(get), std::move(set), to, duration);
}

TweenRef fade(Component& target, float toAlpha, float duration) {
  // A cast across to another base of the component, null when its class does not have that base.
  // The caller then gets an empty handle, on which setters do nothing.
  auto* f = dynamic_cast<Fadeable*>(&target);
  if (!f) {
    log::warning("tween: fade of a component that has no alpha");
    return {};
  }
  TweenRef r = makeValue<float>(&target.gameObject(), [f] { return f->alpha(); }, [f](float a) { f->setAlpha(a); },
                                toAlpha, duration);
  if (auto* t = r.get()) {
    // The getter and setter hold a bare pointer into the component, which can go while its object
    // stays, so the component is recorded as an owner beside the object.
    t->hasOwnerComponent = true;
    t->ownerComponent = &target;
  }
  return r;
}

TweenRef volume(Component& target, float toVolume, float duration) {
  auto* v = dynamic_cast<VolumeTarget*>(&target);
  if (!v) {
    log::warning("tween: volume of a component that has no volume");
    return {};
  }
  TweenRef r = makeValue<float>(&target.gameObject(), [v] { return v->volume(); },
                                [v](float x) { v->setVolume(x); }, toVolume, duration);
  if (auto* t = r.get()) {
    // Recorded for the same reason as in fade(): the callbacks point straight at the component.
    t->hasOwnerComponent = true;
    t->ownerComponent = &target;
  }
  return r;
}

TweenRef delayedCall(const GameObject* owner, float delay, std::function<void()> fn) {
  // The wait is the tween's duration, not its delay, so elapsed() moves during it. complete() runs
  // fn early, a plain kill() drops it, and it is not called if the owner goes first. With a delay
  // of 0 it runs in a pass of the manager, not inside this call.
  auto t = std::make_unique<detail::IdleTween>();
  t->ease = Ease::Linear;
  t->onComplete = std::move(fn);
  return make(owner, delay, std::move(t));
}

SequenceRef sequence(const GameObject* owner) {
  // The sequence lives in its owner's world. Tweens appended to it have to come from that same
  // manager, because it looks them up by slot id in its own list.
  World* w = owner ? &owner->world() : World::current();
  return w->tweens().addSequence(owner);
}

}  // namespace tween
}  // namespace engine

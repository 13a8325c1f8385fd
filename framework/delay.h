#pragma once
// Pooled one-shot timers advanced once per frame by a hidden ticking object (DelayMono) made on
// first use in the current world. A timer of seconds (Timer) or of frames (Framer) calls its
// per-tick callable while it waits and its completion callable on the tick after its wait is
// over; the finished cell then goes back to the pool.
//
//   DelayHandle effect = Delay::Timer(1.5f).OnComplete([this] { hideEffect(); });
//   ...
//   effect.Stop(false);  // safe even if the timer finished and its cell now runs another timer
//
// Cells are handed out again once idle, so callers hold a DelayHandle: it remembers the cell's
// generation, and once its timer has finished or been stopped every call on it does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace VURovev::Common {

class DelayHandle;

class Delay {
 public:
  class DelayCell {
   public:
    virtual ~DelayCell() = default;
    // 0 idle (free for reuse), 1 running, 2 paused.
    uint8_t ActiveState = 0;
    std::function<void()> action_complete;
    std::function<void()> action_update;
    // Bumped every time the cell goes idle, so handles of finished timers read as gone.
    uint32_t generation = 0;

    virtual void Tick(float deltaTime) = 0;
    // Makes the cell idle and clears its callables; runs the old completion when asked.
    void Stop(bool docomplete);

   protected:
    void finish();
  };

  class DelayCell_Time : public DelayCell {
   public:
    float time = 0;
    float _timer = 0;
    void SetData(float t);
    void Tick(float deltaTime) override;
  };

  class DelayCell_Frame : public DelayCell {
   public:
    int frame = 0;
    int _frmaer = 0;
    void SetData(int f);
    void Tick(float deltaTime) override;
  };

  // A running timer of `time` seconds, on the first idle cell (or a new one).
  static DelayHandle Timer(float time);
  // A running timer of `frame` ticks.
  static DelayHandle Framer(int frame);
  // One tick of every running cell: seconds cells first, then frame cells, in list order.
  static void Update(float deltaTime);
  // Makes the ticking object in the current world unless it is there already.
  static void Init();

  static size_t TimerCellCount();
  static size_t FramerCellCount();
  // Drops every cell (their handles read as gone) and forgets the ticking object; runs when the
  // world that ticks the cells ends, so no timer outlives the objects its callables refer to.
  static void Reset();
};

class DelayHandle {
 public:
  DelayHandle() = default;
  // A handle to the timer the cell runs now.
  explicit DelayHandle(const std::shared_ptr<Delay::DelayCell>& cell) : cell_(cell), generation_(cell->generation) {}

  // Each of these returns the handle so calls chain; on a finished timer they do nothing.
  DelayHandle OnComplete(std::function<void()> action) const;
  DelayHandle OnUpdate(std::function<void()> action) const;
  DelayHandle Pause() const;
  DelayHandle Play() const;
  void Stop(bool docomplete) const;

  // The timer this handle was given is still running or paused.
  bool IsActive() const { return cell() != nullptr; }
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<Delay::DelayCell> cell() const;

  std::weak_ptr<Delay::DelayCell> cell_;
  uint32_t generation_ = 0;
};

}  // namespace VURovev::Common

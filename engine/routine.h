#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the world's frame loop.
//
//   engine::Routine countdown() {
//     while (left > 0) { co_await engine::waitSeconds(1); --left; }
//   }
//   startRoutine(countdown());
//
// A routine runs at once up to its first wait. It ends when its owner is destroyed or its owner's
// object is deactivated, or by stopRoutine.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Scheduler;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double wakeAt = 0;          // Seconds / RealSeconds
    int64_t suspendedFrame = 0;  // NextFrame
    std::function<bool()> until;
    Scheduler* scheduler = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // A routine's frame comes from memory kept by size for this thread: a routine started again
    // and again (a passenger's patience, a countdown) reuses the frame of one that ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// What a routine can wait for.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits in game time (scaled by the time scale).
inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
// Waits in real time, ignoring the time scale.
inline WaitRealSeconds waitRealSeconds(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

// Identifies a started routine, for stopRoutine. Reads as not running once it ended.
struct RoutineRef {
  uint64_t id = 0;
  bool operator==(const RoutineRef&) const = default;
};

}  // namespace engine

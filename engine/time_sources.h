#pragma once
// The clocks the game reads besides the frame clock. Every one is injectable so that tests can
// drive time by hand.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

struct TimeSources {
  // Seconds since start-up on a monotonic clock.
  std::function<double()> realtimeSeconds;
  // The millisecond tick count used to reseed random draws (wraps like a signed 32-bit count).
  std::function<int32_t()> tickMs;
  // The local wall clock.
  std::function<std::chrono::system_clock::time_point()> now;

  // Real clocks of this machine.
  static TimeSources system();
};

// A hand-driven set of sources for tests: advance() moves all three together.
class ManualTime {
 public:
  explicit ManualTime(std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point{
                          std::chrono::seconds{1767225600}});  // 2026-01-01 00:00:00 UTC
  TimeSources sources();
  void advance(double seconds);
  void setNow(std::chrono::system_clock::time_point t) { now_ = t; }
  double realtime() const { return realtime_; }

 private:
  double realtime_ = 0;
  std::chrono::system_clock::time_point now_;
};

}  // namespace engine

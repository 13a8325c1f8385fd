/*
 * Fills in the engine's set of clock callbacks in two ways: from the standard library's steady and
 * system clocks, or from plain values that move when told to.
 */
#include "engine/time_sources.h"

#include <cmath>

namespace engine {

TimeSources TimeSources::system() {
  TimeSources s;
  auto start = std::chrono::steady_clock::now();
  s.realtimeSeconds = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  s.tickMs = [] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // Going through uint32_t keeps the low 32 bits, so past 2147483647 ms the count turns
    // negative.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
  };
  s.now = [] { return std::chrono::system_clock::now(); };
  return s;
}

ManualTime::ManualTime(std::chrono::system_clock::time_point start) : now_(start) {}

TimeSources ManualTime::sources() {
  TimeSources s;
  // The callbacks hold this object's address, so it must stay in place while they are in use.
  s.realtimeSeconds = [this] { return realtime_; };
  s.tickMs = [this] { return static_cast<int32_t>(static_cast<uint32_t>(std::llround(realtime_ * 1000.0))); };
  s.now = [this] { return now_; };
  return s;
}

void ManualTime::advance(double seconds) {
  realtime_ += seconds;
  now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace engine

#pragma once
// The random source every draw comes from, so a run with a given seed repeats event for event.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 12345) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float value();
  uint32_t next() { return gen_(); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine

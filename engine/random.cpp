#include "engine/random.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
  // 24 random bits give every float step in [0, 1] with both ends reachable.
  return static_cast<float>(gen_() >> 8) / static_cast<float>((1u << 24) - 1);
}

}  // namespace engine

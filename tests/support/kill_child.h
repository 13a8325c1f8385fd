#pragma once
// Kills a forked child at a random moment of its work: what a crash or a power cut does to a
// program in the middle of writing its files.
#include <functional>
#include <random>

namespace test_support {

// Forks a child that runs `work` and exits; `work` calls the function it is given once it is far
// enough along for the kill to count (or right away). The child is killed with SIGKILL a random
// time of up to `maxMicros` after that call. False when the child ended before making the call.
bool killChildAtRandom(const std::function<void(const std::function<void()>& ready)>& work, int maxMicros,
                       std::mt19937& rng);

}  // namespace test_support

#include "engine/free_blocks.h"

#include "engine/internal/poison.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
using detail::poison;
using detail::unpoison;

// Sizes in steps of a cache line up to 4 KiB; scene objects start on one. Up to 8 MiB of each is
// kept (far more than a day in the hall frees at once). Neither has anything to destroy at exit.
constinit FreeBlocks g_componentBlocks(alignof(std::max_align_t), 64, 8u << 20);
constinit FreeBlocks g_objectBlocks(64, 64, 8u << 20);
// Small lists and states: steps of 16 bytes up to 1 KiB, at most 4 MiB kept.
constinit FreeBlocks g_keptBlocks(alignof(std::max_align_t), 16, 4u << 20);
// The fewest blocks a size that runs out gets at once: the hall's counts of a kind (coins in the
// air, a passenger's parts, tweens) go up and down by a few dozen around their level.
constexpr std::size_t kMinBatch = 32;
}  // namespace

FreeBlocks& keptBlocks() { return g_keptBlocks; }
FreeBlocks& detail::componentBlocks() { return g_componentBlocks; }
FreeBlocks& detail::objectBlocks() { return g_objectBlocks; }

void* FreeBlocks::take(std::size_t size) {
  const std::size_t k = classOf(size);
  if (k >= kClasses) return ::operator new(size, std::align_val_t(align_));
  if (!free_[k]) refill(k);
  Block* b = free_[k];
  unpoison(b, k * grain_);
  free_[k] = b->next;
  kept_ -= k * grain_;
  ++out_[k];
  return b;
}

void FreeBlocks::give(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t k = classOf(size);
  if (k < kClasses && out_[k] > 0) --out_[k];
  if (k >= kClasses || kept_ + k * grain_ > keepBytes_) {
    ::operator delete(p, std::align_val_t(align_));
    return;
  }
  keep(p, k);
}

void FreeBlocks::keep(void* p, std::size_t k) noexcept {
  auto* b = static_cast<Block*>(p);
  b->next = free_[k];
  free_[k] = b;
  kept_ += k * grain_;
  poison(b + 1, k * grain_ - sizeof(Block));
}

void FreeBlocks::refill(std::size_t k) {
  // As many as are out (kMinBatch at least), within what may be kept: a number that rises past its
  // last high comes back to blocks made then, not to the heap.
  const std::size_t bytes = k * grain_;
  const std::size_t room = kept_ < keepBytes_ ? (keepBytes_ - kept_) / bytes : 0;
  const std::size_t n = std::max<std::size_t>(1, std::min(room, std::max(kMinBatch, out_[k])));
  for (std::size_t i = 0; i < n; ++i) keep(::operator new(bytes, std::align_val_t(align_)), k);
}

}  // namespace engine

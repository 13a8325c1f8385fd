#pragma once
// Memory kept when what lived in it is freed, for the next thing of the same size instead of going
// back to the heap: the coins, passengers and bags of the hall come and go all day with their
// components, state machines and short lists, and a frame that makes one then allocates nothing.
// Only the memory is kept: whatever is made in it is built anew (a scene object or component gets
// a fresh identity, its fields as its constructor and template set them), and handles to what
// lived there before read as gone. Main thread only, like the world.
//
// Under AddressSanitizer a kept block stays poisoned (all but its link) until it is handed out
// again, so a use after free is still caught.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

class FreeBlocks {
 public:
  // Blocks start on `align` bytes and come in sizes of `grain` (a multiple of the alignment);
  // larger ones, and any beyond `keepBytes` kept in all, go back to the heap. A size that has
  // none kept gets a batch from the heap at once, as many as are out (32 at least), so a count that goes
  // up and down around a level it reached once stays off the heap.
  constexpr FreeBlocks(std::size_t align, std::size_t grain, std::size_t keepBytes)
      : align_(align), grain_(grain), keepBytes_(keepBytes) {}

  void* take(std::size_t size);
  void give(void* p, std::size_t size) noexcept;
  // Bytes kept for reuse now.
  std::size_t keptBytes() const { return kept_; }

 private:
  static constexpr std::size_t kClasses = 64;
  struct Block {
    Block* next;
  };
  // Every size takes at least one grain, which holds the link of a kept block.
  std::size_t classOf(std::size_t size) const { return size ? (size + grain_ - 1) / grain_ : 1; }
  void keep(void* p, std::size_t k) noexcept;
  void refill(std::size_t k);
  std::size_t align_, grain_, keepBytes_;
  std::size_t kept_ = 0;
  Block* free_[kClasses] = {};
  std::size_t out_[kClasses] = {};  // blocks of each size handed out and not given back
};

// The blocks of anything else made and freed on the main thread all day.
FreeBlocks& keptBlocks();

// An allocator on keptBlocks(), for the lists of things that come and go (a state machine's
// states, an animator's parameters): `KeptVector<int>`.
template <class T>
struct KeptAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;
  KeptAllocator() = default;
  template <class U>
  KeptAllocator(const KeptAllocator<U>&) {}  // NOLINT: converting, as allocators do
  T* allocate(std::size_t n) { return static_cast<T*>(keptBlocks().take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { keptBlocks().give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const KeptAllocator<U>&) const { return true; }
};
template <class T>
using KeptVector = std::vector<T, KeptAllocator<T>>;

namespace detail {
// The blocks components and scene objects come from.
FreeBlocks& componentBlocks();
FreeBlocks& objectBlocks();
}  // namespace detail

}  // namespace engine

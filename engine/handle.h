#pragma once
// Generation-checked weak handles. A handle names a slot and the generation the slot had when the
// handle was made; once the target is destroyed (or its slot reused) the handle reads as gone
// instead of reaching whatever lives there now.
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

struct SlotId {
  uint32_t index = std::numeric_limits<uint32_t>::max();
  uint32_t generation = 0;
  bool operator==(const SlotId&) const = default;
  bool isNull() const { return index == std::numeric_limits<uint32_t>::max(); }
};

// A table of slots handing out generation-counted ids. Not thread-safe: main thread only.
template <class T>
class SlotTable {
 public:
  constexpr SlotTable() = default;
  SlotId add(T* item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({nullptr, 1});
    }
    slots_[index].item = item;
    return {index, slots_[index].generation};
  }
  void remove(SlotId id) {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    slots_[id.index].item = nullptr;
    ++slots_[id.index].generation;
    if (slots_[id.index].generation == 0) slots_[id.index].generation = 1;  // never hand out gen 0
    free_.push_back(id.index);
  }
  T* get(SlotId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.item : nullptr;
  }
  size_t liveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    T* item;
    uint32_t generation;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// A value made before any other static and never destroyed, so it outlives every object that
// may reach it while the program ends.
template <class T>
union Immortal {
  constexpr Immortal() : value() {}
  ~Immortal() {}
  T value;
};

}  // namespace engine

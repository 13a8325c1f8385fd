#pragma once
// A character's state machine: a fixed-size table of states and the index of the current one.
// Hosts add their states in index order, enter state 0 in their first frame and step the machine
// once a frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Fsmbase.h"
#include "engine/free_blocks.h"

class FSMManager {
 public:
  explicit FSMManager(int32_t tmpTab);
  // A machine comes and goes with its character: its memory and its table's are kept for the next.
  static void* operator new(std::size_t size) { return engine::keptBlocks().take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { engine::keptBlocks().give(p, size); }

  // Appends a state while the table has room; a full table ignores it.
  void AddAnimation(std::unique_ptr<Fsmbase> tmpAnimation);
  void ChangeState(int32_t index);
  void Update();

  int32_t nowState() const { return nowState_; }
  int32_t tmpIndex() const { return tmpIndex_; }
  int32_t capacity() const { return static_cast<int32_t>(tmpAllAnimation_.size()); }
  Fsmbase* state(int32_t index) const;

 private:
  engine::KeptVector<std::unique_ptr<Fsmbase>> tmpAllAnimation_;
  int32_t tmpIndex_ = -1;
  int32_t nowState_ = -1;
};

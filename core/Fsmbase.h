#pragma once
// The base of every character state: enter, stay (once a frame) and exit.
#include <cstddef>

#include "engine/free_blocks.h"

class Fsmbase {
 public:
  virtual ~Fsmbase() = default;
  // States come and go with the characters that own them: their memory is kept for the next ones.
  static void* operator new(std::size_t size) { return engine::keptBlocks().take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { engine::keptBlocks().give(p, size); }
  virtual void OnEnter() {}
  virtual void OnStay() {}
  virtual void OnExit() {}
};

#include "core/FSMManager.h"

#include <algorithm>

FSMManager::FSMManager(int32_t tmpTab) : tmpAllAnimation_(static_cast<size_t>(std::max(0, tmpTab))) {}

void FSMManager::AddAnimation(std::unique_ptr<Fsmbase> tmpAnimation) {
  if (tmpIndex_ < capacity() - 1) {
    ++tmpIndex_;
    tmpAllAnimation_[static_cast<size_t>(tmpIndex_)] = std::move(tmpAnimation);
  }
}

Fsmbase* FSMManager::state(int32_t index) const {
  if (index < 0 || index > tmpIndex_) return nullptr;
  return tmpAllAnimation_[static_cast<size_t>(index)].get();
}

void FSMManager::ChangeState(int32_t index) {
  // An index with no state behind it would reach past the table; it changes nothing.
  Fsmbase* next = state(index);
  if (!next) return;
  if (index == nowState_) {
    next->OnEnter();
    return;
  }
  if (Fsmbase* current = state(nowState_)) current->OnExit();
  nowState_ = index;
  next->OnEnter();
}

void FSMManager::Update() {
  // Seven separate tests in this order, re-reading the current index each time: a change made
  // by one state's OnStay to a state tested later runs that state's OnStay in the same frame.
  static constexpr int32_t kOrder[] = {0, 3, 1, 6, 5, 2, 4};
  for (int32_t index : kOrder)
    if (nowState_ == index)
      if (Fsmbase* s = state(index)) s->OnStay();
}

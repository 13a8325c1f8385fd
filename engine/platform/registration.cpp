/*
 * Holds an undo function that runs at most once, on release, destruction or being assigned over,
 * and that a move hands to the new owner.
 */
#include "engine/platform/registration.h"

namespace engine {

Registration::Registration(Registration&& other) noexcept : undo_(std::exchange(other.undo_, nullptr)) {}

Registration& Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    release();
    undo_ = std::exchange(other.undo_, nullptr);
  }
  return *this;
}

Registration::~Registration() { release(); }

void Registration::release() {
  // Cleared before the call, so a repeated release does nothing.
  if (auto undo = std::exchange(undo_, nullptr)) undo();
}

}  // namespace engine

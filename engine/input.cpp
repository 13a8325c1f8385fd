#include "engine/input.h"

namespace engine {

bool Input::anyKeyDown() const {
  for (auto& k : cur_.keys)
    if (!prev_.keys.count(k)) return true;
  for (int b : cur_.mouse)
    if (!prev_.mouse.count(b)) return true;
  return false;
}

void Input::beginFrame() {
  // Held buttons rarely change: the sets are copied only when they do.
  if (!(prev_ == cur_)) prev_ = cur_;
  if (!(cur_ == next_)) cur_ = next_;
  scrollNow_ = scrollNext_;
  scrollNext_ = {};
  touchesNow_ = touchesNext_;
  // A touch that ended is gone next frame; one that began is stationary until moved again.
  std::vector<Touch> carried;
  for (Touch t : touchesNext_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    carried.push_back(t);
  }
  touchesNext_ = carried;
}

}  // namespace engine

#include "engine/input.h"

#include <vector>

namespace engine {

bool Input::anyKeyDown() const {
  for (auto& k : cur_.keys)
    if (!prev_.keys.count(k)) return true;
  for (int b : cur_.mouse)
    if (!prev_.mouse.count(b)) return true;
  return false;
}

void Input::advance() {
  injected_ = false;
  // Most frames nothing was pressed or released: the sets are then left as they are.
  auto same = [](const Buttons& a, const Buttons& b) { return a.mouse == b.mouse && a.keys == b.keys; };
  if (!same(prev_, cur_)) prev_ = cur_;
  if (!same(cur_, next_)) cur_ = next_;
  scrollNow_ = scrollNext_;
  scrollNext_ = {};
  touchesNow_ = touchesNext_;
  // A touch that ended is gone next frame; one that began is stationary until moved again.
  std::erase_if(touchesNext_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touchesNext_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Quiet when this step tells nothing; the next, left alone, is then the same (cur_ is next_).
  quiet_ = touchesNow_.empty() && touchesNext_.empty() && scrollNow_.x == 0 && scrollNow_.y == 0 &&
           same(prev_, cur_);
}

}  // namespace engine

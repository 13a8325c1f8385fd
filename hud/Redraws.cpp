#include "hud/Redraws.h"

#include <algorithm>

#include "engine/world.h"

namespace hud {

Redraw::Redraw(engine::World& world, std::function<void()> draw, std::function<bool()> ready)
    : redraws_(world.service<Redraws>()), draw_(std::move(draw)), ready_(std::move(ready)) {
  redraws_.add(*this);
}

Redraw::~Redraw() { redraws_.forget(*this); }

void Redraw::due() {
  if (due_) return;
  due_ = true;
  redraws_.due_.push_back(this);  // within the capacity kept for every live redraw
}

Redraws::Redraws(engine::World& world) : world_(world) {
  hook_ = world_.addHook(engine::FramePhase::EndFrame, [this] { run(); });
}

Redraws::~Redraws() { world_.removeHook(hook_); }

void Redraws::add(Redraw&) {
  ++kept_;
  due_.reserve(kept_);
  running_.reserve(kept_);
}

void Redraws::forget(Redraw& r) {
  --kept_;
  std::erase(due_, &r);
  // The list being run is walked by index: its place is emptied, not removed.
  std::replace(running_.begin(), running_.end(), &r, static_cast<Redraw*>(nullptr));
}

void Redraws::run() {
  if (due_.empty()) return;
  // A redraw made due while these run (one redraw's change read by another) waits in the
  // emptied list for the next frame's end.
  running_.swap(due_);
  for (size_t i = 0; i < running_.size(); ++i) {
    Redraw* r = running_[i];
    if (!r) continue;  // gone meanwhile
    if (r->ready_ && !r->ready_()) {
      due_.push_back(r);  // still due
      continue;
    }
    r->due_ = false;
    ++drawn_;
    r->draw_();
  }
  running_.clear();
}

}  // namespace hud

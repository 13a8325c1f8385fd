#include "engine/internal/scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/free_blocks.h"

#include "engine/log.h"
#include "engine/method_registry.h"
#include "engine/world.h"

namespace engine {

namespace {
Scheduler* schedulerOf(Routine::Handle h) { return h.promise().scheduler; }

// Frames of ended routines, kept by size for the next routine started (steps of a cache line up
// to 4 KiB, at most 4 MiB kept); larger frames go to the heap every time. Nothing to destroy at exit.
constinit FreeBlocks g_frameBlocks(alignof(std::max_align_t), 64, 4u << 20);
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return g_frameBlocks.take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  g_frameBlocks.give(frame, size);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::Seconds;
  p.wakeAt = schedulerOf(h)->gameTime() + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::RealSeconds;
  p.wakeAt = schedulerOf(h)->realTime() + seconds;
}
void WaitNextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::NextFrame;
  p.suspendedFrame = schedulerOf(h)->frame();
}
void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::EndOfFrame;
  p.suspendedFrame = schedulerOf(h)->frame();
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.kind = WaitKind::Until;
  p.until = condition;
  p.suspendedFrame = schedulerOf(h)->frame();
}

Scheduler::Scheduler(World& world) : world_(world), time_(&world.clock().time) {}

Scheduler::~Scheduler() {
  for (auto& e : routines_)
    if (e->handle) e->handle.destroy();
}

double Scheduler::gameTime() const { return world_.clock().time; }
double Scheduler::realTime() const { return world_.clock().unscaledTime; }
int64_t Scheduler::frame() const { return world_.clock().frame; }

RoutineRef Scheduler::start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  h.promise().scheduler = this;
  std::unique_ptr<Entry> entry;
  if (spare_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = Entry{};
  }
  entry->id = nextId_++;
  entry->owner = Ref<Component>(&owner);
  entry->handle = h;
  Entry* e = entry.get();
  routines_.push_back(std::move(entry));
  RoutineRef ref{e->id};
  resume(*e);  // runs at once up to its first wait
  return ref;
}

void Scheduler::resume(Entry& e) {
  e.running = true;
  e.handle.promise().kind = WaitKind::None;
  ++resuming_;
  e.handle.resume();
  --resuming_;
  e.running = false;
  if (auto err = e.handle.promise().error) {
    e.handle.promise().error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      log::error(std::string("routine failed: ") + ex.what());
    } catch (...) {
      log::error("routine failed");
    }
    e.stopped = true;
  }
  if (e.handle.done()) e.stopped = true;
  if (e.stopped)
    sweepDue_ = true;
  else
    noteWait(e);
}

void Scheduler::noteWait(const Entry& e) {
  const auto& p = e.handle.promise();
  switch (p.kind) {
    case WaitKind::Seconds: nextWake_ = std::min(nextWake_, p.wakeAt); break;
    case WaitKind::EndOfFrame: endOfFrameWaits_ = true; break;
    case WaitKind::NextFrame:
    case WaitKind::RealSeconds:
    case WaitKind::Until: polledWaits_ = true; break;
    case WaitKind::None: break;
  }
}

void Scheduler::stop(RoutineRef ref) {
  for (auto& e : routines_)
    if (e->id == ref.id) e->stopped = sweepDue_ = true;
  sweep();
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner.id() == owner.id()) e->stopped = sweepDue_ = true;
  sweep();
}

bool Scheduler::isRunning(RoutineRef ref) const {
  for (auto& e : routines_)
    if (e->id == ref.id) return !e->stopped;
  return false;
}

void Scheduler::sweep() {
  if (resuming_ > 0) return;  // never free a frame that is on the stack; swept after the resume
  if (!sweepDue_) return;
  sweepDue_ = false;
  // Ended entries go to the spares, the rest close up in order.
  size_t kept = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    std::unique_ptr<Entry>& e = routines_[i];
    if ((e->stopped || !e->owner) && !e->running) {
      e->handle.destroy();
      spare_.push_back(std::move(e));
      continue;
    }
    if (kept != i) routines_[kept] = std::move(e);
    ++kept;
  }
  routines_.resize(kept);
}

void Scheduler::dropDead() {
  // Handles read as gone from the destroy on, and nothing else ends an owner.
  if (world_.destroyVersion() == droppedAt_) return;
  droppedAt_ = world_.destroyVersion();
  for (auto& e : routines_)
    if (!e->owner) e->stopped = sweepDue_ = true;
  sweep();
  for (auto& i : invokes_)
    if (!i.owner) i.cancelled = true;
  std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
}

void Scheduler::resumeWhere(bool endOfFrame) {
  if (!endOfFrame) {
    // Called when something may be due: a wait is polled or the earliest timed one came. (While
    // nothing is, a routine of a gone owner is dropped with the frame's destroys all the same.)
    // Worked out again below, from every routine left waiting.
    polledWaits_ = false;
    nextWake_ = std::numeric_limits<double>::infinity();
  }
  const int64_t now = frame();
  const size_t count = routines_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    Entry* e = routines_[i].get();
    if (e->stopped) continue;
    if (e->running) {
      if (!endOfFrame) polledWaits_ = true;  // waits again once it is back from its resume
      continue;
    }
    Component* owner = e->owner.get();
    if (!owner) {
      e->stopped = sweepDue_ = true;
      continue;
    }
    auto& p = e->handle.promise();
    bool ready = false;
    switch (p.kind) {
      case WaitKind::NextFrame: ready = !endOfFrame && p.suspendedFrame < now; break;
      case WaitKind::Seconds: ready = !endOfFrame && gameTime() + 1e-9 >= p.wakeAt; break;
      case WaitKind::RealSeconds: ready = !endOfFrame && realTime() + 1e-9 >= p.wakeAt; break;
      case WaitKind::Until: ready = !endOfFrame && p.suspendedFrame < now && p.until(); break;
      case WaitKind::EndOfFrame: ready = endOfFrame; break;
      case WaitKind::None: break;
    }
    if (ready)
      resume(*e);
    else if (!endOfFrame)
      noteWait(*e);
  }
  sweep();
}

void Scheduler::invoke(Component& owner, std::string_view method, float delay, float repeat) {
  invokes_.push_back({nextId_++, Ref<Component>(&owner), std::string(method),
                      gameTime() + std::max(0.0f, delay), repeat, false});
  nextFire_ = std::min(nextFire_, invokes_.back().fireAt);
}

void Scheduler::cancelInvoke(const Component& owner) {
  for (auto& i : invokes_)
    if (i.owner.id() == owner.id()) i.cancelled = invokesCancelled_ = true;
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
  for (auto& i : invokes_)
    if (i.owner.id() == owner.id() && i.method == method) i.cancelled = invokesCancelled_ = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
  for (auto& i : invokes_)
    if (!i.cancelled && i.owner.id() == owner.id() && i.method == method) return true;
  return false;
}

void Scheduler::runDueCalls() {
  invokesCancelled_ = false;
  // Worked out again below; calls made meanwhile lower it as they are made.
  nextFire_ = std::numeric_limits<double>::infinity();
  const size_t count = invokes_.size();
  for (size_t k = 0; k < count && k < invokes_.size(); ++k) {
    if (invokes_[k].cancelled) continue;
    if (gameTime() + 1e-9 < invokes_[k].fireAt) {
      nextFire_ = std::min(nextFire_, invokes_[k].fireAt);
      continue;
    }
    Component* owner = invokes_[k].owner.get();
    if (!owner) {
      invokes_[k].cancelled = true;
      continue;
    }
    MethodFn fn = MethodRegistry::find(typeid(*owner), invokes_[k].method);
    if (invokes_[k].repeat > 0) {
      invokes_[k].fireAt += invokes_[k].repeat;
      nextFire_ = std::min(nextFire_, invokes_[k].fireAt);
    } else
      invokes_[k].cancelled = true;
    if (!fn) {
      log::warning("delayed call: no method '" + invokes_[k].method + "' on " + owner->typeName());
      invokes_[k].cancelled = true;
      continue;
    }
    fn(*owner);
  }
  std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
}

}  // namespace engine

/*
 * Queues callbacks under a mutex and runs them on the thread that calls Update, or directly in
 * Post on the main thread. Callbacks run with the lock released, so they may call Post, Update or
 * Clear without deadlock.
 */
#include "framework/ads/m_synchronization_context.h"

namespace VURovev::AD {

namespace {
std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}
std::unique_ptr<MSynchronizationContext>& instanceSlot() {
  static std::unique_ptr<MSynchronizationContext> instance;
  return instance;
}
}  // namespace

MSynchronizationContext& MSynchronizationContext::Instance() {
  std::lock_guard lock(instanceMutex());
  auto& slot = instanceSlot();
  if (!slot) slot.reset(new MSynchronizationContext(NoMainThread{}));
  return *slot;
}

MSynchronizationContext& MSynchronizationContext::CreateOnMainThread() {
  MSynchronizationContext& c = Instance();
  std::lock_guard lock(c.mutex_);
  // The first caller wins; a later call from another thread changes nothing.
  if (c.mainThreadId == std::thread::id{}) c.mainThreadId = std::this_thread::get_id();
  return c;
}

bool MSynchronizationContext::IsMainThread() const {
  std::lock_guard lock(mutex_);
  return mainThreadId != std::thread::id{} && mainThreadId == std::this_thread::get_id();
}

void MSynchronizationContext::Post(std::function<void()> callback) {
  if (!callback) return;
  // Must come before the lock below, since IsMainThread takes the same non-recursive mutex.
  if (IsMainThread()) {
    callback();
    return;
  }
  std::lock_guard lock(mutex_);
  queue.push_back(std::move(callback));
}

void MSynchronizationContext::Update() {
  for (;;) {
    std::function<void()> a;  // the work being run is held here, never in the queue
    {
      std::lock_guard lock(mutex_);
      if (queue.empty()) return;
      a = std::move(queue.front());
      queue.pop_front();
    }
    a();
  }
}

void MSynchronizationContext::Clear() {
  // Declared outside the locked scope so that the callbacks are destroyed after the unlock; a
  // captured object's destructor may then post again.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue);
  }
}

size_t MSynchronizationContext::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue.size();
}

}  // namespace VURovev::AD

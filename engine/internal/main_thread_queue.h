#pragma once
// Work posted from any thread, run on the main thread at the start of the next frame.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    pending_.store(true, std::memory_order_release);
  }
  // Runs everything posted so far; work posted while draining waits for the next drain.
  void drain() {
    // Most frames have nothing posted: they look without taking the lock.
    if (!pending_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(queue_);
      pending_.store(false, std::memory_order_relaxed);
    }
    for (auto& w : batch) w();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::atomic<bool> pending_{false};
};

}  // namespace engine

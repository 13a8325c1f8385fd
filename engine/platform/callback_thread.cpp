/*
 * Runs posted callbacks one after another on a thread of its own, earliest due time first. post
 * files work in a queue under a mutex and wakes the thread, which sleeps until the first entry is
 * due and runs it with the mutex released. stop drops whatever has not started and ends the loop.
 */
#include "engine/platform/callback_thread.h"

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "engine/log.h"

namespace engine {

using Clock = std::chrono::steady_clock;

struct CallbackThread::State {
  std::mutex mutex;
  std::condition_variable wake;
  // Keyed by due time, then by posting order.
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> queue;
  uint64_t posted = 0;
  bool stopping = false;
};

CallbackThread::CallbackThread() : state_(std::make_shared<State>()) {
  // The thread holds its own share of the state, which therefore outlives this object if stop has
  // to detach.
  thread_ = std::thread([s = state_] { run(s); });
}

void CallbackThread::post(double delaySeconds, std::function<void()> work) {
  // A negative or NaN delay counts as zero.
  auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->queue.emplace(std::make_pair(due, state_->posted++), std::move(work));
  }
  state_->wake.notify_all();
}

void CallbackThread::cancelPending() {
  // Declared before the lock, so the dropped callbacks are destroyed after the mutex is released;
  // a captured object's destructor may then call post without deadlock.
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> dropped;
  std::lock_guard lock(state_->mutex);
  dropped.swap(state_->queue);
}

void CallbackThread::stop() {
  std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    dropped.swap(state_->queue);
  }
  state_->wake.notify_all();
  if (thread_.joinable()) {
    // A callback that calls stop cannot join its own thread; once detached, the loop ends when
    // that callback returns.
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();
    else
      thread_.join();
  }
}

bool CallbackThread::isCurrent() const {
  return thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
}

void CallbackThread::run(std::shared_ptr<State> s) {
  std::unique_lock lock(s->mutex);
  while (!s->stopping) {
    if (s->queue.empty()) {
      s->wake.wait(lock);
      continue;
    }
    auto first = s->queue.begin();
    const Clock::time_point due = first->first.first;  // a copy: the entry may go while we wait
    if (due > Clock::now()) {
      // The wait may end early for a new post, a cancel or a stop, so the loop starts over and
      // looks at the queue again.
      s->wake.wait_until(lock, due);
      continue;
    }
    std::function<void()> work = std::move(first->second);
    s->queue.erase(first);
    lock.unlock();
    try {
      work();
    } catch (const std::exception& e) {
      log::error(fmt::format("callback thread: a callback threw: {}", e.what()));
    } catch (...) {
      log::error("callback thread: a callback threw");
    }
    work = nullptr;  // its captures go before the lock is taken again
    lock.lock();
  }
}

}  // namespace engine

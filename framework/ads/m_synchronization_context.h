#pragma once
// Hands work posted from any thread to the main thread. Work posted on the main thread runs at
// once, before Post returns; work posted on any other thread waits in a queue that every ad
// network manager drains at the start of its per-frame update.
//
// The main thread is the thread that created the instance (the ad center and the managers create
// it, on the main thread), not whichever thread happened to touch it first. Until it exists,
// Instance() makes one that knows no main thread and queues everything.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace VURovev::AD {

class MSynchronizationContext {
 public:
  // The one instance; created by CreateOnMainThread (or, without a main thread, on first use).
  static MSynchronizationContext& Instance();
  // Called on the main thread: makes the instance if there is none, and takes the calling thread
  // as the main thread if no main thread is known yet.
  static MSynchronizationContext& CreateOnMainThread();

  // A queue of its own whose main thread is the creating thread (tools and tests; the ad layer
  // uses Instance()).
  MSynchronizationContext() : mainThreadId(std::this_thread::get_id()) {}
  MSynchronizationContext(const MSynchronizationContext&) = delete;
  MSynchronizationContext& operator=(const MSynchronizationContext&) = delete;

  void Post(std::function<void()> callback);
  // Runs queued work in posting order until the queue is found empty; work that other threads
  // post meanwhile runs in the same pass. A nested call (from inside running work) takes over the
  // queue; the running work itself is never dropped.
  void Update();
  // Forgets the work that has not started; work already running finishes.
  void Clear();

  bool IsMainThread() const;
  size_t PendingCount() const;

 private:
  struct NoMainThread {};
  explicit MSynchronizationContext(NoMainThread) {}
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue;
  std::thread::id mainThreadId;  // default: no main thread known
};

}  // namespace VURovev::AD

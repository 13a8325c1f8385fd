#pragma once
// A thread of its own that runs callbacks at set real-time delays, in order of due time and then
// of posting: the way a platform SDK calls the game back from its own threads.
#include <functional>
#include <memory>
#include <thread>

namespace engine {

class CallbackThread {
 public:
  CallbackThread();
  ~CallbackThread() { stop(); }
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // Runs `work` on the thread after `delaySeconds` (0: as soon as it is free). Ignored once stopped.
  void post(double delaySeconds, std::function<void()> work);
  // Forgets everything not yet started.
  void cancelPending();
  // Cancels what is pending and waits for a running callback to finish. Called from a callback on
  // the thread itself it only tells the thread to end after that callback.
  void stop();

  bool isCurrent() const;

 private:
  struct State;
  // The loop owns a share of the state, so a callback may destroy the CallbackThread that runs it.
  static void run(std::shared_ptr<State> s);
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace engine

#pragma once
// Runs the routines and delayed calls of every component. Owned by the World.
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

class World;

class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();

  RoutineRef start(Component& owner, Routine routine);
  void stop(RoutineRef ref);
  void stopAll(const Component& owner);
  bool isRunning(RoutineRef ref) const;

  void invoke(Component& owner, std::string_view method, float delay, float repeat);
  void cancelInvoke(const Component& owner);
  void cancelInvoke(const Component& owner, std::string_view method);
  bool isInvoking(const Component& owner, std::string_view method) const;

  // Frame phases: delayed calls and waiting routines after the per-frame steps; end-of-frame
  // routines after the late steps. In most frames nothing is due, and each costs a compare or two.
  void runDelayedCalls() {
    if (invokesCancelled_ || *time_ + 1e-9 >= nextFire_) runDueCalls();
  }
  void resumeRoutines() {
    if (polledWaits_ || *time_ + 1e-9 >= nextWake_) resumeWhere(false);
  }
  void resumeEndOfFrame() {
    // A gone owner's routines are dropped with the frame's destroys all the same.
    if (endOfFrameWaits_) {
      endOfFrameWaits_ = false;
      resumeWhere(true);
    }
  }

  double gameTime() const;
  double realTime() const;
  int64_t frame() const;
  size_t routineCount() const { return routines_.size(); }
  size_t invokeCount() const { return invokes_.size(); }
  // Drops routines and calls whose owner is gone.
  void dropDead();

 private:
  struct Entry {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    bool running = false;  // currently inside resume()
    bool stopped = false;
  };
  struct Invocation {
    uint64_t id;
    Ref<Component> owner;
    std::string method;
    double fireAt;
    float repeat;  // <= 0: once
    bool cancelled = false;
  };
  void resume(Entry& e);
  void resumeWhere(bool endOfFrame);
  void runDueCalls();
  void sweep();

  void noteWait(const Entry& e);

  World& world_;
  const double* time_;  // the world clock's game time
  std::vector<std::unique_ptr<Entry>> routines_;
  std::vector<std::unique_ptr<Entry>> spare_;  // entries of ended routines, for the next to start
  std::vector<Invocation> invokes_;
  uint64_t nextId_ = 1;
  int resuming_ = 0;
  bool endOfFrameWaits_ = false;  // a routine was left waiting for the end of a frame
  // While no routine waits for a frame, a condition or real time, the frame's pass has nothing
  // to do before the game time of the earliest timed wait.
  bool polledWaits_ = false;
  double nextWake_ = 0;
  // No delayed call fires before this game time, and none was cancelled since the last pass
  // unless invokesCancelled_ says so.
  double nextFire_ = 0;
  bool invokesCancelled_ = false;
  bool sweepDue_ = false;       // a routine stopped since the last sweep
  uint64_t droppedAt_ = 0;      // the world's destroy version when gone owners were last dropped
};

}  // namespace engine

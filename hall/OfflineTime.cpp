/*
 * Holds back work that needs the seconds spent away until NetTime has stopped reading, running it
 * at once or from a routine that waits on the same test.
 */
#include "hall/OfflineTime.h"

#include <algorithm>

#include "core/NetTime.h"
#include "core/TimeToShowAdd.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace hall {

bool offlineTimeSettled() {
  NetTime* net = engine::world().findService<NetTime>();
  return !net || net->state() != NetTime::State::Reading;
}

int offlineSeconds() {
  TimeToShowAdd* t = TimeToShowAdd::ins;
  return t ? std::max(0, t->OutTime()) : 0;
}

namespace {
// fn is taken by value because the coroutine outlives the call that starts it.
engine::Routine waitThen(std::function<void()> fn) {
  co_await engine::waitUntil([] { return offlineTimeSettled(); });
  fn();
}
}  // namespace

void whenOfflineTimeSettled(engine::Component& owner, std::function<void()> fn) {
  if (offlineTimeSettled()) return fn();
  owner.startRoutine(waitThen(std::move(fn)));
}

}  // namespace hall

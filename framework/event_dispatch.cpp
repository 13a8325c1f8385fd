#include "framework/event_dispatch.h"

#include "engine/world.h"

namespace EventDispatchSync {

namespace {
// A per-world service: the world destroys it after its objects, and with it go the receivers.
struct ClearOnWorldEnd {
  explicit ClearOnWorldEnd(engine::World&) {}
  ~ClearOnWorldEnd() { EventDispatch::Clear(); }
};
}  // namespace

void EventDispatch::clearWithCurrentWorld() {
  if (engine::World* w = engine::World::current()) w->service<ClearOnWorldEnd>();
}

Dispatcher& EventDispatch::dispatcher() {
  static Dispatcher mDispatcher;
  return mDispatcher;
}

}  // namespace EventDispatchSync

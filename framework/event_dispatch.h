#pragma once
// The process-wide typed event bus: a sender names an integer event id and a payload, and every
// receiver of that id registered with the same payload type is called at once, in registration
// order. Components register their receivers when enabled and unregister them when disabled.
// The bus lasts the whole run; it is emptied when the world in which receivers were registered
// ends, so no receiver outlives the scene it belongs to.
#include <optional>
#include <typeindex>

#include "framework/dispatcher.h"

namespace EventDispatchSync {

class EventDispatch {
 public:
  // False for a missing callable or one already registered for the id.
  template <class T>
  static bool RegisterReceiver(int subID, Action<T> action) {
    clearWithCurrentWorld();
    return dispatcher().RegisterReceiver<T>(subID, std::move(action));
  }
  // Removes every receiver of the id equal to the callable (same object and method).
  template <class T>
  static void UnRegisterReceiver(int subID, const Action<T>& action) {
    dispatcher().UnRegisterReceiver<T>(subID, action);
  }
  template <class T>
  static void Dispatch(int subID, const T& data) {
    dispatcher().Dispatch<T>(subID, data);
  }
  // The payload type of the id's first registration while it has receivers.
  static std::optional<std::type_index> GetType(int varEventID) { return dispatcher().GetType(varEventID); }
  static void Clear() { dispatcher().Clear(); }

 private:
  static Dispatcher& dispatcher();
  static void clearWithCurrentWorld();
};

}  // namespace EventDispatchSync

#pragma once
// A string-keyed event mechanism beside the typed event bus: register under a text id, attach
// one action to the handle, and Call(id) runs the actions of every live handle of that id.
// Handles are pooled and recycled; a handle tied to a scene object (EventRegist) is released when
// the object is destroyed.
//
// Safe forms: the manager sets itself up on first use (Init starts it afresh); each registration
// of a recycled handle is a new generation, so a list entry or an owner object left over from an
// earlier registration can no longer reach it, and a handle goes back to the pool only once.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace VURovev::Common {

class EventHandle {
 public:
  static constexpr int kNew = -1, kLive = 1, kReleased = 2;

  // Sets the action and answers the handle, so registration and attachment chain.
  EventHandle* OnDo(std::function<void()> action) {
    _action = std::move(action);
    return this;
  }
  // Clears the action and marks the handle released; it leaves its id's list on the next walk.
  void Release() {
    _action = nullptr;
    _state = kReleased;
  }
  int State() const { return _state; }
  // Counts the registrations this handle has served.
  uint64_t Generation() const { return generation_; }

  void _OnInit() { _state = kLive; }
  void _DoFun() {
    if (_action) {
      auto run = _action;  // the action may release or re-register its own handle
      run();
    }
  }

 private:
  friend class EventMgr;
  std::function<void()> _action;
  int _state = kNew;
  uint64_t generation_ = 0;
  bool pooled_ = false;
};

class EventMgr {
 public:
  // Starts afresh with no ids and an empty pool.
  static void Init();
  // A handle from the pool (the oldest released one) or a new one, live, listed under id.
  static EventHandle* Regist(const std::string& id);
  static void Call(const std::string& id);
  // Calls fun with each live handle of id; released handles leave the list for the pool.
  static void ForeachHandles(const std::string& id, const std::function<void(EventHandle*)>& fun);
  static EventHandle* CreatHandle();
  static void ReleaseHandle(EventHandle* handle);
  // Handles listed under id (live or waiting to leave), and handles in the pool.
  static size_t ListedCount(const std::string& id);
  static size_t PooledCount();

 private:
  struct Entry {
    EventHandle* handle;
    uint64_t generation;
  };
  struct Data {
    std::map<std::string, std::vector<Entry>> handleDic;
    std::deque<EventHandle*> handlePool;
    std::vector<std::unique_ptr<EventHandle>> all;      // every handle made since Init
    std::vector<std::unique_ptr<EventHandle>> retired;  // made before it, kept for their holders
  };
  static Data& data();
  static inline std::unique_ptr<Data> data_;
};

// The handles tied to one scene object; on its destruction each one still serving the
// registration it was tied for is released.
class EventMgrMono : public engine::Component {
 public:
  static EventMgrMono& Rigist(engine::GameObject& obj);
  void AddHandle(EventHandle* handle);
  size_t HandleCount() const { return handles.size(); }

 protected:
  void onDestroy() override;

 private:
  struct Tied {
    EventHandle* handle;
    uint64_t generation;
  };
  std::vector<Tied> handles;
};

struct EventMgrEXFun {
  static EventHandle* EventRegist(engine::GameObject& obj, const std::string& id);
};

}  // namespace VURovev::Common

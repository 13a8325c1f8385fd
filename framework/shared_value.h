#pragma once
// Small companions of the event bus: one shared instance per type, event payload bases, and the
// interface of a class that registers and unregisters its own receivers.
namespace EventDispatchSync {

class IReceiverHandler {
 public:
  virtual ~IReceiverHandler() = default;
  virtual void RegisterReceiver() = 0;
  virtual void UnRegisterReceiver() = 0;
};

// One instance of T per type, made with its default constructor on first read.
template <class T>
class SharedValue {
 public:
  virtual ~SharedValue() = default;
  static T& sData() {
    static T t;
    return t;
  }
};

template <class T>
class EventData : public SharedValue<T> {
 public:
  virtual void Clear() {}
};

}  // namespace EventDispatchSync

#pragma once
// The dispatcher behind the event bus: per event id, the receivers in registration order, each
// tied to the payload type it was registered with.
#include <any>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/callback.h"

namespace EventDispatchSync {

template <class T>
using Action = VURovev::Common::Callback<T>;

class Dispatcher {
 public:
  class IReceiver {
   public:
    virtual ~IReceiver() = default;
    virtual bool IsType(std::type_index type) const = 0;
    // Converts the payload to the receiver's type; a value of another type throws std::bad_any_cast.
    virtual void Invoke(const std::any& data) const = 0;
  };

  template <class T>
  class Receiver : public IReceiver {
   public:
    explicit Receiver(Action<T> receiver) : mReceiver(std::move(receiver)) {}
    bool IsType(std::type_index type) const override { return type == std::type_index(typeid(T)); }
    void Invoke(const T& data) const {
      if (mReceiver) mReceiver(data);
    }
    void Invoke(const std::any& data) const override { Invoke(convert(data)); }
    bool Equals(const IReceiver* receiver) const {
      auto* same = dynamic_cast<const Receiver<T>*>(receiver);
      return same && same->IsType(typeid(T)) && same->mReceiver == mReceiver;
    }
    bool Equals(const Action<T>& action) const { return mReceiver == action; }

   private:
    // A payload of the receiver's own type, or for an enumeration or integer its underlying integer.
    static T convert(const std::any& data) {
      if (const T* v = std::any_cast<T>(&data)) return *v;
      if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (const U* u = std::any_cast<U>(&data)) return static_cast<T>(*u);
      }
      return std::any_cast<T>(data);  // throws std::bad_any_cast
    }
    Action<T> mReceiver;
  };

  template <class T>
  bool RegisterReceiver(int id, Action<T> action);
  template <class T>
  void UnRegisterReceiver(int id, const Action<T>& action);
  template <class T>
  void Dispatch(int id, const T& data);
  // Calls the receivers of the id whose payload type is `type`, converting the value for each.
  void Dispatch(int id, const std::any& data, std::type_index type);

  std::optional<std::type_index> GetType(int id) const;
  void Clear();

 private:
  struct Entry {
    std::unique_ptr<IReceiver> receiver;
    bool removed = false;
  };
  // Receivers that go during a dispatch are only marked and swept once the last dispatch over the
  // list has returned, so the walk never skips the receiver that followed them.
  struct ReceiverList {
    std::vector<Entry> entries;
    int walking = 0;
    bool hasRemoved = false;
    size_t live() const;
    void sweep();
  };
  class WalkGuard {
   public:
    explicit WalkGuard(std::shared_ptr<ReceiverList> list) : list_(std::move(list)) { ++list_->walking; }
    ~WalkGuard() {
      if (--list_->walking == 0) list_->sweep();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

   private:
    std::shared_ptr<ReceiverList> list_;
  };
  void removeEntry(ReceiverList& list, size_t index);
  void afterRemoval(int id, ReceiverList& list);

  std::unordered_map<int, std::shared_ptr<ReceiverList>> mReceiverDic;
  std::unordered_map<int, std::type_index> mReceiverTypeDic;
};

template <class T>
bool Dispatcher::RegisterReceiver(int id, Action<T> action) {
  if (!action) return false;
  mReceiverTypeDic.try_emplace(id, std::type_index(typeid(T)));
  auto& slot = mReceiverDic[id];
  if (!slot) slot = std::make_shared<ReceiverList>();
  for (const Entry& e : slot->entries) {
    if (e.removed) continue;
    if (auto* r = dynamic_cast<const Receiver<T>*>(e.receiver.get()); r && r->Equals(action)) return false;
  }
  slot->entries.push_back({std::make_unique<Receiver<T>>(std::move(action)), false});
  return true;
}

template <class T>
void Dispatcher::UnRegisterReceiver(int id, const Action<T>& action) {
  auto it = mReceiverDic.find(id);
  if (it == mReceiverDic.end()) return;
  ReceiverList& list = *it->second;
  for (size_t i = list.entries.size(); i-- > 0;) {
    Entry& e = list.entries[i];
    if (e.removed) continue;
    if (auto* r = dynamic_cast<const Receiver<T>*>(e.receiver.get()); r && r->Equals(action)) removeEntry(list, i);
  }
  afterRemoval(id, list);
}

template <class T>
void Dispatcher::Dispatch(int id, const T& data) {
  auto it = mReceiverDic.find(id);
  if (it == mReceiverDic.end()) return;
  std::shared_ptr<ReceiverList> list = it->second;  // survives a Clear made by a receiver
  WalkGuard guard(list);
  // The length is read afresh on every step: receivers added meanwhile are called too.
  for (size_t i = 0; i < list->entries.size(); ++i) {
    if (list->entries[i].removed) continue;
    if (auto* r = dynamic_cast<const Receiver<T>*>(list->entries[i].receiver.get())) r->Invoke(data);
  }
}

}  // namespace EventDispatchSync
